#pragma once

namespace rootfinder {

// START-UP

// Puts the floating-point environment the root finder relies on in place for
// the whole process: rounding to nearest and, on x86, the x87 precision
// control at 64 bits (a Windows process may start at 53 bits). Exceptions
// stay masked; the root finder tests for its conditions itself. The window
// program and the companion call it once at start-up. Throws nothing.
void EnsureFloatingPointEnvironment();

}  // namespace rootfinder
