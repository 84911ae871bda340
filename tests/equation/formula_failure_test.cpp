#include "equation/formula_failure.h"
#include "equation/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "rootfinder/errors.h"
#include "thrown_failure.h"

namespace {

using equation::TFormula;
using rootfinder::TDecimalSeparator;

struct TLocatedCase {
  const char* Name;
  const char* Text;
  double X;
  char32_t Separator;
  const std::type_info& Class;
  const char* Message;
};

class LocatedFailureTest : public testing::TestWithParam<TLocatedCase> {};

// The message names the operation as written and the x; the class is the
// one Evaluate throws, so nothing that tells the failures apart changes.
TEST_P(LocatedFailureTest, SaysWhatFailedWhere) {
  const TLocatedCase& row = GetParam();
  const TDecimalSeparator separator(row.Separator);
  const TFormula formula = TFormula::Read(row.Text, separator);
  const std::string plain = ThrownFailure([&] { (void)formula.Evaluate(row.X); });
  ASSERT_EQ(plain.substr(0, plain.find(':')), row.Class.name());
  EXPECT_EQ(ThrownFailure([&] { (void)equation::EvaluateTellingWhere(formula, row.X, separator); }),
            std::string(row.Class.name()) + ": " + row.Message);
}

const std::type_info& DivisionByZero = typeid(rootfinder::TDivisionByZeroError);
const std::type_info& Invalid = typeid(equation::TInvalidOperationError);
const std::type_info& Overflow = typeid(rootfinder::TOverflowError);

const TLocatedCase LocatedCases[] = {
    {"Division", "1/x", 0, U'.', DivisionByZero, "Деление на ноль: 1/x при x = 0"},
    {"DivisionInsideADifference", "10 - 24/x", 0, U'.', DivisionByZero,
     "Деление на ноль: 24/x при x = 0"},
    {"DivisionByAParenthesis", "1 + 1/(x - 2)", 2, U'.', DivisionByZero,
     "Деление на ноль: 1/(x - 2) при x = 2"},
    {"LogarithmOfZero", "ln(x)", 0, U'.', DivisionByZero, "Деление на ноль: ln(x) при x = 0"},
    {"CotangentOfZero", "ctg(x)", 0, U'.', DivisionByZero, "Деление на ноль: ctg(x) при x = 0"},
    {"ZeroToANegativePower", "x^-1", 0, U'.', DivisionByZero, "Деление на ноль: x^-1 при x = 0"},
    {"SquareRootOfANegative", "sqrt(x)", -1, U'.', Invalid,
     "Недопустимая операция: sqrt(x) при x = -1"},
    {"SquareRootInsideASum", "1 + sqrt(x - 2)", 1, U'.', Invalid,
     "Недопустимая операция: sqrt(x - 2) при x = 1"},
    {"SquareRootOfANegation", "sqrt(-x)", 1, U'.', Invalid,
     "Недопустимая операция: sqrt(-x) при x = 1"},
    {"LogarithmOfANegative", "ln(x)", -1, U'.', Invalid, "Недопустимая операция: ln(x) при x = -1"},
    {"ArcsineOutsideItsDomain", "arcsin(x/2)", 3, U'.', Invalid,
     "Недопустимая операция: arcsin(x/2) при x = 3"},
    {"NegativeToAFractionalPower", "x^0.5", -4, U'.', Invalid,
     "Недопустимая операция: x^0.5 при x = -4"},
    {"Exponent", "exp(x)", 1000, U'.', Overflow, "Переполнение: exp(x) при x = 1000"},
    // Beyond long double's range inside the formula.
    {"ExponentOfAProduct", "exp(2*x) - 1", 6000, U'.', Overflow,
     "Переполнение: exp(2*x) при x = 6000"},
    // Beyond double's range but within long double's: the whole value's
    // rounding to double overflows.
    {"ExponentRounded", "exp(2*x) - 1", 400, U'.', Overflow,
     "Переполнение: exp(2*x) - 1 при x = 400"},
    {"FinalValue", "  1e300*x*x ", 1e10, U'.', Overflow, "Переполнение: 1e300*x*x при x = 1E10"},
    {"CommaInTheFormulaAndInX", "1/(x - 0,5)", 0.5, U',', DivisionByZero,
     "Деление на ноль: 1/(x - 0,5) при x = 0,5"},
    {"DotInTheFormulaCommaInX", "1/(x - 0.5)", 0.5, U',', DivisionByZero,
     "Деление на ноль: 1/(x - 0.5) при x = 0,5"},
    {"TabShownAsASpace", "1/\tx", 0, U'.', DivisionByZero, "Деление на ноль: 1/ x при x = 0"},
};

INSTANTIATE_TEST_SUITE_P(Rows, LocatedFailureTest, testing::ValuesIn(LocatedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LocatedFailure, NoneWhereTheFormulaHasAValue) {
  const TFormula formula = TFormula::Read("1/x + sqrt(x)", TDecimalSeparator());
  EXPECT_FALSE(formula.FindFault(4).has_value());
  EXPECT_EQ(equation::EvaluateTellingWhere(formula, 4, TDecimalSeparator()), 2.25);
  // tg has no exact pole in doubles: near pi/2 it is large, not infinite.
  EXPECT_FALSE(TFormula::Read("tg(x)", TDecimalSeparator()).FindFault(1.5707963267948966));
}

// The map the methods iterate: the formula's own values, and failures that
// say where only when it is given a separator to say it with.
TEST(FormulaMap, TellsWhereWithASeparatorOnly) {
  const TDecimalSeparator comma(U',');
  const TFormula reciprocal = TFormula::Read("1/(x - 0,5)", comma);
  const equation::TFormulaMap plain(reciprocal);
  const equation::TFormulaMap telling(reciprocal, &comma);
  const std::string where =
      std::string(DivisionByZero.name()) + ": Деление на ноль: 1/(x - 0,5) при x = 0,5";
  EXPECT_EQ(ThrownFailure([&] { (void)plain.Value(0.5); }),
            ThrownFailure([&] { (void)reciprocal.Evaluate(0.5); }));
  EXPECT_EQ(ThrownFailure([&] { (void)telling.Value(0.5); }), where);
  EXPECT_EQ(ThrownFailure([&] { (void)telling.ValueAndDerivative(0.5); }), where);
  EXPECT_EQ(telling.Value(1), reciprocal.Evaluate(1));
  EXPECT_EQ(telling.ValueAndDerivative(1).Derivative, -4);
  // A derivative that fails where the value does not: its own failure, in
  // its class, said where with a separator.
  const TFormula root = TFormula::Read("sqrt(x)", comma);
  EXPECT_EQ(ThrownFailure([&] { (void)equation::TFormulaMap(root).ValueAndDerivative(0); }),
            ThrownFailure([&] { (void)root.EvaluateWithDerivative(0); }));
  EXPECT_EQ(ThrownFailure([&] { (void)equation::TFormulaMap(root, &comma).ValueAndDerivative(0); }),
            std::string(DivisionByZero.name()) + ": Деление на ноль: φ′(x) при x = 0");
  // x^x has no real derivative at a negative x, where its value is formed.
  const TFormula power = TFormula::Read("x^x", comma);
  EXPECT_EQ(
      ThrownFailure([&] { (void)equation::TFormulaMap(power, &comma).ValueAndDerivative(-2); }),
      std::string(Invalid.name()) + ": Недопустимая операция: φ′(x) при x = -2");
}

}  // namespace
