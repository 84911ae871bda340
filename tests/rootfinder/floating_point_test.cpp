// The start-up set-up of the floating-point environment: from any x87
// precision and rounding a process may start with, it leaves 64-bit
// precision and rounding to nearest, with every exception still masked.

#include "rootfinder/floating_point.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>

#include "exact_double.h"
#include "rootfinder/iteration.h"

namespace {

std::uint16_t ControlWord() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

void SetControlWord(std::uint16_t control) { asm volatile("fldcw %0" : : "m"(control)); }

constexpr std::uint16_t ExceptionMasks = 0x003F;
constexpr std::uint16_t PrecisionAndRounding = 0x0F00;
constexpr std::uint16_t ExtendedToNearest = 0x0300;

struct TStartCase {
  const char* Name;
  std::uint16_t ControlWord;  // every exception masked in all rows
  int SseRounding;
};

class EnsureFloatingPointEnvironmentTest : public testing::TestWithParam<TStartCase> {
 protected:
  void SetUp() override {
    SavedControl_ = ControlWord();
    SavedRounding_ = std::fegetround();
  }
  void TearDown() override {
    SetControlWord(SavedControl_);
    std::fesetround(SavedRounding_);
  }

 private:
  std::uint16_t SavedControl_ = 0;
  int SavedRounding_ = FE_TONEAREST;
};

TEST_P(EnsureFloatingPointEnvironmentTest, LeavesExtendedPrecisionRoundingToNearest) {
  SetControlWord(GetParam().ControlWord);
  std::fesetround(GetParam().SseRounding);
  ASSERT_EQ(ControlWord(), GetParam().ControlWord);

  rootfinder::EnsureFloatingPointEnvironment();

  EXPECT_EQ(ControlWord() & PrecisionAndRounding, ExtendedToNearest) << std::hex << ControlWord();
  EXPECT_EQ(ControlWord() & ExceptionMasks, ExceptionMasks);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // The value 10 - 24/x takes through a 64-bit significand; 53 bits give
  // 2.2844332327432806.
  EXPECT_EQ(Exact(rootfinder::Phi(3.1105945582443884)), Exact(2.2844332327432801));
}

const TStartCase StartCases[] = {
    {"DoublePrecision", 0x027F, FE_TONEAREST}, {"SinglePrecision", 0x007F, FE_TONEAREST},
    {"RoundUpward", 0x0B7F, FE_UPWARD},        {"RoundTowardZero", 0x0F7F, FE_TOWARDZERO},
    {"AlreadyRight", 0x037F, FE_TONEAREST},
};

INSTANTIATE_TEST_SUITE_P(Rows, EnsureFloatingPointEnvironmentTest, testing::ValuesIn(StartCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
