#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/geometry.h"
#include "plot/legend.h"

namespace plot {

// THE NAMES OF THE ITERATES
// Under the cobweb's x axis the iterates are named as on a blackboard, x₀,
// x₁, x₂, … at their x positions, as many as fit: pixels, y growing
// downwards.

// The name of iterate k, its number in subscript digits: "x₀", "x₁₂".
std::string IterateName(std::int64_t k);

// An iterate that may be named: its number and where it lies on the x axis.
struct TIterateAt {
  std::int64_t Index = 0;
  double X = 0;
};

// The iterates x0 = start, x1, ..., xn (the X1 of the steps) that lie within
// the view, thinned to the first of each of the given number of even pixel
// columns across it (at most MaxGridPixels): one iterate in a pixel's column
// leaves no room for the name of another there. The iterate current (the
// step the control stands at), when it lies in the view, is kept as well.
// Sorted by number. No columns, an empty or not finite view give nothing.
std::vector<TIterateAt> FirstIteratesInColumns(std::span<const rootfinder::TIterationStep> steps,
                                               double start, TRange view, double columns,
                                               std::optional<std::int64_t> current = {});

// Which of the labels to show, given the rectangle each would take, in the
// order they are preferred (x0 first): the label current first, then each
// other in that order, every one kept that lies wholly inside area, meets
// none of the rectangles to avoid (the axes' tick labels) and none of the
// labels kept before it. So no two kept labels share a pixel (touching
// edges do not count), the current one is kept when it fits on its own,
// and the first one too unless it meets the current one. A label of no
// width or height, or not finite, is never kept. The numbers of the kept
// labels, ascending.
std::vector<std::size_t> ChooseIterateLabels(std::span<const TPixelRect> labels,
                                             std::optional<std::size_t> current,
                                             std::span<const TPixelRect> avoid, TPixelRect area);

}  // namespace plot
