#pragma once

#include <cstdint>
#include <string_view>

namespace sheet {

// HOW MANY DIGITS AN .XLSX CELL HOLDS
// The xlsx library writes a cell's double as text, by one of two ways it can
// be built with: the shortest digits that read back to the same double, or
// printf's "%.16G", 16 significant digits rounded to nearest, which read
// back to a double within half a unit of the 16th digit (up to 4 units in
// the last place of the double, where a power of ten lies just below a power
// of two: 1000 <= x < 1024).
enum class TXlsxDigits : std::uint8_t {
  Every,    // the shortest round-trip digits: read back exactly
  Sixteen,  // "%.16G"
};

// The way of the library this program runs with: on ELF systems asked of the
// library loaded (whether it has the shortest-digits formatter), elsewhere
// found when the program was built against the static library.
TXlsxDigits LibraryDigits();

// The first line of the sheet «Итерации», which says what its numbers are
// and how many of their digits the file holds.
std::string_view XlsxDigitsNote(TXlsxDigits digits);

}  // namespace sheet
