#pragma once

#include <span>
#include <string>
#include <string_view>

#include "equation/formula.h"
#include "rootfinder/number_text.h"

namespace equation {

// The ways of iterating x = phi(x).
enum class TMethod {
  Simple,
  Relaxation,
  Steffensen,
  Newton,
};

// THE METHODS
// Every method, one row each, in the order of the method box of «Своё
// уравнение»: what the window, the companion and the plot show of it. Its
// step is its case of MethodStep (general_iteration.h), which the compiler
// asks for. A new method is one row here and that case.
struct TMethodRow {
  TMethod Method = TMethod::Simple;
  // The companion's option that chooses it; empty for the simple
  // iteration, which needs none.
  std::string_view Option;
  std::string_view BoxEntry;  // its entry in the method box
  bool ReadsLambda = false;   // whether its step reads the relaxation parameter lambda
  // What it does, after its option in the companion's usage (which names
  // lambda LAMBDA and phi FORMULA).
  std::string_view Description;
  // The map g its steps follow, x <- g(x), written in phi and lambda.
  std::string_view Map;
};

// Every row, in the order of the method box.
std::span<const TMethodRow> Methods();

// The row of a method.
const TMethodRow& MethodRow(TMethod method);

// The method's name as a line of a comparison or a legend names it, in
// lower case: "простая итерация", "релаксация, λ = " and the text of λ,
// "метод Стеффенсена", "метод Ньютона".
std::string MethodName(TMethod method, std::string_view lambda);

// phi as a method iterates it: its value at x, and for a method that
// follows the slope, its value and derivative there from one evaluation.
class TPhiMap {
 public:
  [[nodiscard]] virtual double Value(double x) const = 0;
  [[nodiscard]] virtual TDual ValueAndDerivative(double x) const = 0;
  // The separator a method's own failure writes its x with: the one the
  // map's failures are told with, "." by default.
  [[nodiscard]] virtual rootfinder::TDecimalSeparator Separator() const { return {}; }

 protected:
  TPhiMap() = default;
  TPhiMap(const TPhiMap&) = default;
  TPhiMap& operator=(const TPhiMap&) = default;
  ~TPhiMap() = default;
};

}  // namespace equation
