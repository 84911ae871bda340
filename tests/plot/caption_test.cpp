#include "plot/caption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using rootfinder::TDecimalSeparator;

TEST(RateText, UsesTheDecimalSeparator) {
  const auto estimate = plot::EstimateRate(StepsOf({0, 10, 0.01, 5}));
  EXPECT_EQ(plot::FormatRateText(estimate, TDecimalSeparator()),
            "Отношение двух последних погрешностей: 0.6730403. |φ′(x)| = 24/x² при x=5.984703: "
            "0.670079.");
  EXPECT_EQ(plot::FormatRateText(estimate, TDecimalSeparator(U',')),
            "Отношение двух последних погрешностей: 0,6730403. |φ′(x)| = 24/x² при x=5,984703: "
            "0,670079.");
  EXPECT_EQ(plot::FormatRateText({{}, {}, 1e-160}, TDecimalSeparator()),
            "Отношение двух последних погрешностей: не определено. |φ′(x)| = 24/x² при x=1E-160: "
            "не определено.");
}

struct TNotesCase {
  const char* Name;
  plot::TCobwebFit Cobweb;
  plot::TConvergenceFit Convergence;
  std::vector<std::string> Notes;
};

class ClampNotesTest : public testing::TestWithParam<TNotesCase> {};

TEST_P(ClampNotesTest, SayWhatWasClamped) {
  EXPECT_EQ(
      plot::FormatClampNotes(GetParam().Cobweb, GetParam().Convergence, TDecimalSeparator(U',')),
      GetParam().Notes);
}

const TNotesCase NotesCases[] = {
    {"NothingClamped", {{0, 10}, false, false}, {{0.5, 12.5}, {1e-3, 1}}, {}},
    {"Everything",
     {{0, 1e200}, true, true},
     {{0.5, 3.5}, {1e-270, 1e-20}, true, true, true},
     {"Итерации за пределами ±1E200 нарисованы на краю.",
      "Концы интервала за пределами ±1E200 нарисованы на краю.",
      "Погрешности больше 1E-20 нарисованы у верхнего края.",
      "Погрешности меньше 1E-270 нарисованы у нижнего края.",
      "▼ — шаги с погрешностью 0, у нижнего края."}},
    {"OnlyZeros",
     {{0, 10}, false, false},
     {{0.5, 1.5}, {1e-16, 1}, false, false, true},
     {"▼ — шаги с погрешностью 0, у нижнего края."}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ClampNotesTest, testing::ValuesIn(NotesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
