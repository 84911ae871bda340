#pragma once

namespace app {

// Puts the floating-point environment the root finder relies on in place:
// rounding to nearest and, on x86, the x87 precision control at 64 bits.
// Exceptions stay masked; the root finder tests for its conditions itself.
void EnsureFloatingPointEnvironment();

}  // namespace app
