#pragma once

#include <string>

#include "rootfinder/number_text.h"

namespace plot {

// THE START VALUE A DRAG PUTS IN THE FIELD
// Where the start marker of the cobweb diagram is dragged to, as the text
// the start value's field gets: x rounded to the fewest significant digits
// that still tell one pixel of the view from the next, so that a drag to
// 3.2517345098 in a view 4 wide over 400 pixels gives "3.25". The last digit
// kept stands for the largest power of ten not above one pixel's width, so
// the text reads back within half a pixel of x; never more than 17
// significant digits (a double's), never fewer than one. The text has no
// padding and no "+", fixed notation from 0.0001 to below 1E15 in
// magnitude and otherwise "E" with a bare exponent ("1.5E20", "2E-7"),
// trailing zeros of the fraction dropped, -0 written "0", and the
// separator given between the integer and the fraction digits. x must be
// finite; a pixel width that is not positive and finite keeps 17 digits.
std::string FormatDraggedStart(double x, double pixelWidth,
                               const rootfinder::TDecimalSeparator& separator);

// One pixel's width of a view of the given width over the given pixels
// (at least one pixel).
[[nodiscard]] double PixelWidth(double viewWidth, double pixels);

}  // namespace plot
