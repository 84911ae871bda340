// Breaking any text into lines of any width: the lines, joined by the
// spaces broken at, are the text again; a line wider than the width is a
// single word; nothing loops. Counting a legend's columns for any widths:
// the count lies within 1 and the most, and a count above 1 fits.
//
// Input: two bytes of width (in pixels, a byte's character ten pixels
// wide), one byte of the most columns, then the text, whose bytes are also
// the entries' widths.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "plot/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  const double width = static_cast<double>(data[0] | (data[1] << 8U));
  const int most = data[2] % 8;
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  const plot::TMeasure measure = [](std::string_view line) {
    return 10.0 * static_cast<double>(line.size());
  };
  const std::vector<std::string> lines = plot::WrapParagraph(text, width, measure);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    fuzz::Check(measure(lines[i]) <= width || lines[i].find(' ') == std::string::npos,
                "a line too wide is one word", lines[i]);
    joined += (i == 0 ? "" : " ") + lines[i];
  }
  fuzz::Check(joined == text, "the lines are the text", joined);

  plot::TLegendEntries legend{{}, 10, 12};
  for (const char c : text) {
    legend.Widths.push_back(static_cast<unsigned char>(c));
  }
  const std::vector<plot::TLegendEntries> legends = {legend, legend};
  const std::vector<int> columns = plot::LegendColumns(legends, 5, width, most);
  fuzz::Check(columns.size() == 2, "one count a legend");
  double taken = 5;
  bool spread = false;
  for (const int count : columns) {
    fuzz::Check(count >= 1 && count <= std::max(most, 1), "the count lies within the most");
    taken += plot::LegendWidth(legend, count);
    spread = spread || count > 1;
  }
  fuzz::Check(!spread || taken <= width, "more than one column fits");
  return 0;
}
