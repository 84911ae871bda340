#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "equation/general_iteration.h"
#include "rootfinder/iteration.h"
#include "rootfinder/number_text.h"

namespace equation {

struct TEquationRun;

// HOW A RUN LEFT [a, b]
// A run whose last iterate lies outside [a, b] ends with «На заданном
// интервале корня нет», though a root may lie inside: the iterates may have
// been driven out. What was computed about that: the step that left and
// where it went, and the slope of the map the steps follow at the last
// iterates before it, where that exceeds 1 in magnitude.

// The last iterates before leaving that are looked at: the x0 of the last
// DepartureWindow steps.
inline constexpr int DepartureWindow = 3;

struct TDeparture {
  // The step whose x1 lies outside [a, b], and that x1.
  std::int32_t Step = 0;
  double X = 0;
  // The start lies outside [a, b] as well (the first step left nothing).
  bool StartedOutside = false;
  TMethod Method = TMethod::Simple;
  double Lambda = 1;
  // Among the x0 of the last DepartureWindow steps, the one where the map's
  // slope is steepest, when it is steeper than 1 in magnitude (and does not
  // round to 1 in the report's seven digits): the slope
  // |phi'(x)| for the simple method, |1 - lambda + lambda phi'(x)| for
  // relaxation, formed from the formula's derivative (none for Steffensen's
  // method and Newton's, whose maps' slopes are not formed). Step is the step it is x0 of.
  struct TSteepPoint {
    std::int32_t Step = 0;
    double X = 0;
    double Slope = 0;
  };
  std::optional<TSteepPoint> Steep;
};

// How the run of the equation on input with these steps left [a, b]; none
// when it has no step or its last x1 lies in [a, b] (it converged, failed
// or reached its step bound). Throws nothing: a point where the slope
// cannot be formed is passed over.
std::optional<TDeparture> FindDeparture(const TEquationRun& equation,
                                        const rootfinder::TIterationInput& input,
                                        const std::vector<rootfinder::TIterationStep>& steps);

// The departure as report lines, numbers written by FormatGeneral:
//   "Итерации вышли за [a, b] на шаге 7: x = 3.328455"
//   "|φ′(x)| = 1.883893 > 1 при x = 2.825839 (x0 итерации 7): простая
//    итерация здесь расходится; релаксация, метод Стеффенсена или метод
//    Ньютона могут сойтись"                                      (only with a steep point)
std::vector<std::string> FormatDeparture(const TDeparture& departure,
                                         const rootfinder::TDecimalSeparator& separator);

}  // namespace equation
