#pragma once

#include <cmath>

// What a saved picture of the plots may be: the plot window's save and the
// companion's --plot both keep to these.
namespace plot {

// Each side of a picture, in pixels for PNG, points for PDF and user units
// for SVG.
inline constexpr int MinPictureSide = 16;
inline constexpr int MaxPictureSide = 8192;
// How many times as large every line, marker and text is drawn.
inline constexpr double MinPictureScale = 0.25;
inline constexpr double MaxPictureScale = 8;
// The least layout, the picture's size divided by its scale, in which both
// plots and their texts still fit.
inline constexpr int MinLayoutWidth = 320;
inline constexpr int MinLayoutHeight = 200;

// The side of the layout a picture's side is drawn from at a scale: the
// side divided by the scale, rounded.
inline long LayoutSide(int side, double scale) { return std::lround(side / scale); }

}  // namespace plot
