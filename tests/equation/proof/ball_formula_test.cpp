#include "equation/proof/ball_formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ball_checks.h"
#include "equation/proof/ball_map.h"
#include "equation/proof/box.h"
#include "rootfinder/errors.h"

namespace {

using equation::TMethod;
using equation::proof::TBall;
using equation::proof::TBallDual;
using equation::proof::TBallFormula;
using equation::proof::TBallResult;
using equation::proof::TEnclosure;
using proof_checks::Meets;
using proof_checks::Read;

TBallResult Evaluate(const TBallFormula& phi, const TBall& x, slong precision = 64) {
  TBallDual input;
  input.Value = x;
  arb_one(input.Derivative.get());
  TBallResult result;
  phi.Evaluate(input, precision, result);
  return result;
}

// phi and phi' at a double, against literals from mpmath at 40 digits
// (literals.py): every function of the language, every operator, the
// constants, the powers, and a decimal number as the double it reads as.
struct TPointRow {
  const char* Formula;
  double X;
  const char* Value;
  const char* Slope;
};

class BallPointTest : public testing::TestWithParam<TPointRow> {};

TEST_P(BallPointTest, HoldsTheValueAndTheSlopeTightly) {
  const TPointRow& row = GetParam();
  const TBallFormula phi(Read(row.Formula));
  for (const slong precision : {64, 128}) {
    const TBallResult result = Evaluate(phi, proof_checks::Exact(row.X), precision);
    ASSERT_EQ(result.ValueEnclosure, TEnclosure::Enclosed);
    ASSERT_EQ(result.DerivativeEnclosure, TEnclosure::Enclosed);
    EXPECT_TRUE(Meets(result.Value, row.Value)) << precision;
    EXPECT_TRUE(Meets(result.Derivative, row.Slope)) << precision;
    const double tight = precision == 64 ? 1e-15 : 1e-33;
    EXPECT_LT(proof_checks::RelativeRadius(result.Value), tight) << precision;
    EXPECT_LT(proof_checks::RelativeRadius(result.Derivative), tight) << precision;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Literals, BallPointTest,
    testing::Values(TPointRow{"sqrt(x)", 2, "1.414213562373095048801688724209698078570",
                              "0.3535533905932737622004221810524245196424"},
                    TPointRow{"exp(x)", 0.75, "2.117000016612674668545369819837095610134",
                              "2.117000016612674668545369819837095610134"},
                    TPointRow{"ln(x)", 3, "1.098612288668109691395245236922525704647",
                              "0.3333333333333333333333333333333333333333"},
                    TPointRow{"lg(x)", 7, "0.8450980400142568307122162585926361934836",
                              "0.06204206884332168966444698841665786889920"},
                    TPointRow{"sin(x)", 2, "0.9092974268256816953960198659117448427023",
                              "-0.4161468365471423869975682295007621897660"},
                    TPointRow{"cos(x)", 2, "-0.4161468365471423869975682295007621897660",
                              "-0.9092974268256816953960198659117448427023"},
                    TPointRow{"tg(x)", 1.25, "3.009569673862831288157563894386243931392",
                              "10.05750962183482868525353451603287042849"},
                    TPointRow{"ctg(x)", 0.5, "1.830487721712451919268019438968816623758",
                              "-4.350685299340042821553573519312139951697"},
                    TPointRow{"arcsin(x)", 0.75, "0.8480620789814810080529443389984180800734",
                              "1.511857892036908908858066144936720243263"},
                    TPointRow{"arccos(x)", -0.25, "1.823476581936975272716979128633462414351",
                              "-1.032795558988644502714470773275306562889"},
                    TPointRow{"arctg(x)", 3, "1.249045772398254425829917077281090123078", "0.1"},
                    TPointRow{"arcctg(x)", -2, "2.677945044588987122248387151818288482169", "-0.2"},
                    TPointRow{"sh(x)", 1.5, "2.129279455094817496834387494677631648832",
                              "2.352409615243247325767667965441644170174"},
                    TPointRow{"ch(x)", -1.5, "2.352409615243247325767667965441644170174",
                              "-2.129279455094817496834387494677631648832"},
                    TPointRow{"th(x)", 0.5, "0.4621171572600097585023184836436725487303",
                              "0.7864477329659274101496989343436361024891"},
                    TPointRow{"abs(x)", -2.5, "2.5", "-1"},
                    TPointRow{"x^x", 1.5, "1.837117307087383573647963056029418543974",
                              "2.582004274612949377916778928653604042341"},
                    TPointRow{"(x+1)/(x-3)", 2, "-3", "-4"},
                    TPointRow{"2^x", 0.5, "1.414213562373095048801688724209698078570",
                              "0.9802581434685471917139017236352333812915"},
                    TPointRow{"(-x)^3 - 2*x", 1.25, "-4.453125", "-6.6875"},
                    TPointRow{"pi*x + e", 1, "5.859874482048838473822930854632165381954",
                              "3.141592653589793238462643383279502884197"},
                    TPointRow{"x^(1/3)", 8, "2", "0.08333333333333333333333333333333333333333"},
                    TPointRow{"sqrt(1 + sin(x)^2) * exp(-x/3)", 0.7,
                              "0.9419879817841046839697208218705489452379",
                              "0.01401496890326994933961222337125725106224"},
                    // 1.1 and 0.1 are the doubles they read as, not the decimals.
                    TPointRow{"1.1*x - 0.1", 0.3, "0.2300000000000000088817841970012513373129",
                              "1.100000000000000088817841970012523233891"}));

// Over a box, the balls hold phi and phi' at every point of it: here at 65
// doubles of it, ends included, each evaluated over its own exact ball at
// 256 bits, which must meet the box's (both hold the point's value, which
// may be the very end of the box's ball). A box that is Enclosed has every
// point Enclosed. The boxes reach the ends
// of domains (sqrt and arcsin at their edges), hold extrema of sin, cos and
// ch, poles' neighbourhoods, and powers whose base touches 0.
struct TBoxRow {
  const char* Formula;
  double Low;
  double High;
  TEnclosure Value;
  TEnclosure Slope;
};

class BallBoxTest : public testing::TestWithParam<TBoxRow> {};

TEST_P(BallBoxTest, HoldsEveryPointOfTheBox) {
  const TBoxRow& row = GetParam();
  const TBallFormula phi(Read(row.Formula));
  const std::vector<equation::proof::TBox> boxes =
      equation::proof::CutIntoExactBoxes(row.Low, row.High);
  ASSERT_EQ(boxes.size(), 1U);  // widths of few bits: one exact ball each
  TBall ball;
  equation::proof::SetBall(ball.get(), boxes.front());
  const TBallResult whole = Evaluate(phi, ball);
  EXPECT_EQ(whole.ValueEnclosure, row.Value);
  EXPECT_EQ(whole.DerivativeEnclosure, row.Slope);
  for (int i = 0; i <= 64; ++i) {
    const double x = i == 64 ? row.High : row.Low + (row.High - row.Low) * i / 64;
    const TBallResult point = Evaluate(phi, proof_checks::Exact(x), 256);
    if (whole.ValueEnclosure == TEnclosure::Enclosed) {
      ASSERT_EQ(point.ValueEnclosure, TEnclosure::Enclosed) << x;
      EXPECT_TRUE(arb_overlaps(whole.Value.get(), point.Value.get())) << x;
    }
    if (whole.DerivativeEnclosure == TEnclosure::Enclosed) {
      ASSERT_EQ(point.DerivativeEnclosure, TEnclosure::Enclosed) << x;
      EXPECT_TRUE(arb_overlaps(whole.Derivative.get(), point.Derivative.get())) << x;
    }
  }
}

constexpr TEnclosure Enclosed = TEnclosure::Enclosed;
constexpr TEnclosure Unknown = TEnclosure::Unknown;
constexpr TEnclosure Undefined = TEnclosure::Undefined;

INSTANTIATE_TEST_SUITE_P(Boxes, BallBoxTest,
                         testing::Values(TBoxRow{"sqrt(x)", 0, 0.5, Enclosed, Unknown},
                                         TBoxRow{"sqrt(x)", 0.25, 4, Enclosed, Enclosed},
                                         TBoxRow{"cos(x)", -0.5, 3.5, Enclosed, Enclosed},
                                         TBoxRow{"sin(x)", 1, 2, Enclosed, Enclosed},
                                         TBoxRow{"sin(x)", -8, 8, Enclosed, Enclosed},
                                         TBoxRow{"tg(x)", -1.5, 1.5, Enclosed, Enclosed},
                                         TBoxRow{"ctg(x)", 0.25, 3, Enclosed, Enclosed},
                                         TBoxRow{"arcsin(x)", -1, -0.5, Enclosed, Unknown},
                                         TBoxRow{"arccos(x)", 0.5, 1, Enclosed, Unknown},
                                         TBoxRow{"arcsin(x/2)", -1, 1, Enclosed, Enclosed},
                                         TBoxRow{"ch(x)", -0.5, 0.25, Enclosed, Enclosed},
                                         TBoxRow{"th(3*x)", -1, 1, Enclosed, Enclosed},
                                         TBoxRow{"sh(x) - x", -2, 2, Enclosed, Enclosed},
                                         TBoxRow{"abs(x - 0.25)", 0, 1, Enclosed, Enclosed},
                                         TBoxRow{"x^x", 0.25, 2, Enclosed, Enclosed},
                                         TBoxRow{"(x - 1)^3", 0, 2, Enclosed, Enclosed},
                                         TBoxRow{"x^2 - x", -1, 1, Enclosed, Enclosed},
                                         TBoxRow{"2^x - x^-2", 0.5, 3, Enclosed, Enclosed},
                                         TBoxRow{"x^(1/3)", 0, 8, Enclosed, Unknown},
                                         TBoxRow{"ln(x) + lg(x)", 0.5, 4, Enclosed, Enclosed},
                                         TBoxRow{"exp(-x*x)", -2, 1, Enclosed, Enclosed},
                                         TBoxRow{"arctg(x) + arcctg(x)", -3, 3, Enclosed, Enclosed},
                                         TBoxRow{"sqrt(1 + sin(x)^2) * exp(-x/3)", 0, 3, Enclosed,
                                                 Enclosed},
                                         TBoxRow{"(x+1)/(x-3)", -2, 2, Enclosed, Enclosed},
                                         TBoxRow{"10 - 24/x", 5, 7, Enclosed, Enclosed},
                                         TBoxRow{"pi*x + e", -1, 1, Enclosed, Enclosed}));

// Where phi is not defined on all of a box, the balls say so, never a
// finite ball: Undefined where it fails at every point, Unknown where it
// may fail somewhere; a value past the long double range, where the
// program overflows, is not defined either. At a single point, Undefined is exactly where the
// program's own evaluation fails, and with the same part (the value or only
// the derivative).
struct TDomainRow {
  const char* Formula;
  double Low;
  double High;
  TEnclosure Value;
  TEnclosure Slope;
};

class BallDomainTest : public testing::TestWithParam<TDomainRow> {};

TEST_P(BallDomainTest, SaysWhereThePhiIsNotDefined) {
  const TDomainRow& row = GetParam();
  const equation::TFormula formula = Read(row.Formula);
  const TBallFormula phi(formula);
  TBall ball;
  equation::proof::SetBall(ball.get(), equation::proof::CutIntoExactBoxes(row.Low, row.High)[0]);
  const TBallResult result = Evaluate(phi, ball);
  EXPECT_EQ(result.ValueEnclosure, row.Value);
  EXPECT_EQ(result.DerivativeEnclosure, row.Slope);
  if (row.Low != row.High) {
    return;
  }
  bool valueFails = false;
  bool slopeFails = false;
  try {
    (void)formula.Evaluate(row.Low);
  } catch (const rootfinder::TComputeError&) {
    valueFails = true;
  }
  try {
    (void)formula.EvaluateWithDerivative(row.Low);
  } catch (const rootfinder::TComputeError&) {
    slopeFails = true;
  }
  EXPECT_EQ(valueFails, row.Value == Undefined);
  EXPECT_EQ(slopeFails, row.Slope == Undefined);
}

INSTANTIATE_TEST_SUITE_P(Domains, BallDomainTest,
                         testing::Values(TDomainRow{"sqrt(x)", -1, -0.5, Undefined, Undefined},
                                         TDomainRow{"sqrt(x)", -1, 1, Unknown, Unknown},
                                         TDomainRow{"sqrt(x)", 0, 0, Enclosed, Undefined},
                                         TDomainRow{"sqrt(0*x)", 0, 0, Enclosed, Enclosed},
                                         TDomainRow{"sqrt(0*x)", 0, 1, Enclosed, Enclosed},
                                         TDomainRow{"1/x", -1, 1, Unknown, Unknown},
                                         TDomainRow{"1/x", 0, 0, Undefined, Undefined},
                                         TDomainRow{"1/(x - x)", 0.5, 0.5, Undefined, Undefined},
                                         TDomainRow{"ln(x)", 0, 0, Undefined, Undefined},
                                         TDomainRow{"lg(x)", -2, -1, Undefined, Undefined},
                                         TDomainRow{"ln(x)", 0, 1, Unknown, Unknown},
                                         TDomainRow{"tg(x)", 1.5, 1.75, Unknown, Unknown},
                                         TDomainRow{"ctg(x)", 0, 0, Undefined, Undefined},
                                         TDomainRow{"ctg(x)", -0.5, 0.5, Unknown, Unknown},
                                         TDomainRow{"arcsin(x)", 1.5, 2, Undefined, Undefined},
                                         TDomainRow{"arccos(x)", 0.5, 1.5, Unknown, Unknown},
                                         TDomainRow{"arcsin(x)", 1, 1, Enclosed, Undefined},
                                         TDomainRow{"x^(1/3)", -8, -8, Undefined, Undefined},
                                         TDomainRow{"x^(1/3)", -1, 1, Unknown, Unknown},
                                         TDomainRow{"x^-1", 0, 0, Undefined, Undefined},
                                         TDomainRow{"x^0.5", 0, 0, Enclosed, Undefined},
                                         TDomainRow{"(-2)^x", 0.25, 0.75, Undefined, Undefined},
                                         TDomainRow{"(-2)^x", 1, 1, Enclosed, Undefined},
                                         TDomainRow{"0^x", -1, -1, Undefined, Undefined},
                                         TDomainRow{"0^x", 1, 1, Enclosed, Enclosed},
                                         TDomainRow{"abs(x)", 0, 0, Enclosed, Enclosed},
                                         TDomainRow{"x^2", 0, 0, Enclosed, Enclosed},
                                         TDomainRow{"exp(exp(x))", 10, 10, Undefined, Undefined},
                                         TDomainRow{"exp(exp(x))", 5, 10, Unknown, Unknown},
                                         // Arb's ch and sh of 2^563 are not even a
                                         // number: the box's other end cannot
                                         // stand for the whole box.
                                         TDomainRow{"ch(x)", 0, 0x1p563, Unknown, Unknown},
                                         TDomainRow{"sh(x)", -1, 0x1p563, Unknown, Unknown},
                                         TDomainRow{"1/ch(x)", -1, 0x1p563, Unknown, Unknown}));

// The program's choices where the derivative does not exist as a limit.
TEST(BallFormulaTest, MakesTheProgramsChoicesOfSlope) {
  for (const char* formula : {"abs(x)", "sqrt(0*x) + 3*x^2", "x^2"}) {
    const TBallResult result = Evaluate(TBallFormula(Read(formula)), proof_checks::Exact(0));
    ASSERT_EQ(result.DerivativeEnclosure, TEnclosure::Enclosed) << formula;
    EXPECT_TRUE(arb_is_zero(result.Derivative.get())) << formula;
  }
}

// Where an end of the box is an extreme value of the function, the ball
// ends exactly there: cos over [0, 1/2] goes up to 1 and no further, sin
// and sqrt over it start at 0 and ch at 1, so that cos maps [0, 1] into
// itself and cos' has a sign on a box that touches 0.
TEST(BallFormulaTest, KeepsExactEndsExact) {
  struct TRow {
    const char* Formula;
    double Bound;
    bool Upper;
  };
  for (const TRow row :
       {TRow{"cos(x)", 1, true}, TRow{"sin(x)", 0, false}, TRow{"sqrt(x)", 0, false},
        TRow{"ch(x)", 1, false}, TRow{"abs(x)", 0, false}, TRow{"x^2", 0, false}}) {
    TBall ball;
    equation::proof::SetBall(ball.get(), equation::proof::CutIntoExactBoxes(0, 0.5)[0]);
    const TBallResult result = Evaluate(TBallFormula(Read(row.Formula)), ball);
    ASSERT_EQ(result.ValueEnclosure, TEnclosure::Enclosed) << row.Formula;
    equation::proof::TArf bound;
    if (row.Upper) {
      arb_get_ubound_arf(bound.get(), result.Value.get(), 64);
    } else {
      arb_get_lbound_arf(bound.get(), result.Value.get(), 64);
    }
    EXPECT_EQ(arf_cmp_d(bound.get(), row.Bound), 0) << row.Formula;
  }
}

// The relaxed map and Steffensen's, with their derivatives, against mpmath.
TEST(BallMapTest, FormsTheMapsOfTheMethods) {
  struct TRow {
    const char* Formula;
    TMethod Method;
    double Lambda;
    double X;
    const char* Value;
    const char* Slope;
  };
  for (const TRow& row :
       {TRow{"10 - 24/x", TMethod::Simple, 1, 5.5, "5.636363636363636363636363636363636363636",
             "0.7933884297520661157024793388429752066116"},
        TRow{"10 - 24/x", TMethod::Relaxation, 0.05, 5.5,
             "5.506818181818181818560303303849485184235",
             "0.9896694214876033052116616608341133572192"},
        TRow{"cos(x)", TMethod::Steffensen, 1, 0.5, "0.7313851863825817623085777381820510314757",
             "0.06089342890301833906243709019985007768501"}}) {
    const auto g = equation::proof::MakeBallMap(Read(row.Formula), row.Method, row.Lambda);
    TBallResult result;
    g->Evaluate(proof_checks::Exact(row.X).get(), 128, result);
    ASSERT_EQ(result.DerivativeEnclosure, TEnclosure::Enclosed) << row.Formula;
    EXPECT_TRUE(Meets(result.Value, row.Value)) << row.Formula;
    EXPECT_TRUE(Meets(result.Derivative, row.Slope)) << row.Formula;
    EXPECT_LT(proof_checks::RelativeRadius(result.Value), 1e-30) << row.Formula;
    EXPECT_LT(proof_checks::RelativeRadius(result.Derivative), 1e-30) << row.Formula;
  }
}

// At a fixed point of phi, Steffensen's denominator is exactly 0: the map
// is phi(phi(x)) there, as the method's step takes it, with no derivative;
// on a box around the fixed point it is not enclosed at all.
TEST(BallMapTest, LeavesSteffensensMapOpenAtAFixedPoint) {
  const auto g = equation::proof::MakeBallMap(Read("sqrt(x + 2)"), TMethod::Steffensen, 1);
  TBallResult result;
  g->Evaluate(proof_checks::Exact(2).get(), 64, result);
  ASSERT_EQ(result.ValueEnclosure, TEnclosure::Enclosed);
  EXPECT_TRUE(arb_equal_si(result.Value.get(), 2));
  EXPECT_EQ(result.DerivativeEnclosure, TEnclosure::Unknown);
  TBall box;
  equation::proof::SetBall(box.get(), equation::proof::CutIntoExactBoxes(1.5, 2.5)[0]);
  g->Evaluate(box.get(), 64, result);
  EXPECT_EQ(result.ValueEnclosure, TEnclosure::Unknown);
}

// Newton's map x - (x - phi(x)) / (1 - phi'(x)), against mpmath; its slope
// needs phi'', which is not formed. Where phi' = 1 the step fails.
TEST(BallMapTest, FormsNewtonsMapWithoutItsSlope) {
  const auto g = equation::proof::MakeBallMap(Read("cos(x)"), TMethod::Newton, 1);
  TBallResult result;
  g->Evaluate(proof_checks::Exact(0.5).get(), 128, result);
  ASSERT_EQ(result.ValueEnclosure, TEnclosure::Enclosed);
  EXPECT_TRUE(Meets(result.Value, "0.7552224171056364216717039883415845034975"));
  EXPECT_LT(proof_checks::RelativeRadius(result.Value), 1e-30);
  EXPECT_EQ(result.DerivativeEnclosure, TEnclosure::Unknown);
  // phi' = x: exactly 1 at 1, and 1 somewhere on a box around it.
  const auto flat = equation::proof::MakeBallMap(Read("x^2/2 + 1"), TMethod::Newton, 1);
  flat->Evaluate(proof_checks::Exact(1).get(), 64, result);
  EXPECT_EQ(result.ValueEnclosure, TEnclosure::Undefined);
  TBall box;
  equation::proof::SetBall(box.get(), equation::proof::CutIntoExactBoxes(0.5, 1.5)[0]);
  flat->Evaluate(box.get(), 64, result);
  EXPECT_EQ(result.ValueEnclosure, TEnclosure::Unknown);
}

}  // namespace
