#pragma once

#include <cstdint>
#include <string_view>

namespace rootfinder {

// RUSSIAN PLURAL
// A noun after a number takes one of three forms in Russian, chosen by the
// number's last two digits: "1 итерацию, 21 итерацию" (ending in 1, not in
// 11), "2 итерации, 34 итерации" (ending in 2 to 4, not in 12 to 14),
// "5 итераций, 11 итераций, 100 итераций" (the rest, 0 included).

enum class TPluralForm { One, Few, Many };

TPluralForm RussianPluralForm(std::uint64_t count);

// The form of the three given that count takes.
std::string_view RussianPlural(std::uint64_t count, std::string_view one, std::string_view few,
                               std::string_view many);

}  // namespace rootfinder
