// What the plot's texts say as the views and the step control change: the
// tolerance's legend entry, the powers of ten on the axes under any locale,
// and the title and caption at the step the control stands at.

#include <QLocale>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "plot_fixture.h"
#include "window/PlotUnit.h"
#include "window/plot_view.h"

namespace {

// The windows made under a locale: each widget takes the locale there is
// when it is made, the plot window its main window's.
class PlotTexts : public PlotFixture {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QString::fromLatin1(LocaleName())));
    PlotFixture::SetUp();
  }
  void TearDown() override {
    PlotFixture::TearDown();
    QLocale::setDefault(LocaleBefore_);
  }
  [[nodiscard]] virtual const char* LocaleName() const { return "C"; }

  QCPAxis* DeviationAxis() const { return View()->Parts().Convergence->axis(QCPAxis::atLeft); }

 private:
  QLocale LocaleBefore_;
};

// THE TOLERANCE'S ENTRY
// The worked example's tolerance 0.01, against views of the deviations.

struct TToleranceViewCase {
  const char* Name;
  double Lower;
  double Upper;
  const char* Entry;
};

const TToleranceViewCase ToleranceViews[] = {
    {"Opening", 0, 0, "допуск ε = 0.01"},
    {"AboveTheTolerance", 0.1, 10, "допуск ε = 0.01 (ниже оси)"},
    {"BelowTheTolerance", 1e-6, 1e-3, "допуск ε = 0.01 (выше оси)"},
    {"OnTheLowerEnd", 0.01, 1, "допуск ε = 0.01"},
};

class ToleranceEntryInView : public PlotTexts,
                             public testing::WithParamInterface<TToleranceViewCase> {};

TEST_P(ToleranceEntryInView, SaysWhereTheLineIsWhenItIsNotInTheView) {
  const TToleranceViewCase& row = GetParam();
  OpenOn("0", "10", "0.01", "5");
  if (row.Lower < row.Upper) {
    DeviationAxis()->setRange(row.Lower, row.Upper);
    View()->replot(QCustomPlot::rpImmediateRefresh);
  }
  QCPGraph* tolerance = View()->Parts().Tolerance;
  EXPECT_TRUE(View()->Parts().ConvergenceLegend->hasItemWithPlottable(tolerance));
  EXPECT_EQ(tolerance->name(), row.Entry);
  EXPECT_EQ(tolerance->dataCount() == 2, tolerance->name() == "допуск ε = 0.01");
  // Back to the opening view, back in view.
  View()->FitViews();
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_EQ(tolerance->name(), "допуск ε = 0.01");
}

INSTANTIATE_TEST_SUITE_P(Rows, ToleranceEntryInView, testing::ValuesIn(ToleranceViews),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every notch of the wheel and every drag is a change of view, and the
// entry follows each: it names the line exactly when the line is drawn.
TEST_F(PlotTexts, TheToleranceEntryFollowsEveryZoomAndPan) {
  OpenOn("0", "10", "0.01", "5");
  window::TPlotView* view = View();
  QCPGraph* tolerance = view->Parts().Tolerance;
  const QPoint centre = view->Parts().Convergence->rect().center();
  std::vector<QString> seen;
  const auto check = [&](const std::string& where) {
    const QCPRange range = DeviationAxis()->range();
    const QString name = tolerance->name();
    const bool drawn = tolerance->dataCount() == 2;
    EXPECT_EQ(drawn, 0.01 >= range.lower && 0.01 <= range.upper) << where;
    const QString expected =
        QStringLiteral("допуск ε = 0.01") + (drawn                ? QString()
                                             : 0.01 < range.lower ? QStringLiteral(" (ниже оси)")
                                                                  : QStringLiteral(" (выше оси)"));
    EXPECT_EQ(name, expected) << where << ": " << range.lower << ".." << range.upper;
    seen.push_back(name);
  };
  check("opening");
  // Drag the view down the decades until the line has gone above it, then
  // up until it is below, zooming in on the way.
  for (const int dy : {-60, -60, -60, -60, 60, 60, 60, 60, 60, 60, 60, 60, 60}) {
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(view, centre + QPoint(0, dy));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, dy));
    view->replot(QCustomPlot::rpImmediateRefresh);
    check("drag " + std::to_string(dy));
    QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 60), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    view->replot(QCustomPlot::rpImmediateRefresh);
    check("zoom");
  }
  // The walk saw the line in view, above it and below it.
  for (const char* entry :
       {"допуск ε = 0.01", "допуск ε = 0.01 (ниже оси)", "допуск ε = 0.01 (выше оси)"}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), QString::fromUtf8(entry)), seen.end()) << entry;
  }
}

// POWERS OF TEN
// QCustomPlot's own reading of a label: the part drawn on the line and the
// exponent drawn raised, as its axis painter splits them.
class TLabelReader : public QCPAxisPainterPrivate {
 public:
  TLabelReader(QCustomPlot* plot, bool logarithmic) : QCPAxisPainterPrivate(plot) {
    substituteExponent = true;
    abbreviateDecimalPowers = logarithmic;
  }
  // "10^-3" for a label typeset as 10⁻³, the label itself when it is not.
  [[nodiscard]] QString Read(const QString& label) const {
    const TickLabelData data = getTickLabelData(QFont(), label);
    return data.expPart.isEmpty() ? data.basePart : data.basePart + u'^' + data.expPart;
  }
};

struct TPowerCase {
  const char* Name;
  const char* Locale;
  const char* Fields[4];
  bool Deviations;  // the deviation axis, else the cobweb's x axis
  double Lower;
  double Upper;
  // The labels as drawn, with "," for the locale's separator where it has
  // one. The views reach a little past the end ticks, which a rounding of
  // the range would otherwise drop.
  std::vector<const char*> Labels;
};

const TPowerCase PowerCases[] = {
    {"DecadesUnderC",
     "C",
     {"0", "10", "0.01", "5"},
     true,
     5e-5,
     2,
     {"10^-4", "10^-3", "10^-2", "10^-1", "10^0"}},
    {"DecadesUnderGerman",
     "de_DE",
     {"0", "10", "0.01", "5"},
     true,
     5e-5,
     2,
     {"10^-4", "10^-3", "10^-2", "10^-1", "10^0"}},
    {"DecadesUnderRussian",
     "ru_RU",
     {"0", "10", "0.01", "5"},
     true,
     5e-5,
     2,
     {"10^-4", "10^-3", "10^-2", "10^-1", "10^0"}},
    // Within one decade the ticks fall back to steps of a mantissa, all
    // written to the digits that tell them apart.
    {"WithinADecadeUnderC",
     "C",
     {"0", "10", "0.01", "5"},
     true,
     0.195,
     0.305,
     {"2.0·10^-1", "2.2·10^-1", "2.4·10^-1", "2.6·10^-1", "2.8·10^-1", "3.0·10^-1"}},
    {"WithinADecadeUnderRussian",
     "ru_RU",
     {"0", "10", "0.01", "5"},
     true,
     0.195,
     0.305,
     {"2,0·10^-1", "2,2·10^-1", "2,4·10^-1", "2,6·10^-1", "2,8·10^-1", "3,0·10^-1"}},
    {"WithinADecadeUnderGerman",
     "de_DE",
     {"0", "10", "0.01", "5"},
     true,
     0.195,
     0.305,
     {"2,0·10^-1", "2,2·10^-1", "2,4·10^-1", "2,6·10^-1", "2,8·10^-1", "3,0·10^-1"}},
    // The cobweb's axes far out: their own powers, the other numbers in the
    // locale's own writing.
    {"HugeCobwebUnderRussian",
     "ru_RU",
     {"0", "10", "0.01", "5"},
     false,
     -1e199,
     9e199,
     {"0", "2·10^199", "4·10^199", "6·10^199", "8·10^199"}},
    {"SmallCobwebUnderRussian",
     "ru_RU",
     {"0", "10", "0.01", "5"},
     false,
     -0.1,
     1.1,
     {"0", "0,25", "0,5", "0,75", "1"}},
};

class PowerLabels : public PlotTexts, public testing::WithParamInterface<TPowerCase> {
 protected:
  [[nodiscard]] const char* LocaleName() const override { return GetParam().Locale; }
};

TEST_P(PowerLabels, AreTypesetAsPowersOfTenUnderEveryLocale) {
  const TPowerCase& row = GetParam();
  OpenOn(row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
  ASSERT_EQ(View()->locale().name(), QLocale(QString::fromLatin1(row.Locale)).name());
  QCPAxis* axis =
      row.Deviations ? DeviationAxis() : View()->Parts().Cobweb->axis(QCPAxis::atBottom);
  axis->setRange(row.Lower, row.Upper);
  View()->replot(QCustomPlot::rpImmediateRefresh);
  const TLabelReader reader(View(), axis->scaleType() == QCPAxis::stLogarithmic);
  QStringList drawn;
  for (int i = 0; i < axis->tickVector().size(); ++i) {
    const double tick = axis->tickVector()[i];
    if (tick >= row.Lower && tick <= row.Upper) {
      drawn << reader.Read(axis->tickVectorLabels()[i]);
    }
  }
  QStringList expected;
  for (const char* label : row.Labels) {
    expected << QString::fromUtf8(label);
  }
  EXPECT_EQ(drawn, expected) << axis->tickVectorLabels().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, PowerLabels, testing::ValuesIn(PowerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE STEP CONTROL
// The worked example's title and caption at steps 0, 3 and 12 of 12.

struct TStepCase {
  const char* Name;
  int Step;
  const char* Title;
  const char* Rate;  // the caption's first line
};

const TStepCase StepCases[] = {
    {"Start", 0, "a = 0; b = 10; ε = 0.01; x0 = 5; шаг 0 из 12: x0 = 5",
     "Отношение двух последних погрешностей: не определено. |φ′(x)| = 24/x² при x=5: 0.96."},
    {"ThirdStep", 3, "a = 0; b = 10; ε = 0.01; x0 = 5; шаг 3 из 12: x3 = 5.542857",
     "Отношение двух последних погрешностей: 0.8571429. |φ′(x)| = 24/x² при x=5.542857: "
     "0.781167."},
    {"LastStep", 12, "a = 0; b = 10; ε = 0.01; x0 = 5: x=5.984703",
     "Отношение двух последних погрешностей: 0.6730403. |φ′(x)| = 24/x² при x=5.984703: "
     "0.670079."},
};

class StepTexts : public PlotTexts, public testing::WithParamInterface<TStepCase> {};

TEST_P(StepTexts, TheTitleAndTheCaptionSpeakOfTheStepShown) {
  const TStepCase& row = GetParam();
  OpenOn("0", "10", "0.01", "5");
  QSlider* slider = Steps();
  ASSERT_NE(slider, nullptr);
  // From the far end, so that the control moves whatever the row.
  slider->setValue(row.Step == 0 ? 1 : 0);
  slider->setValue(row.Step);
  ASSERT_EQ(View()->ShownSteps(), row.Step);
  EXPECT_EQ(View()->Title(), QString::fromUtf8(row.Title));
  EXPECT_EQ(View()->Caption().split(u'\n').front(), QString::fromUtf8(row.Rate));
}

INSTANTIATE_TEST_SUITE_P(Rows, StepTexts, testing::ValuesIn(StepCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
