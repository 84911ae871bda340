#pragma once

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

}  // namespace plot
