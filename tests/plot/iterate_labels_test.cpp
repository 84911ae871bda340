#include "plot/iterate_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using plot::TPixelRect;

// THE NAMES

TEST(IterateNameTest, WritesTheNumberInSubscriptDigits) {
  EXPECT_EQ(plot::IterateName(0), "x₀");
  EXPECT_EQ(plot::IterateName(7), "x₇");
  EXPECT_EQ(plot::IterateName(12), "x₁₂");
  EXPECT_EQ(plot::IterateName(1234567890), "x₁₂₃₄₅₆₇₈₉₀");
}

// WHICH LABELS

// The model of a row of labels under an axis: each centred on its pixel x,
// 8 pixels wide plus 6 a digit, 14 high, in a band from y = 100 in an area
// 400 pixels wide.
constexpr double RowTop = 100;
constexpr double LabelHeight = 14;
const TPixelRect Area{0, 96, 400, 40};

TPixelRect LabelAt(double x, std::size_t number) {
  const double width = 8 + 6 * static_cast<double>(std::to_string(number).size());
  return {x - width / 2, RowTop, width, LabelHeight};
}

bool Overlaps(const TPixelRect& a, const TPixelRect& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

// The worked example's iterates x <- 10 - 24/x from 5, which bunch up at 6,
// on a view of 4.9..6.1 across the area.
std::vector<double> ConvergingPixels(int count) {
  std::vector<double> pixels;
  double x = 5;
  for (int k = 0; k < count; ++k) {
    pixels.push_back((x - 4.9) / 1.2 * 400);
    x = 10 - 24 / x;
  }
  return pixels;
}

std::vector<double> Evenly(int count, double first, double step) {
  std::vector<double> pixels;
  for (int k = 0; k < count; ++k) {
    pixels.push_back(first + step * k);
  }
  return pixels;
}

struct TChoiceCase {
  const char* Name;
  std::vector<double> Pixels;
  std::optional<std::size_t> Current;
  std::vector<TPixelRect> Avoid;
  // The labels that must be shown and that must not; the rest is free.
  std::vector<std::size_t> Shown;
  std::vector<std::size_t> Hidden;
};

class ChooseIterateLabelsTest : public testing::TestWithParam<TChoiceCase> {};

TEST_P(ChooseIterateLabelsTest, KeepsLabelsApartPreferringTheEarlyAndTheCurrent) {
  const TChoiceCase& row = GetParam();
  std::vector<TPixelRect> labels;
  for (std::size_t k = 0; k < row.Pixels.size(); ++k) {
    labels.push_back(LabelAt(row.Pixels[k], k));
  }
  const std::vector<std::size_t> chosen =
      plot::ChooseIterateLabels(labels, row.Current, row.Avoid, Area);
  EXPECT_TRUE(std::is_sorted(chosen.begin(), chosen.end()));
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const TPixelRect& label = labels[chosen[i]];
    EXPECT_GE(label.Left, Area.Left) << chosen[i];
    EXPECT_LE(label.Left + label.Width, Area.Left + Area.Width) << chosen[i];
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(Overlaps(label, labels[chosen[j]])) << chosen[j] << " and " << chosen[i];
    }
    for (const TPixelRect& tick : row.Avoid) {
      EXPECT_FALSE(Overlaps(label, tick)) << chosen[i];
    }
  }
  const auto has = [&](std::size_t k) { return std::count(chosen.begin(), chosen.end(), k) == 1; };
  for (const std::size_t k : row.Shown) {
    EXPECT_TRUE(has(k)) << "x" << k << " is not shown";
  }
  for (const std::size_t k : row.Hidden) {
    EXPECT_FALSE(has(k)) << "x" << k << " is shown";
  }
  // Nothing is left out that would have fitted: every label not shown
  // meets a shown one, a tick label, or leaves the area.
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const TPixelRect& label = labels[k];
    const bool blocked =
        !std::isfinite(label.Left) || label.Left < Area.Left ||
        label.Left + label.Width > Area.Left + Area.Width ||
        std::any_of(row.Avoid.begin(), row.Avoid.end(),
                    [&](const TPixelRect& tick) { return Overlaps(label, tick); }) ||
        std::any_of(chosen.begin(), chosen.end(), [&](std::size_t other) {
          return other != k && Overlaps(label, labels[other]);
        });
    EXPECT_TRUE(has(k) || blocked) << "x" << k << " would fit";
  }
}

const TChoiceCase ChoiceCases[] = {
    // 60 labels 5 pixels apart: every third or so fits, x0 first of them.
    {"Crowded", Evenly(60, 10, 5), std::nullopt, {}, {0}, {1}},
    // Far apart, all of them fit.
    {"Spread", Evenly(8, 20, 50), std::nullopt, {}, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
    // The worked example's run: the early iterates get their names, the
    // late ones crowd at the fixed point behind those already there.
    {"Converging", ConvergingPixels(40), std::nullopt, {}, {0, 1, 2, 3}, {30, 39}},
    // Stepping at x25 near the fixed point: its name wins over the earlier
    // ones it would cover there.
    {"CurrentWins", ConvergingPixels(26), 25, {}, {0, 1, 25}, {24}},
    // All at one place: only the current one.
    {"CurrentAlone", Evenly(5, 200, 0), 3, {}, {3}, {0, 1, 2, 4}},
    // A tick label where x0 would stand: x0 yields, x1 beside it shows.
    {"TickAvoided", Evenly(4, 100, 40), std::nullopt, {{90, 100, 24, 14}}, {1, 2, 3}, {0}},
    // A tick label covers the current one: it cannot be shown, the others
    // are as without it.
    {"CurrentUnderATick", Evenly(3, 100, 60), 1, {{150, 98, 30, 14}}, {0, 2}, {1}},
    // Labels cut by the area's edges are not shown.
    {"AtTheEdges", {2, 200, 398}, std::nullopt, {}, {1}, {0, 2}},
    // A current beyond the labels given changes nothing.
    {"CurrentOutOfRange", Evenly(3, 100, 60), 7, {}, {0, 1, 2}, {}},
    // A label at a position that is not finite is never shown.
    {"NotFinite", {std::numeric_limits<double>::quiet_NaN(), 100, 200}, 0, {}, {1, 2}, {0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChooseIterateLabelsTest, testing::ValuesIn(ChoiceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// WHICH ITERATES

// A run x <- 10 - 24/x from 5 of the given number of steps.
std::vector<rootfinder::TIterationStep> WorkedSteps(int count) {
  std::vector<rootfinder::TIterationStep> steps;
  double x = 5;
  for (int k = 0; k < count; ++k) {
    const double next = 10 - 24 / x;
    steps.push_back({k + 1, x, next, std::fabs(next - x)});
    x = next;
  }
  return steps;
}

TEST(FirstIteratesInColumnsTest, KeepsTheFirstOfEachColumnInTheView) {
  // A million steps bunch up at 6: a few hundred columns hold all of them.
  const auto steps = WorkedSteps(1000000);
  const std::vector<plot::TIterateAt> kept =
      plot::FirstIteratesInColumns(steps, 5, {4.9, 6.1}, 400, 500000);
  ASSERT_FALSE(kept.empty());
  EXPECT_LE(kept.size(), 401U);
  EXPECT_EQ(kept.front().Index, 0);
  EXPECT_EQ(kept.front().X, 5);
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(),
                             [](const auto& a, const auto& b) { return a.Index < b.Index; }));
  // The current step's iterate is kept though an earlier one shares its
  // column.
  EXPECT_EQ(
      std::count_if(kept.begin(), kept.end(), [](const auto& at) { return at.Index == 500000; }),
      1);
  for (const plot::TIterateAt& at : kept) {
    const double x = at.Index == 0 ? 5 : steps[static_cast<std::size_t>(at.Index - 1)].X1;
    EXPECT_EQ(at.X, x);
  }
}

TEST(FirstIteratesInColumnsTest, LeavesOutWhatLiesOutsideTheView) {
  // Zoomed in at 5.5..5.9: x0 = 5 is not there, and nothing of the view
  // is left.
  const auto steps = WorkedSteps(50);
  const auto kept = plot::FirstIteratesInColumns(steps, 5, {5.5, 5.9}, 300, 49);
  ASSERT_FALSE(kept.empty());
  for (const plot::TIterateAt& at : kept) {
    EXPECT_GE(at.X, 5.5);
    EXPECT_LE(at.X, 5.9);
    EXPECT_NE(at.Index, 0);
  }
  // x49 lies at 6 - 1e-8 or so, outside the view: not kept as current.
  EXPECT_TRUE(
      std::none_of(kept.begin(), kept.end(), [](const auto& at) { return at.Index == 49; }));
}

TEST(FirstIteratesInColumnsTest, GivesNothingForNoRoom) {
  const auto steps = WorkedSteps(5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(plot::FirstIteratesInColumns(steps, 5, {4, 7}, 0).empty());
  EXPECT_TRUE(plot::FirstIteratesInColumns(steps, 5, {4, 7}, nan).empty());
  EXPECT_TRUE(plot::FirstIteratesInColumns(steps, 5, {7, 4}, 100).empty());
  EXPECT_TRUE(plot::FirstIteratesInColumns(steps, 5, {nan, 7}, 100).empty());
  EXPECT_TRUE(plot::FirstIteratesInColumns(steps, 5, {-1e308, 1e308}, 100).empty());
}

}  // namespace
