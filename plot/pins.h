#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "equation/press.h"
#include "plot/palette.h"
#include "rootfinder/number_text.h"

namespace plot {

// PINNED RUNS
// Runs kept on the plot while later presses are shown over them, for
// comparing starts, methods or λ in a lecture: each drawn in a style of its
// own (PinStyles, one to a pin in the order pinned) and named in the
// legends.

inline constexpr std::size_t MaxPins = PinStyles.size();

enum class TPinOutcome {
  Pinned,
  // The press is pinned already: nothing changes.
  AlreadyPinned,
  // MaxPins runs are pinned: the press is not.
  Full,
};

// The pinned presses, in the order pinned, at most MaxPins; a press is the
// same when it is the same object (each press is made once and shared).
class TPins {
 public:
  TPinOutcome Pin(std::shared_ptr<const equation::TPress> press);
  void Clear() { Presses_.clear(); }
  [[nodiscard]] std::span<const std::shared_ptr<const equation::TPress>> Presses() const {
    return Presses_;
  }
  [[nodiscard]] bool Full() const { return Presses_.size() >= MaxPins; }

 private:
  std::vector<std::shared_ptr<const equation::TPress>> Presses_;
};

// The legends' name of pin number (1 for the first pinned): its method, λ
// for relaxation, and x0, "закреплён 1: простая итерация, x₀ = 3",
// "закреплён 2: релаксация, λ = 0,5, x₀ = 5" with the separator ','; the
// formula first when it is not the shown press's, "закреплён 3: φ(x) =
// cos(x), метод Стеффенсена, x₀ = 1" (cut after MaxPinFormula characters).
// The built-in equation's formula reads "10 − 24/x". The pin's run has
// begun.
inline constexpr std::size_t MaxPinFormula = 30;
std::string FormatPinName(std::size_t number, const equation::TPress& pin,
                          const equation::TPress& shown,
                          const rootfinder::TDecimalSeparator& separator);

// What the window says of the pins: "" for none, "Закреплено: 2 из 5".
std::string FormatPinCount(std::size_t count);

// Why a press was not pinned, for an outcome that refused it: "Не
// закреплено: уже 5 из 5 (Shift+P открепляет все)"; "" for Pinned and
// AlreadyPinned.
std::string FormatPinRefusal(TPinOutcome outcome);

}  // namespace plot
