#include "equation/proof/map_proof.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "ball_checks.h"
#include "equation/general_iteration.h"
#include "equation/proof/ball_map.h"
#include "equation/proof/root_proof.h"
#include "rootfinder/errors.h"

namespace {

using equation::TMethod;
using equation::proof::ProveMap;
using equation::proof::TCounterexampleKind;
using equation::proof::TMapProof;
using equation::proof::TProofBudget;
using equation::proof::TRootProof;
using equation::proof::TUndecidedReason;
using equation::proof::TVerdict;
using proof_checks::Literal;
using proof_checks::Read;
using TOutcome = TRootProof::TOutcome;

// A budget of boxes only, so that every run splits the same boxes.
TProofBudget Boxes(std::int64_t boxes) {
  TProofBudget budget;
  budget.MaxBoxes = boxes;
  budget.MaxTime = std::chrono::hours(1);
  return budget;
}

TMapProof Prove(const char* formula, TMethod method, double lambda, double a, double b,
                const TProofBudget& budget = Boxes(100'000)) {
  const auto g = equation::proof::MakeBallMap(Read(formula), method, lambda);
  return ProveMap(*g, a, b, budget);
}

// phi as the run iterates it, and the run's g and g' from it.
class TProgramPhi final : public equation::TPhiMap {
 public:
  explicit TProgramPhi(const equation::TFormula& formula) : Formula_(formula) {}
  [[nodiscard]] double Value(double x) const override { return Formula_.Evaluate(x); }
  [[nodiscard]] equation::TDual ValueAndDerivative(double x) const override {
    return Formula_.EvaluateWithDerivative(x);
  }

 private:
  const equation::TFormula& Formula_;
};

// The row of the analysis table: a textbook formula, the map and interval,
// what must be proven or disproved, and a run whose answer's root is
// certified. The literals are mpmath's at 40 digits (literals.py).
struct TProofRow {
  const char* Name;
  const char* Formula;
  TMethod Method;
  double Lambda;
  double A;
  double B;
  const char* TrueQ;  // max |g'| on [a, b]; nullptr where g' is unbounded there
  TVerdict Mapping;
  TVerdict Condition;
  std::optional<TCounterexampleKind> Against;  // what disproves the condition
  double X0;
  double Tolerance;
  const char* Root;  // the root near the run's answer; nullptr where none is proven
  TOutcome RootOutcome;
  bool OnlyRootOnInterval;
};

void PrintTo(const TProofRow& row, std::ostream* out) { *out << row.Name; }

class MapProofTest : public testing::TestWithParam<TProofRow> {};

// Q- <= q <= Q+, with Q+ - Q- at most 1e-5 of q; none where g' is
// unbounded.
void ExpectQ(const TMapProof& proof, const TProofRow& row) {
  if (row.TrueQ == nullptr) {
    EXPECT_FALSE(proof.QUpper.has_value());
    EXPECT_TRUE(proof.QUndecided.has_value());
    return;
  }
  ASSERT_TRUE(proof.QUpper.has_value());
  const proof_checks::TBall q = Literal(row.TrueQ);
  EXPECT_TRUE(arb_ge(proof_checks::Exact(*proof.QUpper).get(), q.get())) << *proof.QUpper;
  EXPECT_TRUE(arb_le(proof_checks::Exact(proof.QLower).get(), q.get())) << proof.QLower;
  EXPECT_LE(*proof.QUpper - proof.QLower, 1e-5 * *proof.QUpper);
}

// What is stated agrees with the program's own g and g' at 4001 points of
// [a, b]: a proven mapping keeps every g(x) in [a, b], a proven condition
// has every |g'(x)| <= Q+ < 1; and a counterexample holds for the program's
// g at its point.
void ExpectSamplesAgree(const TMapProof& proof, const TProofRow& row) {
  const equation::TFormula formula = Read(row.Formula);
  const TProgramPhi phi(formula);
  const auto slope = [&](double x) {
    switch (row.Method) {
      case TMethod::Simple:
        return formula.EvaluateWithDerivative(x).Derivative;
      case TMethod::Relaxation:
        return (1 - row.Lambda) + row.Lambda * formula.EvaluateWithDerivative(x).Derivative;
      case TMethod::Steffensen:
      case TMethod::Newton: {
        // The program forms no derivative of Steffensen's map or Newton's:
        // a central difference of its steps.
        const double h = 1e-6;
        return (equation::MethodStep(row.Method, phi, 1, x + h) -
                equation::MethodStep(row.Method, phi, 1, x - h)) /
               (2 * h);
      }
    }
    return 0.0;
  };
  for (int i = 0; i <= 4000; ++i) {
    const double x = i == 4000 ? row.B : row.A + (row.B - row.A) * i / 4000;
    if (proof.Mapping.Verdict == TVerdict::Proven) {
      const double gx = equation::MethodStep(row.Method, phi, row.Lambda, x);
      EXPECT_TRUE(gx >= row.A && gx <= row.B) << x;
    }
    if (proof.Condition.Verdict == TVerdict::Proven) {
      EXPECT_LE(std::fabs(slope(x)), *proof.QUpper) << x;
    }
  }
  if (!proof.Condition.Counterexample) {
    return;
  }
  const equation::proof::TCounterexample& against = *proof.Condition.Counterexample;
  EXPECT_TRUE(against.X >= row.A && against.X <= row.B);
  switch (against.Kind) {
    case TCounterexampleKind::Undefined:
      EXPECT_THROW((void)formula.Evaluate(against.X), rootfinder::TComputeError);
      break;
    case TCounterexampleKind::DerivativeUndefined:
      EXPECT_THROW((void)formula.EvaluateWithDerivative(against.X), rootfinder::TComputeError);
      break;
    case TCounterexampleKind::Outside: {
      const double gx = equation::MethodStep(row.Method, phi, row.Lambda, against.X);
      EXPECT_TRUE(gx < row.A || gx > row.B) << gx;
      break;
    }
    case TCounterexampleKind::Slope:
      EXPECT_GE(std::fabs(slope(against.X)), 1);
      EXPECT_GE(against.Low, 1);
      break;
  }
}

// The run from x0 by the method, and the certified root near its answer:
// it holds the root within a few doubles, and the error bound is true and
// tight.
void ExpectRoot(const TMapProof& proof, const TProofRow& row) {
  const equation::TFormula formula = Read(row.Formula);
  const TProgramPhi phi(formula);
  double answer = row.X0;
  try {
    (void)equation::RunIteration({row.A, row.B, row.Tolerance, row.X0}, phi, row.Method,
                                 {.MaxSteps = 1'000'000, .Lambda = row.Lambda},
                                 [&](const rootfinder::TIterationStep& step) { answer = step.X1; });
  } catch (const rootfinder::TComputeError&) {
  }
  const TRootProof root = equation::proof::ProveRoot(formula, answer);
  ASSERT_EQ(root.Outcome, row.RootOutcome) << answer;
  EXPECT_EQ(equation::proof::IsOnlyRootOn(root, proof), row.OnlyRootOnInterval);
  if (row.Root == nullptr) {
    return;
  }
  const proof_checks::TBall x = Literal(row.Root);
  proof_checks::TBall enclosure;
  arb_set_d(enclosure.get(), root.Low);
  arb_union(enclosure.get(), enclosure.get(), proof_checks::Exact(root.High).get(), 128);
  EXPECT_TRUE(arb_contains(enclosure.get(), x.get())) << root.Low << " " << root.High;
  double end = root.Low;
  for (int step = 0; step < 3 && end < root.High; ++step) {
    end = std::nextafter(end, INFINITY);
  }
  EXPECT_GE(end, root.High) << "more than 3 doubles apart";
  // E >= |x - x*|, and not more than a few last places beyond it.
  proof_checks::TBall error;
  arb_sub(error.get(), proof_checks::Exact(answer).get(), x.get(), 256);
  arb_abs(error.get(), error.get());
  EXPECT_TRUE(arb_ge(proof_checks::Exact(root.Error).get(), error.get())) << root.Error;
  const double exact = arf_get_d(arb_midref(error.get()), ARF_RND_NEAR);
  EXPECT_LE(root.Error - exact, 4e-16 * std::fmax(1, std::fabs(answer)));
}

TEST_P(MapProofTest, ProvesWhatHoldsAndNothingElse) {
  const TProofRow& row = GetParam();
  const TMapProof proof = Prove(row.Formula, row.Method, row.Lambda, row.A, row.B);
  EXPECT_FALSE(proof.BudgetExhausted);
  ExpectQ(proof, row);
  EXPECT_EQ(proof.Mapping.Verdict, row.Mapping);
  EXPECT_EQ(proof.Condition.Verdict, row.Condition);
  if (row.Against) {
    ASSERT_TRUE(proof.Condition.Counterexample.has_value());
    EXPECT_EQ(proof.Condition.Counterexample->Kind, *row.Against);
  }
  ExpectSamplesAgree(proof, row);
  ExpectRoot(proof, row);
}

constexpr TVerdict Proven = TVerdict::Proven;
constexpr TVerdict Disproved = TVerdict::Disproved;
constexpr TMethod Simple = TMethod::Simple;

INSTANTIATE_TEST_SUITE_P(
    Textbook, MapProofTest,
    testing::Values(
        TProofRow{"WorkedExample", "10 - 24/x", Simple, 1, 5, 7, "0.96", Proven, Proven,
                  std::nullopt, 5, 0.01, "6", TOutcome::Proven, true},
        TProofRow{"PoleAtTheEnd", "10 - 24/x", Simple, 1, 0, 10, nullptr, Disproved, Disproved,
                  TCounterexampleKind::Undefined, 5, 0.01, "6", TOutcome::Proven, false},
        TProofRow{"Cosine", "cos(x)", Simple, 1, 0, 1, "0.8414709848078965066525023216302989996226",
                  Proven, Proven, std::nullopt, 0.5, 1e-6,
                  "0.7390851332151606416553120876738734040134", TOutcome::Proven, true},
        TProofRow{"Exponential", "exp(-x)", Simple, 1, 0.2, 1,
                  "0.8187307530779818495801981782603473539933", Proven, Proven, std::nullopt, 0.5,
                  1e-6, "0.5671432904097838729999686622103555497538", TOutcome::Proven, true},
        // |g'(0)| = 1 exactly: q = 1, which the point 0 shows.
        TProofRow{"ExponentialFromZero", "exp(-x)", Simple, 1, 0, 1, "1", Proven, Disproved,
                  TCounterexampleKind::Slope, 0.5, 1e-6,
                  "0.5671432904097838729999686622103555497538", TOutcome::Proven, false},
        TProofRow{"CubeRoot", "(x+2)^(1/3)", Simple, 1, 1, 2,
                  "0.1602499522563787091468487011977899542658", Proven, Proven, std::nullopt, 1,
                  1e-9, "1.521379706804567569604080832254438514428", TOutcome::Proven, true},
        TProofRow{"SquareRoot", "sqrt(x+2)", Simple, 1, 0, 3,
                  "0.3535533905932737622004221810524245196424", Proven, Proven, std::nullopt, 0,
                  1e-9, "2", TOutcome::Proven, true},
        // The condition fails, so nothing that rests on it may be stated.
        TProofRow{"Linear", "0.5*x+3", Simple, 1, 0, 1, "0.5", Disproved, Disproved,
                  TCounterexampleKind::Outside, 0, 0.01, "6", TOutcome::Proven, false},
        TProofRow{"SineReachesOne", "sin(x)", Simple, 1, -1.5, 1.6, "1", Proven, Disproved,
                  TCounterexampleKind::Slope, 1, 1e-3, nullptr, TOutcome::NotIsolated, false},
        // phi' reaches 1e5 between any grid's points; from 0.8 the run
        // goes to the fixed point near 0.6.
        TProofRow{"SpikeOfTheSlope", "0.5 + 0.1*th(1e6*(x-0.50025))", Simple, 1, 0, 1,
                  "100000.0000000000055511151231257827021182", Proven, Disproved,
                  TCounterexampleKind::Slope, 0.8, 1e-6,
                  "0.6000000000000000055511151231257827021182", TOutcome::Proven, false},
        // phi leaves [0, 1] near 0.3, between any grid's points; the run's
        // root is 0.5 + 0.6 e^-40000.
        TProofRow{"SpikeOfTheValue", "0.5 + 0.6*exp(-1e6*(x-0.3)^2)", Simple, 1, 0, 1,
                  "514.6583309764240588419294892612490151133", Disproved, Disproved,
                  TCounterexampleKind::Slope, 0.5, 1e-6, "0.5", TOutcome::Proven, false},
        // The relaxed map's q, not phi's 0.96.
        TProofRow{"Relaxation", "10 - 24/x", TMethod::Relaxation, 0.05, 5, 7,
                  "0.9979999999999999998889776975374843459576", Proven, Proven, std::nullopt, 5,
                  1e-3, "6", TOutcome::Proven, true},
        TProofRow{"SquareRootFromZero", "sqrt(x)", Simple, 1, 0, 2, nullptr, Proven, Disproved,
                  TCounterexampleKind::DerivativeUndefined, 0, 1e-6, "0", TOutcome::Proven, false},
        TProofRow{"Constant", "3", Simple, 1, 0, 5, "0", Proven, Proven, std::nullopt, 1, 1e-6, "3",
                  TOutcome::Proven, true},
        // Steffensen's map is not enclosed at the root, so no contraction
        // is proven for it; the root is.
        TProofRow{"Steffensen", "10 - 24/x", TMethod::Steffensen, 1, 5, 7, nullptr, Disproved,
                  Disproved, TCounterexampleKind::Slope, 5.5, 1e-9, "6", TOutcome::Proven, false},
        TProofRow{"NewtonLike", "x - (x*x - 2)/4", Simple, 1, 1, 2, "0.5", Proven, Proven,
                  std::nullopt, 1, 1e-12, "1.414213562373095048801688724209698078570",
                  TOutcome::Proven, true}),
    [](const testing::TestParamInfo<TProofRow>& info) { return info.param.Name; });

// The worked example stops 0.0153 from 6 with eps = 0.01: the answer's true
// error is larger than the tolerance, and the bound says so.
TEST(RootProofTest, ShowsTheWorkedExamplesErrorBeyondTheTolerance) {
  const equation::TFormula formula = Read("10 - 24/x");
  const TProgramPhi phi(formula);
  double answer = 0;
  (void)equation::RunIteration({5, 7, 0.01, 5}, phi, Simple, {},
                               [&](const rootfinder::TIterationStep& step) { answer = step.X1; });
  const TRootProof root = equation::proof::ProveRoot(formula, answer);
  ASSERT_EQ(root.Outcome, TOutcome::Proven);
  EXPECT_GT(root.Error, 0.0152);
  EXPECT_LT(root.Error, 0.0154);
}

// A pole next to the answer leaves no enclosure, rather than a wrong one.
TEST(RootProofTest, ProvesNoRootWherePhiIsNotEnclosed) {
  EXPECT_EQ(equation::proof::ProveRoot(Read("1/x"), 0).Outcome, TOutcome::NotEnclosed);
  EXPECT_EQ(equation::proof::ProveRoot(Read("sqrt(x - 1) + 2"), 1).Outcome, TOutcome::NotEnclosed);
}

// A root far below the answer in size (2^(1 - 2^40), which the program
// rounds to 0), and numbers that grow past any range on the way (ch of ch
// of tg near its pole, in Steffensen's map): the proofs end, with what
// they can show, and do not form numbers of as many bits as their
// exponents differ.
TEST(RootProofTest, KeepsTheNumbersItFormsBounded) {
  const TRootProof root = equation::proof::ProveRoot(Read("x/2 + 0.5^(2^40)"), 1);
  ASSERT_EQ(root.Outcome, TOutcome::Proven);
  EXPECT_EQ(root.Low, 0);
  EXPECT_GT(root.High, 0);
  EXPECT_GE(root.Error, 1);
  EXPECT_LT(root.Error, 1 + 1e-15);
  const TMapProof proof = Prove("ch(ch(tg(x)))", TMethod::Steffensen, 1, -2.4229664449925599,
                                -1.9229664449925599, Boxes(300));
  EXPECT_NE(proof.Condition.Verdict, TVerdict::Proven);
}

// ch(x) is far past the program's range at most of [0, 2^563], where its
// balls are not even a number: nothing is proven there.
TEST(MapProofBudgetTest, ProvesNothingWherePhiIsPastEveryRange) {
  const TMapProof proof =
      Prove("1/ch(x) + th(x)/5", TMethod::Relaxation, 0.9, 0, 0x1p563, Boxes(400));
  EXPECT_NE(proof.Mapping.Verdict, TVerdict::Proven);
  EXPECT_NE(proof.Condition.Verdict, TVerdict::Proven);
  EXPECT_FALSE(proof.QUpper.has_value());
}

// A root where phi' is not formed is still proven where phi(x) is x
// exactly: sqrt(x - 1) + 1 at 1.
TEST(RootProofTest, ProvesAnExactRootWithoutTheSlope) {
  const TRootProof root = equation::proof::ProveRoot(Read("sqrt(x - 1) + 1"), 1);
  ASSERT_EQ(root.Outcome, TOutcome::Proven);
  EXPECT_EQ(root.Low, 1);
  EXPECT_EQ(root.High, 1);
  EXPECT_EQ(root.Error, 0);
}

// Whatever the budget, a verdict is either the one the full budget gives
// or «not proven» for the budget: never a wrong «proven» or «disproved».
TEST(MapProofBudgetTest, NeverStatesMoreThanTheBudgetProved) {
  struct TRow {
    const char* Formula;
    double A;
    double B;
  };
  for (const TRow& row : {TRow{"0.5 + 0.1*th(1e6*(x-0.50025))", 0, 1},
                          TRow{"0.5 + 0.6*exp(-1e6*(x-0.3)^2)", 0, 1}, TRow{"sin(x)", -1.5, 1.6},
                          TRow{"x - (x*x - 2)/4", 1, 2}, TRow{"0.5 + 0.3*sin(5*x)", 0, 1}}) {
    const TMapProof full = Prove(row.Formula, Simple, 1, row.A, row.B);
    ASSERT_FALSE(full.BudgetExhausted) << row.Formula;
    for (std::int64_t boxes = 0; boxes <= 2048; boxes = boxes == 0 ? 1 : 2 * boxes) {
      const TMapProof part = Prove(row.Formula, Simple, 1, row.A, row.B, Boxes(boxes));
      for (const auto& [statement, whole] :
           {std::pair(part.Mapping, full.Mapping), std::pair(part.Condition, full.Condition)}) {
        if (statement.Verdict == TVerdict::NotProven) {
          ASSERT_TRUE(statement.Undecided.has_value());
          if (whole.Verdict != TVerdict::NotProven) {
            EXPECT_EQ(statement.Undecided->Reason, TUndecidedReason::Budget)
                << row.Formula << " " << boxes;
          }
        } else {
          EXPECT_EQ(statement.Verdict, whole.Verdict) << row.Formula << " " << boxes;
        }
      }
      if (part.QUpper && full.QUpper) {
        EXPECT_GE(*part.QUpper, *full.QUpper - 1e-9 * *full.QUpper) << row.Formula;
      }
      EXPECT_LE(part.Boxes, boxes);
    }
  }
}

// With no time at all, nothing is proven over a box: only what the ends
// of [a, b] show.
TEST(MapProofBudgetTest, StatesNothingWithoutTime) {
  const auto g = equation::proof::MakeBallMap(Read("cos(x)"), Simple, 1);
  TProofBudget budget;
  budget.MaxTime = std::chrono::nanoseconds(0);
  const TMapProof proof = ProveMap(*g, 0, 1, budget);
  EXPECT_TRUE(proof.BudgetExhausted);
  EXPECT_EQ(proof.Boxes, 0);
  EXPECT_FALSE(proof.QUpper.has_value());
  for (const auto& statement : {proof.Mapping, proof.Condition}) {
    EXPECT_EQ(statement.Verdict, TVerdict::NotProven);
    ASSERT_TRUE(statement.Undecided.has_value());
    EXPECT_EQ(statement.Undecided->Reason, TUndecidedReason::Budget);
  }
  EXPECT_EQ(proof.QLowerAt, 1.0);  // sin(1), at the end b
}

TEST(MapProofBudgetTest, RejectsAnIntervalThatIsNot) {
  const auto g = equation::proof::MakeBallMap(Read("x"), Simple, 1);
  EXPECT_THROW((void)ProveMap(*g, 1, 0), std::invalid_argument);
  EXPECT_THROW((void)ProveMap(*g, 0, INFINITY), std::invalid_argument);
}

}  // namespace
