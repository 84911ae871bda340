// The x87 precision control: the solver needs it at 64 bits, as Linux and
// MinGW-w64's start-up leave it, but a Windows process can start at 53 bits
// (control word 0x027F). The rows here are whole runs near the root 6 whose
// every number is a literal, worked out with exact rational arithmetic
// rounded to a 64-bit significand and then to double; with 53 bits the
// stored iterates, and the root, come out different in their last digits.
//
// ROOTFINDER_TEST_X87_PRECISION=53 runs every test of this program with the
// precision control at 53 bits, to show which rows then fail (CTest runs the
// precision rows that way and expects each of them to fail).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exact_double.h"
#include "rootfinder/iteration.h"
#include "run_steps.h"

namespace {

using rootfinder::TIterationInput;
using rootfinder::TIterationStep;

std::uint16_t ControlWord() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

void SetControlWord(std::uint16_t control) { asm volatile("fldcw %0" : : "m"(control)); }

// Sets the precision control to 53 bits for the whole test program when
// asked to, and puts the start-up control word back at the end.
class TPrecisionControlEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    StartUp_ = ControlWord();
    const char* precision = std::getenv("ROOTFINDER_TEST_X87_PRECISION");
    if (precision != nullptr && std::string_view(precision) == "53") {
      SetControlWord(static_cast<std::uint16_t>((StartUp_ & ~0x0300U) | 0x0200U));
    }
  }
  void TearDown() override { SetControlWord(StartUp_); }

 private:
  std::uint16_t StartUp_ = 0;
};

[[maybe_unused]] testing::Environment* const PrecisionControl =
    testing::AddGlobalTestEnvironment(new TPrecisionControlEnvironment);

struct TPrecisionRunCase {
  const char* Name;
  TIterationInput Input;
  std::vector<TIterationStep> Steps;  // every step, the last one's X1 is the root
};

class X87PrecisionRunTest : public testing::TestWithParam<TPrecisionRunCase> {};

TEST_P(X87PrecisionRunTest, StoresTheseIteratesExactly) {
  const TPrecisionRunCase& row = GetParam();
  std::vector<TIterationStep> steps;
  const auto outcome = rootfinder::RunSimpleIteration(
      row.Input, [&](const TIterationStep& step) { steps.push_back(step); });
  EXPECT_TRUE(outcome.RootFound);
  EXPECT_EQ(Exact(outcome.LastX), Exact(row.Steps.back().X1));
  ASSERT_EQ(steps.size(), row.Steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ExpectSameStep(steps[i], row.Steps[i]);
  }
}

// The comment before each step is what 53 bits give where they part.
const TPrecisionRunCase PrecisionRunCases[] = {
    {"FromAboveSix",
     {0, 10, 0.01, 6.075},
     {
         {1, 6.0750000000000002, 6.0493827160493829, 0.025617283950617242},
         {2, 6.0493827160493829, 6.0326530612244902, 0.016729654824892748},
         // X1 6.0216508795669821, deviation 0.011002181657508103
         {3, 6.0326530612244902, 6.021650879566983, 0.011002181657507215},
         // X1 6.01438202247191
         {4, 6.021650879566983, 6.0143820224719109, 0.0072688570950720788},
     }},
    {"FromBelowSix",
     {0, 10, 0.01, 5.4872},
     {
         {1, 5.4871999999999996, 5.6261845750109343, 0.13898457501093464},
         // X1 5.7342316662347761, deviation 0.10804709122384182
         {2, 5.6261845750109343, 5.7342316662347752, 0.10804709122384093},
         {3, 5.7342316662347752, 5.8146092803817711, 0.080377614146995846},
         {4, 5.8146092803817711, 5.8724655703049704, 0.057856289923199355},
         {5, 5.8724655703049704, 5.9131305730663266, 0.040665002761356206},
         {6, 5.9131305730663266, 5.9412362532095235, 0.028105680143196921},
         {7, 5.9412362532095235, 5.9604366873923036, 0.019200434182780057},
         {8, 5.9604366873923036, 5.9734493865582818, 0.013012699165978248},
         // X1 5.9822209167778588
         {9, 5.9734493865582818, 5.9822209167778579, 0.0087715302195761069},
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, X87PrecisionRunTest, testing::ValuesIn(PrecisionRunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
