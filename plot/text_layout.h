#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/legend.h"

namespace plot {

// TEXT LAYOUT
// How the plot's texts are made to fit the room a picture gives them, and
// whether they do: pixels, y growing downwards, texts in UTF-8. The widths
// come from the drawing toolkit through a measuring function.

// The width in pixels a line of text takes as it is drawn.
using TMeasure = std::function<double(std::string_view line)>;

// The lines a paragraph (a text without line breaks) is broken into so that
// each is at most width wide: greedily, at spaces only, the space broken at
// belonging to no line. A line breaks after a punctuation mark (";", ":",
// ",", ".") where such a break gives it a fitting length, so that "a = 0;
// b = 10" keeps "a = 0" together; else at the last space that fits. A word
// wider than width stands on a line of its own, too wide. A paragraph that
// fits is one line; an empty one is one empty line.
std::vector<std::string> WrapParagraph(std::string_view paragraph, double width,
                                       const TMeasure& measure);

// A legend to be laid out in columns: the widths of its entries, which fill
// its rows left to right, each column as wide as its widest entry, the
// columns Spacing apart, the whole framed by Frame pixels in all.
struct TLegendEntries {
  std::vector<double> Widths;
  double Spacing = 0;
  double Frame = 0;
};

// The width a legend takes in the given number of columns.
double LegendWidth(const TLegendEntries& legend, int columns);

// How many columns, from 1 to most, each of the legends standing side by
// side, gap pixels apart, gets within available pixels: the fewest rows
// the tallest of them can have, and of those the narrowest whole. All 1
// when even that is too wide.
std::vector<int> LegendColumns(std::span<const TLegendEntries> legends, double gap,
                               double available, int most);

// One drawn text: the rectangle its glyphs cover, and the area it belongs to
// (its layout element, or its panel), which it must not leave.
struct TTextBox {
  TPixelRect Text;
  TPixelRect Area;
};

// What is wrong with a layout's texts: the first box that leaves the
// picture or its area, or the first two that overlap (Other).
struct TTextFault {
  enum class TKind { OutsidePicture, OutsideArea, Overlap } Kind = TKind::OutsidePicture;
  std::size_t Index = 0;
  std::size_t Other = 0;
};

// Whether every box lies wholly inside the picture and inside its area, and
// no two boxes share a pixel (touching edges do not count: a rectangle is
// its interior and its top and left edges); a box of no width or height
// draws nothing and is ignored. Nothing when all is well.
std::optional<TTextFault> FindTextFault(std::span<const TTextBox> boxes, TPixelRect picture);

}  // namespace plot
