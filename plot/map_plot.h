#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "equation/equation_command.h"
#include "equation/formula.h"
#include "equation/press.h"
#include "plot/geometry.h"
#include "rootfinder/iteration.h"
#include "rootfinder/number_text.h"

namespace plot {

// THE USER'S EQUATION
// What the plots draw differently for an equation the user wrote: the curve
// of the map its steps follow, sampled point by point, the rate from the
// formula's own derivative, and the texts that name the formula and the map
// the steps follow.

// A map of the plane's x to its y; it throws rootfinder::TComputeError where
// it is not defined.
using TMap = std::function<double(double)>;

// The curve y = map(x) within the box as polylines. The map is sampled at
// samples + 1 points evenly spaced across the box's x range, both ends
// included. The line breaks at every point where the map throws a
// TComputeError or gives a value that is not finite. Between neighbours
// whose values differ by more than half the box's height (and do not both
// lie beyond the same edge) the step is halved again and again: a
// continuous piece, however steep, closes the gap and is drawn through the
// added points; a pole or a jump, where the values stay apart (opposite
// signs through infinity, or leaving the box far on one side), breaks the
// line after 30 halvings. The added points are bounded per sample. What
// leaves the box is cut at its edge, the crossing placed on the segment, so
// every point lies inside the box; a piece of a single point is dropped.
// Each polyline runs left to right, and every point not on an edge is
// (x, map(x)).
std::vector<std::vector<TPoint>> MapBranches(const TMap& map, const TBox& box, int samples);

// Whether a press is drawn as the built-in equation x = 10 - 24/x, with its
// own curve and its fixed points 4 and 6: no equation of the user's, or the
// built-in formula iterated by the simple method.
bool DrawsBuiltInEquation(const equation::TPress& press);

// The rate as EstimateRate gives it, with |phi'(x)| at the last iterate
// from the formula's derivative instead of 24/x^2; absent where the formula
// or its derivative cannot be formed there.
TRateEstimate EstimateFormulaRate(std::span<const rootfinder::TIterationStep> steps,
                                  const equation::TFormula& phi);
// |phi'(x)| from the formula's derivative; absent where the formula or its
// derivative cannot be formed.
std::optional<double> FormulaSlope(const equation::TFormula& phi, double x);

// "Отношение двух последних погрешностей: 0.4. |φ′(x)| при x=0.7390851:
// 0.6736120." An absent value reads "не определено".
std::string FormatFormulaRateText(const TRateEstimate& estimate,
                                  const rootfinder::TDecimalSeparator& separator);

// The cobweb panel's title: "Итерации x ← φ(x) = 10 − 24/x" without an
// equation, "Итерации x ← φ(x) = cos(x)" for the simple method, and
// "Итерации x ← g(x), φ(x) = cos(x)" for the others. A formula longer than
// MaxTitleFormula characters is cut there and ends in "…"; tabs read as
// spaces.
inline constexpr std::size_t MaxTitleFormula = 60;
std::string FormatCobwebTitle(const equation::TEquationRun* equation);

// A formula's text on one line for a title or a legend: tabs and line
// breaks as spaces, cut after maxCharacters characters (UTF-8 sequences
// kept whole) with "…" in place of the rest.
std::string ShortFormulaText(std::string_view text, std::size_t maxCharacters);

// The legend's name of the curve: "y = φ(x)" for the simple method (or
// without an equation), "y = g(x)" for the map the other methods follow.
std::string MapCurveName(const equation::TEquationRun* equation);

}  // namespace plot
