#include "plot/iterate_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/reduce.h"

// The iterates' names under the cobweb's x axis: which iterates are worth a
// name in a view, and which of their labels fit beside each other and the
// axes' texts.

namespace plot {

namespace {

bool Drawable(const TPixelRect& rect) {
  return std::isfinite(rect.Left) && std::isfinite(rect.Top) && std::isfinite(rect.Width) &&
         std::isfinite(rect.Height) && rect.Width > 0 && rect.Height > 0;
}

}  // namespace

std::string IterateName(std::int64_t k) {
  // U+2080 SUBSCRIPT ZERO and the nine after it, in UTF-8.
  static constexpr const char* Subscripts[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
  std::string digits = std::to_string(k < 0 ? 0 : k);
  std::string name = "x";
  for (const char digit : digits) {
    name += Subscripts[digit - '0'];
  }
  return name;
}

std::vector<TIterateAt> FirstIteratesInColumns(std::span<const rootfinder::TIterationStep> steps,
                                               double start, TRange view, double columns,
                                               std::optional<std::int64_t> current) {
  std::vector<TIterateAt> kept;
  const double width = view.Upper - view.Lower;
  if (!(columns >= 1) || !std::isfinite(view.Lower) || !std::isfinite(view.Upper) || !(width > 0) ||
      !std::isfinite(width)) {
    return kept;
  }
  const auto count = static_cast<std::size_t>(std::min(columns, MaxGridPixels));
  // The first iterate of each column, by number; -1 for none.
  std::vector<std::int64_t> first(count, -1);
  const auto place = [&](std::int64_t index, double x) {
    if (!(x >= view.Lower && x <= view.Upper)) {
      return;
    }
    const auto column = std::min(
        static_cast<std::size_t>((x - view.Lower) / width * static_cast<double>(count)), count - 1);
    if (first[column] < 0) {
      first[column] = index;
      kept.push_back({index, x});
    } else if (current && index == *current) {
      kept.push_back({index, x});
    }
  };
  place(0, start);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    place(static_cast<std::int64_t>(i) + 1, steps[i].X1);
  }
  // Pushed in the order of their numbers already.
  return kept;
}

std::vector<std::size_t> ChooseIterateLabels(std::span<const TPixelRect> labels,
                                             std::optional<std::size_t> current,
                                             std::span<const TPixelRect> avoid, TPixelRect area) {
  std::vector<std::size_t> chosen;
  const auto fits = [&](std::size_t i) {
    const TPixelRect& label = labels[i];
    if (!Drawable(label) || !Inside(label, area)) {
      return false;
    }
    const auto meets = [&label](const TPixelRect& other) { return Overlap(label, other); };
    if (std::any_of(avoid.begin(), avoid.end(), meets)) {
      return false;
    }
    return std::none_of(chosen.begin(), chosen.end(),
                        [&](std::size_t other) { return meets(labels[other]); });
  };
  const bool hasCurrent = current && *current < labels.size();
  if (hasCurrent && fits(*current)) {
    chosen.push_back(*current);
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if ((!hasCurrent || i != *current) && fits(i)) {
      chosen.push_back(i);
    }
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

}  // namespace plot
