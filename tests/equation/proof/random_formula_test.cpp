// Random formulas over random intervals, from a fixed seed: what the balls
// enclose over a box holds at every point of it, and what the proof states
// agrees with the program's own phi and phi' at dense points.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "ball_checks.h"
#include "equation/general_iteration.h"
#include "equation/proof/ball_formula.h"
#include "equation/proof/ball_map.h"
#include "equation/proof/box.h"
#include "equation/proof/map_proof.h"
#include "rootfinder/errors.h"

namespace {

using equation::proof::TBall;
using equation::proof::TBallResult;
using equation::proof::TEnclosure;
using equation::proof::TVerdict;

// Formulas of up to three levels from x, a few numbers, every operator and
// every function of the language.
class TFormulaMaker {
 public:
  explicit TFormulaMaker(unsigned seed) : Random_(seed) {}

  std::string Make(int depth) {
    const int kind = Pick(depth == 0 ? 2 : 5);
    if (kind == 0) {
      return "x";
    }
    if (kind == 1) {
      static const char* const Numbers[] = {"0.5", "2", "3", "0.1", "1.5", "pi", "e", "1e3"};
      return Numbers[Pick(8)];
    }
    if (kind == 2) {
      static const char* const Functions[] = {"sqrt", "exp", "ln",     "lg",     "sin",   "cos",
                                              "tg",   "ctg", "arcsin", "arccos", "arctg", "arcctg",
                                              "sh",   "ch",  "th",     "abs"};
      return std::string(Functions[Pick(16)]) + "(" + Make(depth - 1) + ")";
    }
    if (kind == 3) {
      static const char* const Powers[] = {"2", "3", "-1", "0.5", "(1/3)", "x"};
      return "(" + Make(depth - 1) + ")^" + Powers[Pick(6)];
    }
    static const char* const Operators[] = {" + ", " - ", " * ", " / "};
    return "(" + Make(depth - 1) + Operators[Pick(4)] + Make(depth - 1) + ")";
  }

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(Random_);
  }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(Random_); }

 private:
  std::mt19937 Random_;
};

// A double with every digit, for a failure's message.
std::string Digits(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

TBallResult EvaluateOver(const equation::proof::TBallFormula& phi, const TBall& x,
                         slong precision) {
  equation::proof::TBallDual input;
  input.Value = x;
  arb_one(input.Derivative.get());
  TBallResult result;
  phi.Evaluate(input, precision, result);
  return result;
}

// The box's balls, at 64 bits, meet the balls at 17 points of it, at 256
// bits: both hold the point's value, which may lie at the very end of the
// box's ball, so the point's ball need not lie inside it, but the two must
// meet.
void ExpectBoxHoldsPoints(const equation::proof::TBallFormula& phi, double low, double high,
                          const std::string& text) {
  for (const equation::proof::TBox& box : equation::proof::CutIntoExactBoxes(low, high)) {
    TBall ball;
    equation::proof::SetBall(ball.get(), box);
    const TBallResult whole = EvaluateOver(phi, ball, 64);
    // The doubles of the box: its ends rounded inward.
    const double from = equation::proof::UpToDouble(box.Low.get());
    const double to = equation::proof::DownToDouble(box.High.get());
    for (int i = 0; i <= 16 && from <= to; ++i) {
      const double x = std::clamp(from + (to - from) * i / 16, from, to);
      const TBallResult point = EvaluateOver(phi, proof_checks::Exact(x), 256);
      const std::string where =
          text + " at " + Digits(x) + " in [" + Digits(low) + ", " + Digits(high) + "]";
      if (whole.ValueEnclosure == TEnclosure::Enclosed) {
        ASSERT_EQ(point.ValueEnclosure, TEnclosure::Enclosed) << where;
        EXPECT_TRUE(arb_overlaps(whole.Value.get(), point.Value.get())) << where;
      }
      if (whole.DerivativeEnclosure == TEnclosure::Enclosed) {
        ASSERT_EQ(point.DerivativeEnclosure, TEnclosure::Enclosed) << where;
        EXPECT_TRUE(arb_overlaps(whole.Derivative.get(), point.Derivative.get())) << where;
      }
    }
  }
}

// The map g of the method and its slope as the program forms them, where
// it does; the program forms no slope of Steffensen's map or Newton's.
struct TProgramMap final : equation::TPhiMap {
  explicit TProgramMap(const equation::TFormula& formula) : Formula(formula) {}
  [[nodiscard]] double Value(double x) const override { return Formula.Evaluate(x); }
  [[nodiscard]] equation::TDual ValueAndDerivative(double x) const override {
    return Formula.EvaluateWithDerivative(x);
  }
  const equation::TFormula& Formula;
};

std::optional<equation::TDual> ProgramAt(const TProgramMap& phi, equation::TMethod method,
                                         double lambda, double x) {
  try {
    const double value = equation::MethodStep(method, phi, lambda, x);
    const double slope = phi.ValueAndDerivative(x).Derivative;
    return equation::TDual{
        value, method == equation::TMethod::Relaxation ? (1 - lambda) + lambda * slope : slope};
  } catch (const rootfinder::TComputeError&) {
    return std::nullopt;
  }
}

// A proven mapping keeps the program's g in [a, b], a proven Q+ bounds
// the program's |g'|, both within the program's own rounding.
void ExpectProofAgreesWithProgram(const equation::TFormula& formula, equation::TMethod method,
                                  double lambda, double a, double b, const std::string& text) {
  const auto g = equation::proof::MakeBallMap(formula, method, lambda);
  equation::proof::TProofBudget budget;
  budget.MaxBoxes = 300;
  budget.MaxTime = std::chrono::hours(1);
  const equation::proof::TMapProof proof = equation::proof::ProveMap(*g, a, b, budget);
  const TProgramMap phi(formula);
  const double slack = 1e-9 * std::fmax(1, std::fmax(std::fabs(a), std::fabs(b)));
  for (int i = 0; i <= 512; ++i) {
    const double x = i == 512 ? b : a + (b - a) * i / 512;
    const std::optional<equation::TDual> at = ProgramAt(phi, method, lambda, x);
    if (!at) {
      continue;
    }
    if (proof.Mapping.Verdict == TVerdict::Proven) {
      EXPECT_TRUE(at->Value >= a - slack && at->Value <= b + slack)
          << text << " at " << Digits(x) << " in [" << Digits(a) << ", " << Digits(b) << "]";
    }
    if (proof.QUpper && method != equation::TMethod::Steffensen &&
        method != equation::TMethod::Newton) {
      EXPECT_LE(std::fabs(at->Derivative), *proof.QUpper * (1 + 1e-9) + 1e-12)
          << text << " at " << Digits(x) << " in [" << Digits(a) << ", " << Digits(b) << "]";
    }
  }
  if (proof.Condition.Verdict == TVerdict::Proven) {
    EXPECT_LT(*proof.QUpper, 1) << text;
  }
}

TEST(RandomFormulaTest, ProvesNothingTheProgramContradicts) {
  TFormulaMaker maker(12345);
  int proven = 0;
  int formulas = 0;
  while (formulas < 400) {
    const std::string text = maker.Make(3);
    const equation::TFormula formula = proof_checks::Read(text.c_str());
    ++formulas;
    const double a = maker.Uniform(-3, 3);
    const double b = a + std::vector<double>{0.01, 0.5, 2}[maker.Pick(3)];
    const equation::proof::TBallFormula phi(formula);
    ExpectBoxHoldsPoints(phi, a, b, text);
    const double middle = a + (b - a) * maker.Uniform(0, 1);
    ExpectBoxHoldsPoints(phi, middle, std::fmin(b, middle + (b - a) / 8), text);
    const std::span<const equation::TMethodRow> methods = equation::Methods();
    const equation::TMethod method =
        methods[static_cast<std::size_t>(maker.Pick(static_cast<int>(methods.size())))].Method;
    const double lambda = maker.Uniform(0.05, 1.5);
    ExpectProofAgreesWithProgram(formula, method, lambda, a, b, text);
    if (HasFailure()) {
      return;
    }
    const auto g = equation::proof::MakeBallMap(formula, equation::TMethod::Simple, 1);
    proven += equation::proof::ProveMap(*g, a, b).Mapping.Verdict == TVerdict::Proven;
  }
  // The table is not all failures: a good part of the mappings is proven.
  EXPECT_GT(proven, formulas / 10);
}

}  // namespace
