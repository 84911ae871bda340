#pragma once

#include <array>
#include <cstdint>

namespace plot {

// PALETTE
// The plots' colours, Okabe and Ito's, chosen to stay apart under every
// common colour-vision deficiency; what shares a colour differs in shape
// (the path is a line, the zero markers triangles).

struct TColour {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::uint8_t Alpha = 255;
};

inline constexpr TColour CurveColour{0, 114, 178};          // blue
inline constexpr TColour PathColour{213, 94, 0};            // vermilion
inline constexpr TColour StartColour{0, 158, 115};          // bluish green
inline constexpr TColour IntervalColour{86, 180, 233, 70};  // sky blue, translucent
inline constexpr TColour DiagonalColour{60, 60, 60};
inline constexpr TColour DeviationColour{0, 114, 178};  // blue
inline constexpr TColour ZeroColour{213, 94, 0};        // vermilion
inline constexpr TColour ToleranceColour{0, 0, 0};

// A pinned run's path and deviations: a colour none of the colours above
// has, nor any other pin's, under each deficiency, and a dash pattern of
// its own (in pen widths, dash and gap alternating), so that a pin is told
// from the current run's solid path and from the other pins by its line as
// well. The colours go one to a pin, in the order pinned.
struct TPinStyle {
  TColour Colour;
  std::array<double, 4> Dashes{};
};

inline constexpr std::array<TPinStyle, 5> PinStyles{{
    {{255, 176, 0}, {5, 2.5, 5, 2.5}},     // amber, dashes
    {{40, 0, 200}, {1.5, 1.5, 1.5, 1.5}},  // indigo, dots
    {{72, 0, 80}, {6, 2, 1.5, 2}},         // plum, dash and dot
    {{160, 96, 255}, {10, 3, 10, 3}},      // violet, long dashes
    {{136, 8, 0}, {3, 1.5, 10, 1.5}},      // maroon, short and long
}};

}  // namespace plot
