/*
 * Reads formulas from text and checks their values, derivatives and errors against exact
 * expectations. Most tests are tables of rows: a row's text is read into a formula, evaluated at
 * x, and the double is compared bit by bit or the error by its message. Values are expected as if
 * formed in extended precision and rounded to double once, so rows are chosen where plain double
 * arithmetic would differ. The built-in formula is also held against Phi, and the reading errors
 * are checked down to the position and length they name.
 */
#include "equation/formula.h"
#include "equation/errors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <typeinfo>

#include "exact_double.h"
#include "rootfinder/errors.h"
#include "rootfinder/iteration.h"
#include "thrown_failure.h"

namespace {

using equation::TFormula;
using rootfinder::TDecimalSeparator;

// The default separator is the dot. Most rows here are read with it, and the tests that concern
// separators pass their own.
const TDecimalSeparator Dot;
const TDecimalSeparator Comma(U',');

// The default x of 0 suits formulas without an x, whose value does not depend on it.
double ValueOf(const char* text, double x = 0, const TDecimalSeparator& separator = Dot) {
  return TFormula::Read(text, separator).Evaluate(x);
}

// Stricter than ==, which takes 0 and -0 as equal and a NaN as unequal to itself. Here a zero of
// the wrong sign is a failure.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values with a closed form or worked out to 50 digits with bc -l, each the
// double nearest the exact value.
struct TValueCase {
  const char* Text;
  // Has no effect in rows whose formula contains no x; they give 0.
  double X;
  double Expected;
};

// A row as a failure names it: its formula, x and expected value, every
// digit of them.
void PrintTo(const TValueCase& row, std::ostream* out) {
  *out << "{\"" << row.Text << "\", x = " << ExactText(row.X)
       << ", expected = " << ExactText(row.Expected) << "}";
}

class FormulaValueTest : public testing::TestWithParam<TValueCase> {};

// Allows no tolerance: a result one unit off in the last place fails, which catches a value
// rounded twice or formed in plain double.
TEST_P(FormulaValueTest, IsTheExactValueRoundedOnce) {
  const TValueCase& row = GetParam();
  const double value = ValueOf(row.Text, row.X);
  EXPECT_TRUE(SameBits(value, row.Expected))
      << row.Text << " at x = " << ExactText(row.X) << " gives " << ExactText(value) << ", not "
      << ExactText(row.Expected);
}

// Powers group from the right and bind tighter than a sign before them: 2^3^2 is 2^9 = 512, -2^2
// is -4, and 2^-3^2 is 2^-(3^2) = 1/512. The other operators group from the left, so 8/4/2 is 1.
// One row uses the typographic minus sign, and another uses tabs as spaces.
const TValueCase PrecedenceCases[] = {
    {"2^3^2", 0, 512},        {"(2^3)^2", 0, 64},  {"-2^2", 0, -4},       {"(-2)^2", 0, 4},
    {"-x^2", 3, -9},          {"2*-3", 0, -6},     {"2^-1", 0, 0.5},      {"2^-1*4", 0, 2},
    {"2^-3^2", 0, 1.0 / 512}, {"1-2-3", 0, -4},    {"8/4/2", 0, 1},       {"1+2*3", 0, 7},
    {"(1+2)*3", 0, 9},        {"2**3**2", 0, 512}, {"--x", 5, 5},         {"2--3", 0, 5},
    {"+x-+x", 7, 0},          {"-x*2", 3, -6},     {"10 − 24 / x", 4, 4}, {"\t x \t*\t2 ", 3, 6},
    {"(((x)))", 2.5, 2.5},
};

INSTANTIATE_TEST_SUITE_P(Precedence, FormulaValueTest, testing::ValuesIn(PrecedenceCases));

// Here log is the natural logarithm and lg the decimal one: log(10) is 2.302585092994046 and
// lg(1000) is 3. Angles are in radians. For arcctg at 1e300 the result must be 1e-300, so it
// cannot be formed as pi/2 - arctg(x), where the two terms would cancel.
const TValueCase FunctionCases[] = {
    {"sqrt(2)", 0, 1.4142135623730951},
    {"sqrt(0.25)", 0, 0.5},
    {"exp(0)", 0, 1},
    {"exp(1)", 0, 2.718281828459045},
    {"exp(-1)", 0, 0.36787944117144233},
    {"ln(e)", 0, 1},
    {"ln(2)", 0, 0.6931471805599453},
    {"log(10)", 0, 2.302585092994046},
    {"lg(1000)", 0, 3},
    {"lg(2)", 0, 0.3010299956639812},
    {"log10(0.01)", 0, -2},
    {"sin(0)", 0, 0},
    {"sin(1)", 0, 0.8414709848078965},
    {"sin(pi/6)", 0, 0.5},
    {"sin(-0.5)", 0, -0.479425538604203},
    {"cos(0)", 0, 1},
    {"cos(1)", 0, 0.5403023058681398},
    {"cos(2)", 0, -0.4161468365471424},
    {"tan(pi/4)", 0, 1},
    {"tan(1)", 0, 1.5574077246549023},
    {"tg(x)", 1, 1.5574077246549023},
    {"ctg(x)", 1, 0.6420926159343308},  // cos(1)/sin(1)
    {"ctg(pi/4)", 0, 1},
    {"ctg(-1)", 0, -0.6420926159343308},
    {"arctg(x)", 1, 0.7853981633974483},
    {"arcctg(x)", 1, 0.7853981633974483},  // pi/2 - arctg(x), from 0 to pi
    {"arcctg(x)", 0, 1.5707963267948966},
    {"arcctg(x)", -1, 2.356194490192345},
    {"arcctg(x)", 1e300, 1e-300},
    {"arcsin(1)", 0, 1.5707963267948966},
    {"asin(0.5)", 0, 0.5235987755982989},
    {"arcsin(0.3)", 0, 0.3046926540153975},
    {"arccos(-1)", 0, 3.141592653589793},
    {"acos(0.5)", 0, 1.0471975511965979},
    {"arccos(0.3)", 0, 1.2661036727794992},
    {"arctan(1)", 0, 0.7853981633974483},
    {"atan(-2)", 0, -1.1071487177940904},
    {"sh(1)", 0, 1.1752011936438014},
    {"sinh(-2)", 0, -3.6268604078470186},
    {"ch(1)", 0, 1.5430806348152437},
    {"cosh(0)", 0, 1},
    {"th(1)", 0, 0.7615941559557649},
    {"tanh(0)", 0, 0},
    {"abs(-2.5)", 0, 2.5},
    {"abs(x)", 3, 3},
    {"pi", 0, 3.141592653589793},
    {"e", 0, 2.718281828459045},
};

INSTANTIATE_TEST_SUITE_P(Functions, FormulaValueTest, testing::ValuesIn(FunctionCases));

// Where forming every operation in extended precision and rounding once
// matters: each of these is lost or overflows in plain double.
const TValueCase ExtendedCases[] = {
    // 1 + 2^-60 is exact in long double; in double it is 1 and the result 0.
    {"x + 2^-60 - x", 1, 8.673617379884035e-19},
    // 1e309 lies beyond double's range but inside long double's.
    {"1e308*10/10", 0, 1e308},
    {"exp(800)/exp(799)", 0, 2.718281828459045},
    // A literal is the double its text gives in a field: 0.1 + 0.2 formed
    // exactly from those two doubles and rounded once is 0.30000000000000004.
    {"0.1 + 0.2", 0, 0.30000000000000004},
};

// exp(800) is about 2.7E347, far beyond the largest double of about 1.8E308, yet its quotient by
// exp(799) is simply e. A program that rounded each step to double would overflow.
INSTANTIATE_TEST_SUITE_P(Extended, FormulaValueTest, testing::ValuesIn(ExtendedCases));

// Covers the forms a number may take in a formula: no digits before the separator, none after it,
// an exponent, and a separator outside ASCII.
TEST(FormulaNumbers, AreReadAsTheFieldsReadThem) {
  EXPECT_EQ(ValueOf("2,5*x", 2, Comma), 5);
  EXPECT_EQ(ValueOf(",5", 0, Comma), 0.5);
  EXPECT_EQ(ValueOf("5,", 0, Comma), 5);
  EXPECT_EQ(ValueOf("2.5e-1", 0, Dot), 0.25);
  EXPECT_EQ(ValueOf("1E3+x", 1, Dot), 1001);
  // An exponent letter without digits belongs to the number, as in a field.
  EXPECT_EQ(ValueOf("2e", 0, Dot), 2);
  // With a space after it, the "e" ends the number and the minus is an operator, so this is 2 - 1.
  // A sign written directly after the "e" belongs to the number, as the error row for "2e+x"
  // shows.
  EXPECT_EQ(ValueOf("2e - x", 1, Dot), 1);
  // The two bytes are U+066B in UTF-8. The literal is split because 5 is a hexadecimal digit and
  // would otherwise be taken into the escape before it.
  EXPECT_EQ(ValueOf("2\xd9\xab"
                    "5",
                    0, TDecimalSeparator(U'\u066B')),
            2.5);
}

// "." and "," are both decimal separators whatever the locale's is, and
// give the double the field gives for the same number.
struct TSeparatorCase {
  const char* Name;
  const char* Text;
  // Passed to Read as the separator; the text may use a different one.
  char32_t Locale;  // the locale's decimal separator
  double X;
  double Expected;
};

class FormulaSeparatorTest : public testing::TestWithParam<TSeparatorCase> {};

// Compares bits, so a number written with the other separator must give the same double, not
// merely a close one.
TEST_P(FormulaSeparatorTest, ReadsBothSeparatorsUnderAnyLocale) {
  const TSeparatorCase& row = GetParam();
  const double value = ValueOf(row.Text, row.X, TDecimalSeparator(row.Locale));
  EXPECT_TRUE(SameBits(value, row.Expected))
      << row.Text << " at x = " << ExactText(row.X) << " gives " << ExactText(value) << ", not "
      << ExactText(row.Expected);
}

// The dot and the comma may be mixed in one formula, and either may stand without digits on one
// side: "5, - x" at 1 is 5 - 1 = 4. A locale with a third separator accepts its own and still
// reads the dot.
const TSeparatorCase SeparatorCases[] = {
    {"DotUnderComma", "0.5*x+1", U',', 4, 3},
    {"CommaUnderDot", "0,5*x+1", U'.', 4, 3},
    {"BothInOneFormula", "0,1 + 0.2", U',', 0, 0.30000000000000004},
    {"CommaFractionOnly", ",5 - x", U'.', 1, -0.5},
    {"DotFractionOnly", ".5 - x", U',', 1, -0.5},
    {"TrailingComma", "5, - x", U'.', 1, 4},
    {"CommaWithExponent", "2,5e-1", U'.', 0, 0.25},
    {"DotUnderArabic", "2.5", U'\u066B', 0, 2.5},
    {"ArabicUnderArabic", "2\u066B5", U'\u066B', 0, 2.5},
    // The same decimal digits give the same correctly rounded double.
    {"CommaRoundsAsDot", "0,1", U'.', 0, 0.1},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormulaSeparatorTest, testing::ValuesIn(SeparatorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Compares compiled programs instead of values at a few points, so two names that agree at the
// chosen x but differ elsewhere would be noticed.
TEST(FormulaNames, SynonymsCompileToTheSameProgram) {
  const std::pair<const char*, const char*> synonyms[] = {
      {"log(x)", "ln(x)"},      {"log10(x)", "lg(x)"},      {"asin(x)", "arcsin(x)"},
      {"acos(x)", "arccos(x)"}, {"atan(x)", "arctan(x)"},   {"sinh(x)", "sh(x)"},
      {"cosh(x)", "ch(x)"},     {"tanh(x)", "th(x)"},       {"x**2", "x^2"},
      {"10 − 24/x", "10-24/x"}, {"tg(x)", "tan(x)"},        {"arctg(x)", "arctan(x)"},
      {"cot(x)", "ctg(x)"},     {"arccot(x)", "arcctg(x)"}, {"acot(x)", "arcctg(x)"},
  };
  for (const auto& [synonym, name] : synonyms) {
    EXPECT_EQ(TFormula::Read(synonym, Dot).Program(), TFormula::Read(name, Dot).Program())
        << synonym;
  }
  // The counterpart of the loop: programs of different functions must differ, otherwise the
  // equalities above would prove nothing.
  EXPECT_NE(TFormula::Read("ln(x)", Dot).Program(), TFormula::Read("lg(x)", Dot).Program());
}

// The built-in iteration function typed as a formula gives Phi exactly: the
// same double, or the same error with the same message.
TEST(FormulaBuiltIn, AgreesWithPhiBitForBit) {
  // Includes both zeros, where Phi divides by zero, and values on either side of its overflow:
  // 24/1.34e-307 is about 1.791E308 and still fits a double, while 24/1.3e-307 is about 1.846E308
  // and does not. The largest, smallest normal and smallest subnormal doubles cover the ends of
  // the range.
  const double xs[] = {
      5,
      3,
      4,
      6,
      -24,
      2.4,
      3.1105945582443884,
      10.2921,
      1.2085,
      42.7895,
      7,
      1e-300,
      1e300,
      0.0,
      -0.0,
      1e-308,
      -1e-308,
      1.3e-307,
      1.34e-307,
      DBL_MAX,
      -DBL_MAX,
      std::numeric_limits<double>::denorm_min(),
      DBL_MIN,
      0.1,
      -7.25,
  };
  // Spaces, the typographic minus sign and redundant parentheses do not keep a formula from being
  // recognized.
  for (const char* text : {"10 - 24/x", "10-24/x", "10 − 24 / x", "(10) - (24)/(x)"}) {
    const TFormula formula = TFormula::Read(text, Dot);
    EXPECT_TRUE(formula.IsBuiltIn()) << text;
    // Text gives back what was typed, not a normalized spelling, although all four are the same
    // formula.
    EXPECT_EQ(formula.Text(), text);
    for (const double x : xs) {
      // Empty when Phi returns a value, so the comparison below also demands that the formula
      // succeeds exactly where Phi does.
      const std::string phiFailure = ThrownFailure([&] { rootfinder::Phi(x); });
      EXPECT_EQ(ThrownFailure([&] { (void)formula.Evaluate(x); }), phiFailure)
          << text << " at x = " << ExactText(x);
      // Phi is called directly below, outside ThrownFailure, so an x at which it throws must be
      // skipped or the exception would end the test.
      if (phiFailure.empty()) {
        EXPECT_TRUE(SameBits(formula.Evaluate(x), rootfinder::Phi(x)))
            << text << " at x = " << ExactText(x) << ": " << ExactText(formula.Evaluate(x))
            << ", Phi " << ExactText(rootfinder::Phi(x));
      }
    }
  }
  // 2^-64 steps through the doubles around the root 6, where the double
  // route and the extended one part most often.
  const TFormula formula = TFormula::Read("10-24/x", Dot);
  double x = 5.999;
  // nextafter moves to the neighbouring double in the direction of 7. Doubles between 4 and 8 are
  // 2^-50 apart, so 20000 steps cover about 1.8E-11 upward from 5.999, and no double in that
  // stretch is left out.
  for (int i = 0; i < 20000; ++i, x = std::nextafter(x, 7.0)) {
    // Fatal, so that a disagreement reports the first x and not up to 20000 of them.
    ASSERT_TRUE(SameBits(formula.Evaluate(x), rootfinder::Phi(x)))
        << "x = " << ExactText(x) << ": " << ExactText(formula.Evaluate(x)) << ", Phi "
        << ExactText(rootfinder::Phi(x));
  }
}

TEST(FormulaBuiltIn, OtherTextsAreNot) {
  // Recognition goes by the operations, not by the value: adding 0 leaves the value alone, yet
  // that formula is not the built-in one.
  for (const char* text : {"10 - 24/x + 0", "10 + -24/x", "24/x", "10 - 24/(x+0)", "x"}) {
    EXPECT_FALSE(TFormula::Read(text, Dot).IsBuiltIn()) << text;
  }
}

// The message is compared in full, and it must be the plain one, which does not say where the
// formula failed.
struct TEvaluationErrorCase {
  const char* Text;
  double X;
  const char* Message;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as the row type. Without it a failing row would be printed as raw bytes.
void PrintTo(const TEvaluationErrorCase& row, std::ostream* out) {
  *out << "{\"" << row.Text << "\", x = " << ExactText(row.X) << ", \"" << row.Message << "\"}";
}

class FormulaEvaluationErrorTest : public testing::TestWithParam<TEvaluationErrorCase> {};

// Evaluates each row twice, with and without the derivative, since both ways must stop with the
// same message. Catching the base class keeps one test for all rows; the classes themselves are
// checked separately below.
TEST_P(FormulaEvaluationErrorTest, EndsWithThisError) {
  const TEvaluationErrorCase& row = GetParam();
  const TFormula formula = TFormula::Read(row.Text, Dot);
  try {
    const double value = formula.Evaluate(row.X);
    FAIL() << row.Text << " at x = " << ExactText(row.X) << " gave " << ExactText(value);
  } catch (const rootfinder::TComputeError& error) {
    EXPECT_EQ(error.Message(), row.Message) << row.Text;
  }
  // The value is formed the same way with the derivative, so it fails the same.
  try {
    (void)formula.EvaluateWithDerivative(row.X);
    // Reached only if no error was thrown, since a failing value must not be covered up by a
    // derivative that could be formed.
    FAIL() << row.Text << " at x = " << ExactText(row.X) << " gave a value with its derivative";
  } catch (const rootfinder::TComputeError& error) {
    EXPECT_EQ(error.Message(), row.Message) << row.Text;
  }
}

constexpr const char* DivisionByZero = "Floating point division by zero";
constexpr const char* Overflow = "Floating point overflow";
constexpr const char* Invalid = "Invalid floating point operation";

// A pole counts as division by zero, so ln(0) and even 0/0 belong there, while ln(-1) and a NaN
// for x are invalid operations. exp(710) is about 2.2E308: it fits long double and overflows when
// rounded to double, whereas exp(12000) is beyond long double too. 1e308*10 fails because nothing
// brings it back into range before the rounding.
const TEvaluationErrorCase EvaluationErrorCases[] = {
    {"1/x", 0, DivisionByZero},      {"1/(x-x)", 3, DivisionByZero},
    {"0/x", 0, DivisionByZero},      {"ln(x)", 0, DivisionByZero},
    {"lg(x)", -0.0, DivisionByZero}, {"x^-1", 0, DivisionByZero},
    {"sqrt(x)", -1, Invalid},        {"ln(x)", -1, Invalid},
    {"arcsin(x)", 1.5, Invalid},     {"arccos(x)", -2, Invalid},
    {"x^0.5", -4, Invalid},          {"x", std::numeric_limits<double>::quiet_NaN(), Invalid},
    {"exp(x)", 710, Overflow},       {"exp(x)", 12000, Overflow},
    {"x*x", 1e200, Overflow},        {"1e308*10", 0, Overflow},
    {"sh(x)", 12000, Overflow},      {"10^x", 5000, Overflow},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormulaEvaluationErrorTest, testing::ValuesIn(EvaluationErrorCases));

// The table above looks at messages through the base class, so this test pins the class that
// callers may catch.
TEST(FormulaEvaluationErrors, HaveTheirOwnClasses) {
  const TFormula root = TFormula::Read("sqrt(x)", Dot);
  EXPECT_THROW((void)root.Evaluate(-1), equation::TInvalidOperationError);
  EXPECT_THROW((void)TFormula::Read("1/x", Dot).Evaluate(0), rootfinder::TDivisionByZeroError);
  EXPECT_THROW((void)TFormula::Read("exp(x)", Dot).Evaluate(1e4), rootfinder::TOverflowError);
}

struct TReadErrorCase {
  const char* Name;
  // A std::string and not a C string, because one row contains a NUL character, which would cut
  // the text short.
  std::string Text;
  std::string Message;
  int Position;  // 0: the message names none
  // It is 0 where the text ends too early or exceeds the size limit, as there is no character to
  // point at: "x+" has position 3 and length 0.
  int Length;    // the code points the problem is about
};

class FormulaReadErrorTest : public testing::TestWithParam<TReadErrorCase> {};

// Checks the position twice, in the message and as data, so the text shown and the place to be
// marked cannot drift apart.
TEST_P(FormulaReadErrorTest, NamesTheProblemAndWhere) {
  const TReadErrorCase& row = GetParam();
  try {
    TFormula::Read(row.Text, Dot);
    FAIL() << "read " << row.Text;
  } catch (const equation::TFormulaError& error) {
    // A position of 0 means that the message carries no suffix, as for an empty formula.
    const std::string where =
        row.Position == 0 ? "" : " (позиция " + std::to_string(row.Position) + ")";
    EXPECT_EQ(error.Message(), "Ошибка в формуле: " + row.Message + where);
    EXPECT_EQ(error.Position(), row.Position);
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // argument at the comma inside the braces.
    EXPECT_EQ(error.Place(), (equation::TFormulaPlace{row.Position, row.Length}));
  }
}

// These strings are parts of messages, without prefix or position, which the test adds. They must
// stay above ReadErrorCases, which joins them while it is initialized.
const std::string Expected = "ожидалось число или «(»";
const std::string ExpectedOperator = "ожидался знак действия или «)»";
const std::string TooLong = "формула длиннее 1000 байт";
const std::string TooDeep = "вложенность глубже 100 уровней";

// Positions start at 1 and count code points, while the size limit counts bytes. In
// TooLongAfterNonAscii the minus takes 3 bytes and 998 spaces follow, 1001 bytes in all, so byte
// 1001 is code point 999. In "1.2.3" the number 1.2 ends after three characters, and the rest,
// ".3", is a second number at position 4 with length 2. TooDeepFunctions opens 100 levels with
// sin( and 99 parentheses, so the sign at position 104 is the 101st.
const TReadErrorCase ReadErrorCases[] = {
    {"OperandMissingAtEnd", "x+", Expected, 3, 0},
    {"OperandMissingBeforeParenthesis", "2*)", Expected, 3, 1},
    {"EmptyParentheses", "()", Expected, 2, 1},
    {"LeadingOperator", "*x", Expected, 1, 1},
    {"DoubledPower", "x^^2", Expected, 3, 1},
    {"TwoOperands", "x x", ExpectedOperator, 3, 1},
    {"NumberAfterNumber", "1.2.3", ExpectedOperator, 4, 2},
    {"NoImplicitProduct", "2x", ExpectedOperator + "; умножение пишется «2*x»", 2, 1},
    {"NoImplicitProductAfterSpace", "2 x", ExpectedOperator + "; умножение пишется «2*x»", 3, 1},
    {"NoImplicitProductWithFunction", "1 - 0,5sin(x)",
     ExpectedOperator + "; умножение пишется «0,5*sin»", 8, 3},
    {"NoImplicitProductWithParenthesis", "3(x+1)", ExpectedOperator + "; умножение пишется «3*(…)»",
     2, 1},
    {"NoHintAfterExponentWithoutDigits", "2e+x", ExpectedOperator, 4, 1},
    {"NoHintAfterName", "x x", ExpectedOperator, 3, 1},
    {"ParenthesisAfterOperand", "x (2)", ExpectedOperator, 3, 1},
    {"UnknownName", "foo(x)", "неизвестное имя «foo»", 1, 3},
    {"NamesAreLowerCase", "x + Sin(x)", "неизвестное имя «Sin»", 5, 3},
    {"UnknownVariable", "x*y", "неизвестное имя «y»", 3, 1},
    {"MissingClose", "(x", "не хватает «)»", 3, 0},
    {"MissingCloseOfFunction", "sin(x", "не хватает «)»", 6, 0},
    {"ExtraClose", "x)", "лишняя «)»", 2, 1},
    {"ExtraCloseLater", "(x))+1", "лишняя «)»", 4, 1},
    {"FunctionWithoutParenthesis", "sin x", "после «sin» ожидалась «(»", 5, 1},
    {"FunctionAtEnd", "2*sqrt", "после «sqrt» ожидалась «(»", 7, 0},
    {"Empty", "", "формула пуста", 0, 0},
    {"OnlySpaces", " \t ", "формула пуста", 0, 0},
    {"NotAllowed", "x;", "недопустимый символ «;»", 2, 1},
    {"CommaAfterOperand", "x,5", ExpectedOperator, 2, 2},
    {"CommaWithoutDigitAfterOperand", "x,", "недопустимый символ «,»", 2, 1},
    {"NotAllowedNonAscii", "2·x", "недопустимый символ «·» (U+00B7)", 2, 1},
    {"CyrillicLetter", "\xd1\x85", "недопустимый символ «х» (U+0445)", 1, 1},
    {"ControlCharacter", "x\n", "недопустимый символ U+000A", 2, 1},
    {"NulCharacter", std::string("x+\0", 3), "недопустимый символ U+0000", 3, 1},
    // Characters that show nothing or turn the text around are named by
    // their codes, also inside a name, which they would seem to be part of.
    {"ZeroWidthSpaceInName", "co\u200Bs(x)", "недопустимый символ U+200B", 3, 1},
    {"SoftHyphenInName", "sq\u00ADrt(x)", "недопустимый символ U+00AD", 3, 1},
    {"ByteOrderMarkAfterName", "x\uFEFF", "недопустимый символ U+FEFF", 2, 1},
    {"RightToLeftOverride", "1/\u202Ex", "недопустимый символ U+202E", 3, 1},
    {"RightToLeftIsolate", "\u2067x", "недопустимый символ U+2067", 1, 1},
    {"ArabicLetterMark", "x+\u061C1", "недопустимый символ U+061C", 3, 1},
    {"LineSeparator", "x\u2028", "недопустимый символ U+2028", 2, 1},
    {"CyrillicLetterInName", "co\xd1\x85(x)", "недопустимый символ «х» (U+0445)", 3, 1},
    {"ShortUnknownName", "co(x)", "неизвестное имя «co»", 1, 2},
    {"UnknownNameBeforeAVisibleCharacter", "foo;", "неизвестное имя «foo»", 1, 3},
    {"UnknownNameBeforeTheMinusSign", "foo−1", "неизвестное имя «foo»", 1, 3},
    // Positions count code points: each "−" is 3 bytes.
    {"PositionInCodePoints", "−x − y", "неизвестное имя «y»", 6, 1},
    {"CharacterBeyondTheBasicPlane", "x+\U0001D465", "недопустимый символ «\U0001D465» (U+1D465)",
     3, 1},
    {"StrayContinuationByte", "x+\x80", "последовательность байтов не в кодировке UTF-8", 3, 1},
    {"InvalidByte", "\xff", "последовательность байтов не в кодировке UTF-8", 1, 1},
    {"TruncatedSequence", "x*\xe2\x88", "последовательность байтов не в кодировке UTF-8", 3, 1},
    {"OverlongSequence", "\xc0\xaf", "последовательность байтов не в кодировке UTF-8", 1, 1},
    {"Surrogate", "1+\xed\xa0\x80", "последовательность байтов не в кодировке UTF-8", 3, 1},
    {"BeyondDoubleRange", "1e400", "число «1e400» вне допустимого диапазона", 1, 5},
    {"BeyondExtendedRange", "x*1e5000", "число «1e5000» вне допустимого диапазона", 3, 6},
    {"TooLong", std::string(1001, '1'), TooLong, 1001, 0},
    {"TooLongInSpaces", "x" + std::string(1000, ' '), TooLong, 1001, 0},
    {"TooLongAfterNonAscii", "−" + std::string(998, ' '), TooLong, 999, 0},
    {"TooDeepParentheses", std::string(101, '(') + "x" + std::string(101, ')'), TooDeep, 101, 1},
    {"TooDeepSigns", std::string(101, '-') + "x", TooDeep, 101, 1},
    {"TooDeepFunctions", "sin(" + std::string(99, '(') + "-x" + std::string(100, ')'), TooDeep, 104,
     1},
    // Reading stops at the 101st parenthesis, long before the size limit,
    // and without a call per level.
    {"HugeNesting", std::string(100000, '('), TooDeep, 101, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormulaReadErrorTest, testing::ValuesIn(ReadErrorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Tests the last accepted sizes, one below the rows that fail with 101 levels and 1001 bytes.
TEST(FormulaLimits, AreInclusive) {
  EXPECT_EQ(ValueOf((std::string(100, '(') + "x" + std::string(100, ')')).c_str(), 3), 3);
  // A hundred signs are an even number, so the value is x itself.
  EXPECT_EQ(ValueOf((std::string(100, '-') + "x").c_str(), 3), 3);
  // One letter and 999 spaces make exactly 1000 bytes; the spaces count towards the limit.
  const std::string longest = "x" + std::string(999, ' ');
  EXPECT_EQ(TFormula::Read(longest, Dot).Evaluate(2), 2);
  // Operators that wait for their right operand are not levels.
  std::string chain = "1";
  // The chain grows by two bytes from 1 to 999, which gives 499 powers. Since powers group from
  // the right, all of them wait for their right operand at once, far more than the 100 levels
  // allowed for nesting.
  while (chain.size() + 2 <= 1000) {
    chain += "^1";
  }
  EXPECT_EQ(ValueOf(chain.c_str()), 1);
}

struct TDerivativeCase {
  const char* Text;
  double X;
  double Expected;
};

void PrintTo(const TDerivativeCase& row, std::ostream* out) {
  *out << "{\"" << row.Text << "\", x = " << ExactText(row.X)
       << ", expected derivative = " << ExactText(row.Expected) << "}";
}

class FormulaDerivativeTest : public testing::TestWithParam<TDerivativeCase> {};

// Also ties the two ways of evaluating together: the value that comes with the derivative must be
// the same double that Evaluate gives.
TEST_P(FormulaDerivativeTest, IsTheExactDerivativeRoundedOnce) {
  const TDerivativeCase& row = GetParam();
  const TFormula formula = TFormula::Read(row.Text, Dot);
  const equation::TDual dual = formula.EvaluateWithDerivative(row.X);
  EXPECT_TRUE(SameBits(dual.Value, formula.Evaluate(row.X)))
      << row.Text << " at x = " << ExactText(row.X) << ": the value " << ExactText(dual.Value)
      << " is not Evaluate's " << ExactText(formula.Evaluate(row.X));
  // The comparison is by bits here too, so a row that expects 0 rejects a derivative of -0.
  EXPECT_TRUE(SameBits(dual.Derivative, row.Expected))
      << row.Text << " at x = " << ExactText(row.X) << ": the derivative "
      << ExactText(dual.Derivative) << ", not " << ExactText(row.Expected);
}

// Derivatives in closed form, the irrational ones worked out with bc -l.
const TDerivativeCase DerivativeCases[] = {
    {"10 - 24/x", 5, 0.96},              // 24/25
    {"10 - 24/x", 4, 1.5},               // 24/16
    {"cos(x)", 1, -0.8414709848078965},  // -sin(1)
    {"x^2", 3, 6},
    {"x^3", 2, 12},
    {"x*x*x", 2, 12},
    {"x/x", 3, 0},
    {"-x", 1, -1},
    {"sqrt(x)", 4, 0.25},
    {"exp(x)", 1, 2.718281828459045},
    {"ln(x)", 2, 0.5},
    {"ln(x)", 0.5, 2},
    {"lg(x)", 1, 0.4342944819032518},  // 1/ln(10)
    {"sin(x)", 0, 1},
    {"tan(x)", 0, 1},
    {"arcsin(x)", 0.5, 1.1547005383792515},  // 1/sqrt(0.75)
    {"arccos(x)", 0.5, -1.1547005383792515},
    {"arctan(x)", 1, 0.5},
    {"sh(x)", 0, 1},
    {"ch(x)", 0, 0},
    {"th(x)", 0, 1},
    {"tg(x)", 1, 3.4255188208147596},    // 1/cos(1)^2
    {"ctg(x)", 1, -1.4122829274373918},  // -1/sin(1)^2
    {"ctg(x)", 1.5707963267948966, -1},  // at pi/2
    {"arctg(x)", 1, 0.5},
    {"arcctg(x)", 1, -0.5},  // -1/(1 + x^2)
    {"arcctg(x)", 0, -1},
    {"arcctg(2*x)", 1, -0.4},
    {"abs(x)", -2, -1},
    {"abs(x)", 2, 1},
    {"abs(x)", 0, 0},                     // taken as 0 where abs has no derivative
    {"2^x", 3, 5.545177444479562},        // 8 ln 2
    {"x^x", 1, 1},                        // x^x (ln x + 1)
    {"sin(x)^2", 1, 0.9092974268256817},  // sin(2)
    {"x^0", 0, 0},
    {"sqrt(0*x)", 0, 0},  // a constant inside: no pole taken
    {"7", 1, 0},
};

// The rows also cover the chain rule: arcctg(2*x) at 1 gives -2/(1 + 4) = -0.4. With a constant
// inside, as in sqrt(0*x), the derivative is 0 even where the outer function has a pole.
INSTANTIATE_TEST_SUITE_P(Rows, FormulaDerivativeTest, testing::ValuesIn(DerivativeCases));

// Each formula here has a value at its x but no finite derivative in double, so the failure comes
// from the derivative alone. In the last case 26.64^2 is about 709.69, just under the 709.78 at
// which exp leaves double's range, and the factor of 2x = 53.28 pushes the derivative over it.
TEST(FormulaDerivative, FailsWhereItHasAPoleOrIsNoNumber) {
  const auto derivativeFailure = [](const char* text, double x) {
    const TFormula formula = TFormula::Read(text, Dot);
    // Confirms that the value itself can be formed. The check cannot be a fatal ASSERT, since
    // those return without a value and this lambda returns a string.
    EXPECT_NO_THROW((void)formula.Evaluate(x)) << text;
    return ThrownFailure([&] { (void)formula.EvaluateWithDerivative(x); });
  };
  // Built in the form ThrownFailure gives, so one comparison covers both the class and the
  // message.
  const std::string divisionByZero =
      std::string(typeid(rootfinder::TDivisionByZeroError).name()) + ": " + DivisionByZero;
  // The derivative 1/(2 sqrt(x)) divides by zero at 0. The power 0.5 has the same pole, and
  // 1/sqrt(1 - x^2) puts one at each end of the domain of arcsin and arccos.
  EXPECT_EQ(derivativeFailure("sqrt(x)", 0), divisionByZero);
  EXPECT_EQ(derivativeFailure("x^0.5", 0), divisionByZero);
  EXPECT_EQ(derivativeFailure("arcsin(x)", 1), divisionByZero);
  EXPECT_EQ(derivativeFailure("arccos(x)", -1), divisionByZero);
  // (-2)^-2 is 0.25, but the derivative x^x (ln x + 1) needs the logarithm of -2, which is not a
  // real number.
  EXPECT_EQ(derivativeFailure("x^x", -2),
            std::string(typeid(equation::TInvalidOperationError).name()) + ": " + Invalid);
  // exp(x^2)' = 2x exp(x^2): at 26.64 the value fits double and the
  // derivative does not.
  EXPECT_EQ(derivativeFailure("exp(x^2)", 26.64),
            std::string(typeid(rootfinder::TOverflowError).name()) + ": " + Overflow);
}

}  // namespace
