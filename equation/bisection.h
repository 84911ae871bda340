#pragma once

#include <cstdint>

#include "equation/methods.h"
#include "rootfinder/iteration.h"

namespace equation {

// BISECTION
// The root of f(x) = x - phi(x) in [a, b] by halving a bracket on whose
// ends f has opposite signs. Not one of the methods of the method box: its
// steps are not x <- g(x) for a map g, so neither the cobweb nor the
// analysis speaks of them; the comparison of the methods runs it beside
// them, its steps recorded as theirs are.

// From the bracket [a, b] = [input.IntervalStart, input.IntervalEnd] (the
// start value is not read): f(a) and f(b) must have opposite signs, or one
// of them be 0, which ends the run there with no step. Each step takes the
// midpoint c of the bracket, hands {number, X0 = the previous midpoint (a
// for the first step), X1 = c, Deviation = |X1 - X0|} to onStep, and keeps
// the half whose ends' f have opposite signs. The run ends, the root found
// at c, once f(c) = 0, once half the bracket halved is within the tolerance
// (|c - x*| <= (b - a) / 2 <= eps), or once no double lies strictly between
// the bracket's ends (the bracket cannot be halved further).
//
// Throws TMethodNotApplicableError for a > b (or an end that is not
// finite) and for f(a), f(b) of the same sign, before any step; whatever
// phi throws, phi evaluated at a, b and each midpoint; and
// TStepLimitError(maxSteps) after maxSteps steps without an end (maxSteps
// from 1 to MaxMethodStepLimit, else TMethodOptionsError).
rootfinder::TIterationOutcome RunBisection(const rootfinder::TIterationInput& input,
                                           const TPhiMap& phi, std::int32_t maxSteps,
                                           const rootfinder::TStepCallback& onStep);

}  // namespace equation
