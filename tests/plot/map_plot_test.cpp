/*
 * Tests what the plot draws and writes for a user's equation: the curve of the map, the test for
 * the built-in equation, the cobweb view, the rate estimate and the texts. Formula reads a formula
 * from text, and the curve tests hand MapBranches a callable that evaluates it, then check the
 * point lists it returns. The view and rate tests share one recorded iteration of cos(x) from
 * CosineSteps, whose last step stands for the limit. The text tests compare whole strings, so a
 * change of wording must be made here too.
 */
#include "plot/map_plot.h"
#include "equation/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "equation/formula.h"
#include "equation/formula_failure.h"
#include "equation/general_iteration.h"
#include "exact_double.h"
#include "geometry_checks.h"
#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using geometry_test::Inside;
using plot::TBox;
using plot::TPoint;
using rootfinder::TIterationStep;

equation::TFormula Formula(const char* text) {
  return equation::TFormula::Read(text, rootfinder::TDecimalSeparator());
}

// THE CURVE OF A MAP

struct TBranchCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only letters
  // and digits.
  const char* Name;
  const char* Formula;
  TBox Box;
  std::vector<double> Poles;  // no segment may cross these
  double DomainStart;         // no point lies left of it
  // The exact number of separate pieces: tan(x) on [-5, 5] has poles near ±1.571 and ±4.712, and
  // four cuts leave five pieces.
  std::size_t Branches;
  // The method whose map is drawn, as the plot draws it (TEquationRun::Next).
  equation::TMethod Method = equation::TMethod::Simple;

  // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its
  // raw bytes.
  friend void PrintTo(const TBranchCase& row, std::ostream* out) { *out << row.Name; }
};

// Minus infinity lets the DomainStart check pass for every finite X, so rows without a domain edge
// need no case of their own.
constexpr double NoDomainStart = -std::numeric_limits<double>::infinity();

// The steep line shows how narrow a crossing can be: 1e5*(x - 1) is within [-1, 1] only for x
// within 1e-5 of 1, while 1200 samples over a width of 2 are about 0.0017 apart.
const TBranchCase BranchCases[] = {
    {"TenMinus24OverX", "10 - 24/x", {{-10, 10}, {-30, 30}}, {0}, NoDomainStart, 2},
    // The values either side of the pole both lie inside this tall box.
    {"TenMinus24OverXInATallBox", "10 - 24/x", {{-1, 1}, {-1e4, 1e4}}, {0}, NoDomainStart, 2},
    {"Tangent", "tan(x)", {{0, 3}, {-10, 10}}, {std::numbers::pi / 2}, NoDomainStart, 2},
    {"TangentOverSeveralPoles",
     "tan(x)",
     {{-5, 5}, {-4, 4}},
     {-3 * std::numbers::pi / 2, -std::numbers::pi / 2, std::numbers::pi / 2,
      3 * std::numbers::pi / 2},
     NoDomainStart,
     5},
    {"SquareRootUndefinedLeftOfZero", "sqrt(x)", {{-2, 2}, {-2, 2}}, {}, 0, 1},
    {"LogarithmLeavesThroughTheBottom", "ln(x)", {{-1, 3}, {-3, 3}}, {}, 0, 1},
    // Both sides rise to +inf: the pole breaks the line as the values leave
    // the box far above it.
    {"InverseSquareSameSignOnBothSides", "1/(x-1)^2", {{-1, 3}, {-1, 10}}, {1}, NoDomainStart, 2},
    {"InverseSquareInATallBox", "1/(x-1)^2", {{0, 2}, {-1, 1e6}}, {1}, NoDomainStart, 2},
    // Steep but continuous: it crosses the box between two samples and must
    // be drawn as one piece.
    {"SteepLineCrossesInOnePiece", "1e5*(x - 1)", {{0, 2}, {-1, 1}}, {}, NoDomainStart, 1},
    {"Cosine", "cos(x)", {{-4, 4}, {-2, 2}}, {}, NoDomainStart, 1},
    // Newton's map x - (x - cos(x)) / (1 + sin(x)) rises to +inf either side
    // of -pi/2, where the tangent of x - cos(x) is flat.
    {"NewtonOfCosine",
     "cos(x)",
     {{-4, 1}, {-10, 10}},
     {-std::numbers::pi / 2},
     NoDomainStart,
     2,
     equation::TMethod::Newton},
};

class MapBranchTable : public testing::TestWithParam<TBranchCase> {};

TEST_P(MapBranchTable, SplitsAtPolesAndStaysOnTheCurveInsideTheBox) {
  const TBranchCase& row = GetParam();
  const equation::TEquationRun run{Formula(row.Formula), row.Method, {}};
  // Takes run by reference, so run must outlive map. The same callable draws the curve and later
  // checks its points.
  const auto map = [&run](double x) { return run.Next(x); };
  const auto branches = plot::MapBranches(map, row.Box, 1200);
  // A wrong count ends the test here, since the checks on each branch would mean little with
  // pieces merged or lost.
  ASSERT_EQ(branches.size(), row.Branches);
  const double height = row.Box.Y.Upper - row.Box.Y.Lower;
  for (std::size_t b = 0; b < branches.size(); ++b) {
    const std::vector<TPoint>& branch = branches[b];
    // A single point has no segment to draw, and the checks between neighbours below would skip
    // it.
    ASSERT_GE(branch.size(), 2U) << b;
    for (std::size_t i = 0; i < branch.size(); ++i) {
      const TPoint& point = branch[i];
      ASSERT_TRUE(Inside(point, row.Box)) << b << ", " << i << ": " << point.X << ", " << point.Y;
      EXPECT_GE(Exact(point.X), Exact(row.DomainStart)) << b << ", " << i;
      if (i > 0) {
        // Strictly increasing X rules out repeated points and vertical segments within a branch.
        EXPECT_LT(Exact(branch[i - 1].X), Exact(point.X)) << b << ", " << i;
        // No segment runs across the box: steep parts are refined.
        EXPECT_LE(Exact(std::fabs(point.Y - branch[i - 1].Y)), Exact(height / 2 + 1e-9))
            << b << ", " << i;
        for (const double pole : row.Poles) {
          // Both comparisons are strict: a segment fails only with one end on each side of the
          // pole, not when it ends at the pole itself.
          EXPECT_FALSE(branch[i - 1].X < pole && point.X > pole)
              << "branch " << b << " crosses the pole at " << pole;
        }
      }
      // A point off the box's edges is a point of the curve; one on an edge
      // is where the curve leaves the box.
      if (point.Y != row.Box.Y.Lower && point.Y != row.Box.Y.Upper) {
        // No tolerance is needed, because map is evaluated again at the very X that was stored. A
        // point interpolated between samples would fail.
        EXPECT_EQ(Exact(point.Y), Exact(map(point.X))) << b << ", " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, MapBranchTable, testing::ValuesIn(BranchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MapBranches, TheDomainEdgeIsReachedWithinOneSample) {
  const equation::TFormula root = Formula("sqrt(x)");
  const TBox box{{-2, 2}, {-2, 2}};
  const auto branches = plot::MapBranches([&](double x) { return root.Evaluate(x); }, box, 1200);
  ASSERT_EQ(branches.size(), 1U);
  // The box is 4 wide, so one sample step is 4/1200, about 0.0033. The curve may begin at most
  // that far right of 0.
  EXPECT_LE(branches[0].front().X, 4.0 / 1200);
  // The right edge itself has to be sampled; sqrt(2), about 1.41, is still inside the box there.
  EXPECT_EQ(branches[0].back().X, 2);
}

TEST(MapBranches, ACurveThatLeavesTheBoxEndsOnItsEdge) {
  // y = 10 - 24/x leaves [-30, 30] through the bottom at x = 24/40.
  const equation::TFormula phi = Formula("10 - 24/x");
  const TBox box{{0, 10}, {-30, 30}};
  const auto branches = plot::MapBranches([&](double x) { return phi.Evaluate(x); }, box, 1200);
  ASSERT_EQ(branches.size(), 1U);
  // Y is compared exactly because the end has to be placed on the edge, not merely near it.
  EXPECT_EQ(branches[0].front().Y, -30);
  // Only X is approximate: the tolerance of 0.01 is a little more than one sample step, 10/1200 or
  // about 0.0083.
  EXPECT_NEAR(branches[0].front().X, 0.6, 0.01);
}

TEST(MapBranches, AMapDefinedNowhereOrAnEmptyBoxDrawsNothing) {
  // A throwing evaluation must count as a point where the map is undefined; the exception may not
  // escape from MapBranches.
  const auto nowhere = [](double) -> double { throw equation::TInvalidOperationError(); };
  EXPECT_TRUE(plot::MapBranches(nowhere, {{0, 1}, {0, 1}}, 100).empty());
  const auto line = [](double x) { return x; };
  // A box of no width comes first, then one of no height. Both must give an empty result even
  // though the map is defined everywhere.
  EXPECT_TRUE(plot::MapBranches(line, {{1, 1}, {0, 1}}, 100).empty());
  EXPECT_TRUE(plot::MapBranches(line, {{0, 1}, {2, 2}}, 100).empty());
  // Undefined values can also arrive as NaN without an exception. NaN fails every ordered
  // comparison, so it must not slip through a range check as a value in the box.
  const auto notANumber = [](double) { return std::numeric_limits<double>::quiet_NaN(); };
  EXPECT_TRUE(plot::MapBranches(notANumber, {{0, 1}, {0, 1}}, 100).empty());
}

TEST(MapBranches, AMapThatJumpsEverywhereCostsABoundedNumberOfEvaluations) {
  const equation::TFormula wild = Formula("sin(1/x)");
  long evaluations = 0;
  const auto branches = plot::MapBranches(
      [&](double x) {
        // Counted before the evaluation, so a call that throws is counted as well.
        ++evaluations;
        return wild.Evaluate(x);
      },
      {{-0.01, 0.01}, {-0.1, 0.1}}, 1200);
  // 1200 intervals have 1201 sample points, and refinement may add up to 20 evaluations per
  // interval: 25201 in all.
  EXPECT_LE(evaluations, 1201 + 20 * 1200);
  for (const auto& branch : branches) {
    for (const TPoint& point : branch) {
      EXPECT_TRUE(Inside(point, {{-0.01, 0.01}, {-0.1, 0.1}}));
    }
  }
}

// WHICH EQUATION IS DRAWN AS THE BUILT-IN ONE

TEST(DrawsBuiltInEquation, OnlyWithoutAnEquationOrForTheBuiltInFormulaIteratedSimply) {
  // A default press carries no equation, which stands for the built-in one.
  const equation::TPress builtIn;
  EXPECT_TRUE(plot::DrawsBuiltInEquation(builtIn));
  const auto with = [](const char* formula, equation::TMethod method) {
    equation::TPress press;
    press.Equation = std::make_shared<const equation::TEquationRun>(
        equation::TEquationRun{Formula(formula), method, {}});
    return plot::DrawsBuiltInEquation(press);
  };
  EXPECT_TRUE(with("10 - 24/x", equation::TMethod::Simple));
  // Another spelling of the same formula must match too, so comparing the texts would not be
  // enough.
  EXPECT_TRUE(with("1e1-24/(x)", equation::TMethod::Simple));
  // The other methods step by a map derived from φ, so the formula alone does not make the drawing
  // the built-in one.
  EXPECT_FALSE(with("10 - 24/x", equation::TMethod::Relaxation));
  EXPECT_FALSE(with("10 - 24/x", equation::TMethod::Steffensen));
  EXPECT_FALSE(with("10 - 24/x", equation::TMethod::Newton));
  EXPECT_FALSE(with("cos(x)", equation::TMethod::Simple));
}

// THE OPENING VIEW AND THE RATE OF A MAP

std::vector<TIterationStep> CosineSteps() {
  const equation::TFormula phi = Formula("cos(x)");
  std::vector<TIterationStep> steps;
  // Iterates on [0, 1] from 1: the values go 0.5403, 0.8576 and on towards 0.7391. The callback
  // keeps them in order, so back() is the last iterate.
  equation::RunIteration({0, 1, 1e-6, 1}, equation::TFormulaMap(phi), equation::TMethod::Simple, {},
                         [&](const TIterationStep& step) { steps.push_back(step); });
  return steps;
}

TEST(FitCobwebOfAMap, FitsTheIteratesWithoutTheBuiltInFixedPoints) {
  const std::vector<TIterationStep> steps = CosineSteps();
  ASSERT_GT(steps.size(), 10U);
  // Must agree with the input CosineSteps iterates from, or the fit would be given a path and an
  // interval that do not belong together.
  const rootfinder::TIterationInput input{0, 1, 1e-6, 1};
  const plot::TCobwebFit builtIn = plot::FitCobweb(input, steps);
  const plot::TCobwebFit map = plot::FitCobweb(input, steps, plot::TCobwebTarget::LastIterate);
  // The built-in fit would reach out to the fixed point 4.
  EXPECT_GE(builtIn.View.Upper, 4);
  for (const TIterationStep& step : steps) {
    EXPECT_GE(Exact(step.X1), Exact(map.View.Lower)) << "step " << step.Number;
    EXPECT_LE(Exact(step.X1), Exact(map.View.Upper)) << "step " << step.Number;
  }
  // The path lies between cos(1), about 0.540, and the start 1. These limits allow a margin but
  // fail if the view stretches to the interval's end at 0.
  EXPECT_GE(map.View.Lower, 0.4);
  EXPECT_LT(map.View.Upper, 1.1);
  // The target affects only View; the view of the interval is the same for both.
  EXPECT_EQ(map.IntervalView.Lower, builtIn.IntervalView.Lower);
  EXPECT_EQ(map.IntervalView.Upper, builtIn.IntervalView.Upper);
}

TEST(FitCobwebOfAMap, APathInAWideIntervalIsFittedClosely) {
  const std::vector<TIterationStep> steps = CosineSteps();
  // The steps are still those from [0, 1]; only the interval passed to the fit is widened, so the
  // test shows that its width does not loosen the view.
  const rootfinder::TIterationInput input{-100, 100, 1e-6, 1};
  const plot::TCobwebFit map = plot::FitCobweb(input, steps, plot::TCobwebTarget::LastIterate);
  EXPECT_GT(map.View.Lower, 0.5);
  EXPECT_LT(map.View.Upper, 1.1);
}

TEST(EstimateFormulaRate, TakesTheFormulasDerivativeAtTheLastIterate) {
  const std::vector<TIterationStep> steps = CosineSteps();
  const plot::TRateEstimate rate = plot::EstimateFormulaRate(steps, Formula("cos(x)"));
  ASSERT_TRUE(rate.Derivative.has_value());
  EXPECT_EQ(rate.LastX, steps.back().X1);
  // The derivative of cos(x) is -sin(x), yet the expected value is positive: Derivative holds the
  // magnitude.
  EXPECT_NEAR(*rate.Derivative, std::sin(steps.back().X1), 1e-15);
  ASSERT_TRUE(rate.ObservedRatio.has_value());
  // Near the limit successive errors shrink by about sin(0.7391) = 0.6736. The ratio only
  // approaches this, hence the wider tolerance.
  EXPECT_NEAR(*rate.ObservedRatio, 0.6736, 1e-3);

  // For the built-in formula it is 24/x^2, as for the built-in equation.
  const std::vector<TIterationStep> worked = StepsOf(geometry_test::WorkedExample);
  const plot::TRateEstimate builtIn = plot::EstimateFormulaRate(worked, Formula("10 - 24/x"));
  ASSERT_TRUE(builtIn.Derivative.has_value());
  EXPECT_NEAR(*builtIn.Derivative, *plot::EstimateRate(worked).Derivative, 1e-15);
}

TEST(EstimateFormulaRate, NoDerivativeWhereTheFormulaHasNone) {
  // sqrt has no derivative at 0, where x <- sqrt(x) from 0 stays.
  const std::vector<TIterationStep> steps = {{1, 0, 0, 0}};
  EXPECT_FALSE(plot::EstimateFormulaRate(steps, Formula("sqrt(x)")).Derivative.has_value());
  // Without steps there is no last iterate to differentiate at, so the result is an empty optional
  // here too.
  EXPECT_FALSE(plot::EstimateFormulaRate({}, Formula("cos(x)")).Derivative.has_value());
}

// TEXTS

equation::TEquationRun EquationRun(const char* formula, equation::TMethod method,
                                   double lambda = 1) {
  return {Formula(formula), method, {rootfinder::MaxStepCount, lambda}};
}

TEST(MapTexts, TheTitleNamesTheFormulaAndTheMapItsStepsFollow) {
  // A null run stands for the built-in equation.
  EXPECT_EQ(plot::FormatCobwebTitle(nullptr), "Итерации x ← φ(x) = 10 − 24/x");
  const auto simple = EquationRun("cos(x)", equation::TMethod::Simple);
  EXPECT_EQ(plot::FormatCobwebTitle(&simple), "Итерации x ← φ(x) = cos(x)");
  // Simple iteration follows φ itself. The other methods follow a map built from it, which the
  // texts call g, while the title still shows φ as typed.
  EXPECT_EQ(plot::MapCurveName(&simple), "y = φ(x)");
  const auto relaxed = EquationRun("cos(x)", equation::TMethod::Relaxation, 0.5);
  EXPECT_EQ(plot::FormatCobwebTitle(&relaxed), "Итерации x ← g(x), φ(x) = cos(x)");
  EXPECT_EQ(plot::MapCurveName(&relaxed), "y = g(x)");
  const auto accelerated = EquationRun("cos(x)", equation::TMethod::Steffensen);
  EXPECT_EQ(plot::MapCurveName(&accelerated), "y = g(x)");
  const auto newton = EquationRun("cos(x)", equation::TMethod::Newton);
  EXPECT_EQ(plot::FormatCobwebTitle(&newton), "Итерации x ← g(x), φ(x) = cos(x)");
  EXPECT_EQ(plot::MapCurveName(&newton), "y = g(x)");
}

TEST(MapTexts, ALongFormulaIsCutInTheTitleAtAWholeCharacter) {
  // Cut after MaxTitleFormula bytes of ASCII, or as many two-byte minus
  // signs.
  std::string formula = "x";
  for (int i = 0; i < 40; ++i) {
    formula += " + x";
  }
  // The text is 1 + 40 * 4 = 161 bytes long, well past the cut.
  const auto run = EquationRun(formula.c_str(), equation::TMethod::Simple);
  const std::string title = plot::FormatCobwebTitle(&run);
  const std::string prefix = "Итерации x ← φ(x) = ";
  // Stops the test if the title is shorter than the prefix, since substr below would then throw.
  ASSERT_EQ(title.substr(0, prefix.size()), prefix);
  EXPECT_EQ(title.substr(prefix.size()), formula.substr(0, plot::MaxTitleFormula) + "…");
  const auto minus =
      EquationRun("−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−−x",
                  equation::TMethod::Simple);
  const std::string cut = plot::FormatCobwebTitle(&minus).substr(prefix.size());
  std::string sixty;
  // Each minus sign takes several bytes in UTF-8, so a limit counted in bytes would leave fewer
  // signs and could split one.
  for (std::size_t i = 0; i < plot::MaxTitleFormula; ++i) {
    sixty += "−";
  }
  EXPECT_EQ(cut, sixty + "…");
}

TEST(MapTexts, TheRateLineNamesNoFormulaOfItsOwn) {
  plot::TRateEstimate estimate;
  estimate.ObservedRatio = 0.5;
  estimate.Derivative = 0.25;
  estimate.LastX = 1.5;
  // The separator has to reach all three numbers in the line.
  EXPECT_EQ(plot::FormatFormulaRateText(estimate, rootfinder::TDecimalSeparator(U',')),
            "Отношение двух последних погрешностей: 0,5. |φ′(x)| при x=1,5: 0,25.");
  // A missing derivative is put into words, while the point x is still shown.
  estimate.Derivative.reset();
  EXPECT_EQ(plot::FormatFormulaRateText(estimate, rootfinder::TDecimalSeparator()),
            "Отношение двух последних погрешностей: 0.5. |φ′(x)| при x=1.5: не определено.");
}

}  // namespace
