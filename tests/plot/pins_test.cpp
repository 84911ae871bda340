// The runs pinned on the plot: which presses a pin takes, and the names the
// legends give them.

#include "plot/pins.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "equation/equation_command.h"
#include "equation/formula.h"
#include "equation/press.h"

namespace {

using equation::TMethod;

// A press of the built-in equation (no formula) or of an own one, begun at
// x0.
std::shared_ptr<const equation::TPress> PressOf(std::optional<const char*> formula, TMethod method,
                                                double x0, double lambda = 1) {
  // Every call makes a new object, so two calls with equal arguments give equal but distinct
  // presses, which the pinning test relies on. It is filled while mutable and handed out as const.
  auto press = std::make_shared<equation::TPress>();
  press->Run.Begun = true;
  press->Run.Input = {0, 10, 0.01, x0};
  // Without a formula Equation stays null, which means the built-in equation.
  if (formula) {
    press->Equation = std::make_shared<const equation::TEquationRun>(
        equation::TEquationRun{equation::TFormula::Read(*formula, {}), method, {10000, lambda}});
  }
  return press;
}

TEST(Pins, TakeEachPressOnceAndNoMoreThanFive) {
  plot::TPins pins;
  const auto first = PressOf(std::nullopt, TMethod::Simple, 5);
  EXPECT_EQ(pins.Pin(first), plot::TPinOutcome::Pinned);
  // The same press again, and an equal press that is another one.
  EXPECT_EQ(pins.Pin(first), plot::TPinOutcome::AlreadyPinned);
  EXPECT_EQ(pins.Presses().size(), 1U);
  for (int i = 2; i <= 5; ++i) {
    // Checked with one to four presses held, before each further pin.
    EXPECT_FALSE(pins.Full());
    // Pins are told apart by object, not by value: these presses equal the first one and still
    // take places of their own.
    EXPECT_EQ(pins.Pin(PressOf(std::nullopt, TMethod::Simple, 5)), plot::TPinOutcome::Pinned) << i;
  }
  EXPECT_TRUE(pins.Full());
  const auto sixth = PressOf(std::nullopt, TMethod::Simple, 7);
  EXPECT_EQ(pins.Pin(sixth), plot::TPinOutcome::Full);
  // A press already held is reported as such even when there is no room, so that check has to come
  // before the one for fullness.
  EXPECT_EQ(pins.Pin(first), plot::TPinOutcome::AlreadyPinned) << "a pinned press when full";
  // Also shows that the refused press was not added, and guards the call of front() below.
  ASSERT_EQ(pins.Presses().size(), 5U);
  EXPECT_EQ(pins.Presses().front(), first) << "kept in the order pinned";
  pins.Clear();
  EXPECT_TRUE(pins.Presses().empty());
  // The press refused earlier is accepted once there is room, so a refusal leaves no trace.
  EXPECT_EQ(pins.Pin(sixth), plot::TPinOutcome::Pinned);
}

struct TNameCase {
  const char* Name;
  std::shared_ptr<const equation::TPress> Pin;
  std::shared_ptr<const equation::TPress> Shown;
  // Used for the numbers in the name, such as λ and x₀; a formula is read with the default
  // separator in PressOf.
  char32_t Separator;
  const char* Expected;
};

// The formula appears only when the pin's equation differs from the shown one, and λ only for
// relaxation. In the long row the first 30 of 37 characters are kept, up to the second 0.000001,
// and an ellipsis follows.
const TNameCase NameCases[] = {
    {"BuiltInUnderBuiltIn", PressOf(std::nullopt, TMethod::Simple, 3),
     PressOf(std::nullopt, TMethod::Simple, 5), U'.', "закреплён 1: простая итерация, x₀ = 3"},
    {"RelaxationWithAComma", PressOf("cos(x)", TMethod::Relaxation, 0.5, 0.5),
     PressOf("cos(x)", TMethod::Simple, 1), U',', "закреплён 1: релаксация, λ = 0,5, x₀ = 0,5"},
    {"OtherFormula", PressOf("cos(x)", TMethod::Steffensen, 1),
     PressOf(std::nullopt, TMethod::Simple, 5), U'.',
     "закреплён 1: φ(x) = cos(x), метод Стеффенсена, x₀ = 1"},
    {"BuiltInUnderAnOwnFormula", PressOf(std::nullopt, TMethod::Simple, 5),
     PressOf("sin(x)", TMethod::Newton, 5), U'.',
     "закреплён 1: φ(x) = 10 − 24/x, простая итерация, x₀ = 5"},
    // The built-in formula typed as the user's is the same equation.
    {"BuiltInTypedByHand", PressOf("10-24/x", TMethod::Newton, 5.5),
     PressOf(std::nullopt, TMethod::Simple, 5), U'.', "закреплён 1: метод Ньютона, x₀ = 5.5"},
    {"LongFormulaIsCut", PressOf("x + 0.000001*sin(x) + 0.000001*cos(x)", TMethod::Simple, 1E-7),
     PressOf(std::nullopt, TMethod::Simple, 5), U'.',
     "закреплён 1: φ(x) = x + 0.000001*sin(x) + 0.000001…, простая итерация, x₀ = 1E-7"},
};

class PinNameTest : public testing::TestWithParam<TNameCase> {};

TEST_P(PinNameTest, NamesMethodLambdaStartAndAnotherFormula) {
  const TNameCase& row = GetParam();
  EXPECT_EQ(
      plot::FormatPinName(1, *row.Pin, *row.Shown, rootfinder::TDecimalSeparator(row.Separator)),
      row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PinNameTest, testing::ValuesIn(NameCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PinName, CountsFromOne) {
  const auto pin = PressOf(std::nullopt, TMethod::Simple, 3);
  // The caller passes the number as it is to be shown, so 4 is printed as 4. With one press as
  // both pin and shown run, no formula is named.
  EXPECT_EQ(plot::FormatPinName(4, *pin, *pin, {}), "закреплён 4: простая итерация, x₀ = 3");
}

TEST(PinNotes, SayHowManyAndWhyNot) {
  EXPECT_EQ(plot::FormatPinCount(0), "");
  EXPECT_EQ(plot::FormatPinCount(2), "Закреплено: 2 из 5");
  // Only a refusal for lack of room has a text; the other two outcomes give an empty string.
  EXPECT_EQ(plot::FormatPinRefusal(plot::TPinOutcome::Pinned), "");
  EXPECT_EQ(plot::FormatPinRefusal(plot::TPinOutcome::AlreadyPinned), "");
  EXPECT_EQ(plot::FormatPinRefusal(plot::TPinOutcome::Full),
            "Не закреплено: уже 5 из 5 (Shift+P открепляет все)");
}

}  // namespace
