#include "rootfinder/floating_point.h"

#include <cfenv>
#include <cstdint>

namespace rootfinder {

void EnsureFloatingPointEnvironment() {
  std::fesetround(FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
  // x87 control word: bits 0-5 exception masks (all set), 8-9 precision
  // control (11 = 64-bit significand), 10-11 rounding control (00 = nearest).
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<std::uint16_t>((control & ~0x0F00U) | 0x0300U | 0x003FU);
  asm volatile("fldcw %0" : : "m"(control));
#endif
}

}  // namespace rootfinder
