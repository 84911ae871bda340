#pragma once

namespace cli {

// Puts the floating-point environment the root finder relies on in place for
// the companion's process: rounding to nearest and, on x86, the x87
// precision control at 64 bits (a Windows process may start at 53 bits).
// Exceptions stay masked; the root finder tests for its conditions itself.
void SetFloatingPointEnvironment();

}  // namespace cli
