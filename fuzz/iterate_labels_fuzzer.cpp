// Choosing which iterates' names to show, for any labels and tick labels:
// the names chosen lie inside the area and share no pixel with each other
// or a tick label; the current one is there whenever it fits on its own,
// and x0 whenever it fits and does not meet the current one; and every name
// left out meets a chosen one, a tick label or the area's edge.
//
// Input: one byte of the current label (255 for none), one byte of the
// number of tick labels (at most 7), four bytes each of those (left, top
// within the row, width, height), then three bytes each label: its centre
// (two bytes, from -100 to 923 pixels across an area 800 wide), and one of
// its width (its low six bits) and of its row (the high two).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "plot/iterate_labels.h"

namespace {

bool Overlaps(const plot::TPixelRect& a, const plot::TPixelRect& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

bool Within(const plot::TPixelRect& inner, const plot::TPixelRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top &&
         inner.Left + inner.Width <= outer.Left + outer.Width &&
         inner.Top + inner.Height <= outer.Top + outer.Height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const plot::TPixelRect area{0, 90, 800, 40};
  const std::optional<std::size_t> current =
      data[0] == 255 ? std::nullopt : std::optional<std::size_t>(data[0]);
  const std::size_t ticks = std::min<std::size_t>(data[1] % 8, (size - 2) / 4);
  std::vector<plot::TPixelRect> avoid;
  std::size_t at = 2;
  for (std::size_t i = 0; i < ticks; ++i, at += 4) {
    avoid.push_back({data[at] * 4.0 - 100, 88.0 + data[at + 1] % 40, data[at + 2] % 64 * 1.0,
                     data[at + 3] % 24 * 1.0});
  }
  std::vector<plot::TPixelRect> labels;
  for (; at + 3 <= size; at += 3) {
    const double centre = (data[at] | (data[at + 1] << 8U)) % 1024 - 100.0;
    const double width = data[at + 2] % 64;
    const double top = 92.0 + 7 * (data[at + 2] >> 6U);
    labels.push_back({centre - width / 2, top, width, 14});
  }
  const std::vector<std::size_t> chosen = plot::ChooseIterateLabels(labels, current, avoid, area);
  const auto detail = [&] { return std::to_string(chosen.size()) + " chosen"; };
  fuzz::Expect(
      std::adjacent_find(chosen.begin(), chosen.end(), std::greater_equal<>()) == chosen.end(),
      "the chosen ascend, each once", detail);
  const auto has = [&](std::size_t k) {
    return std::binary_search(chosen.begin(), chosen.end(), k);
  };
  // Whether a label fits with nothing else chosen.
  const auto alone = [&](std::size_t k) {
    const plot::TPixelRect& label = labels[k];
    return label.Width > 0 && label.Height > 0 && Within(label, area) &&
           std::none_of(avoid.begin(), avoid.end(),
                        [&](const plot::TPixelRect& tick) { return Overlaps(label, tick); });
  };
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    fuzz::Expect(chosen[i] < labels.size(), "a chosen label is one given", detail);
    fuzz::Expect(alone(chosen[i]), "a chosen label is inside and clear of the ticks", detail);
    for (std::size_t j = 0; j < i; ++j) {
      fuzz::Expect(!Overlaps(labels[chosen[i]], labels[chosen[j]]), "no two chosen overlap",
                   detail);
    }
  }
  const bool hasCurrent = current && *current < labels.size();
  if (hasCurrent) {
    fuzz::Expect(has(*current) == alone(*current), "the current one is there when it fits", detail);
  }
  if (!labels.empty() && alone(0)) {
    const bool behindCurrent =
        hasCurrent && *current != 0 && has(*current) && Overlaps(labels[0], labels[*current]);
    fuzz::Expect(has(0) != behindCurrent, "x0 is there when it fits beside the current one",
                 detail);
  }
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const bool blocked =
        !alone(k) || std::any_of(chosen.begin(), chosen.end(), [&](std::size_t other) {
          return other != k && Overlaps(labels[k], labels[other]);
        });
    fuzz::Expect(has(k) || blocked, "a name left out would not fit", detail);
  }
  return 0;
}
