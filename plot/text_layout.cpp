/*
 * Fits texts to the room they have, with widths that come from the caller. WrapParagraph cuts a
 * paragraph line by line at the places LineEnd picks. LegendColumns tries column counts for
 * several legends side by side, with LegendWidth giving the width of each. FindTextFault works
 * apart from these, on boxes already placed.
 */
#include "plot/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Lines broken to a width, legend columns counted to a width, and texts
// checked against their areas and each other.

namespace plot {

namespace {

// A break after punctuation reads better than one in mid-phrase. A space at index 0 has no
// character before it to look at.
bool IsStrongBreak(std::string_view text, std::size_t space) {
  if (space == 0) {
    return false;
  }
  const char before = text[space - 1];
  return before == ';' || before == ':' || before == ',' || before == '.';
}

// Where the line that begins at start ends: the space to break at, or the
// end of the text when the rest fits or has no space left.
std::size_t LineEnd(std::string_view text, std::size_t start, double width,
                    const TMeasure& measure) {
  if (measure(text.substr(start)) <= width) {
    return text.size();
  }
  std::size_t strong = std::string_view::npos;
  std::size_t weak = std::string_view::npos;
  double strongWidth = 0;
  // Only spaces are tried as ends: the whole rest has already proved too wide.
  for (std::size_t space = text.find(' ', start); space != std::string_view::npos;
       space = text.find(' ', space + 1)) {
    const double length = measure(text.substr(start, space - start));
    if (length > width) {
      if (weak == std::string_view::npos) {
        // The first word is too wide for any line: it stands alone.
        return space;
      }
      break;
    }
    weak = space;
    if (IsStrongBreak(text, space)) {
      strong = space;
      strongWidth = length;
    }
  }
  if (weak == std::string_view::npos) {
    return text.size();
  }
  // The last break after punctuation wins only if it fills at least half the width. At width 100,
  // one at 60 beats a plain space at 90, but one at 40 loses to it.
  return strong != std::string_view::npos && strongWidth >= width / 2 ? strong : weak;
}

bool Draws(const TPixelRect& rect) { return rect.Width > 0 && rect.Height > 0; }

}  // namespace

std::vector<std::string> WrapParagraph(std::string_view paragraph, double width,
                                       const TMeasure& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  do {
    const std::size_t end = LineEnd(paragraph, start, width, measure);
    lines.emplace_back(paragraph.substr(start, end - start));
    // Skips the space broken at. After the last line, start passes the text's size and the loop
    // ends; an empty paragraph still gives one empty line.
    start = end + 1;
  } while (start <= paragraph.size());
  return lines;
}

double LegendWidth(const TLegendEntries& legend, int columns) {
  const int count = static_cast<int>(legend.Widths.size());
  // Gaps are counted between filled columns only: two entries in three columns have one gap. The 1
  // keeps an empty legend from subtracting a gap.
  double width = legend.Frame + legend.Spacing * (std::min(columns, std::max(count, 1)) - 1);
  for (int column = 0; column < columns; ++column) {
    double widest = 0;
    // Entries run row by row, so with two columns the first holds entries 0, 2 and 4.
    for (int entry = column; entry < count; entry += columns) {
      widest = std::max(widest, legend.Widths[static_cast<std::size_t>(entry)]);
    }
    width += widest;
  }
  return width;
}

std::vector<int> LegendColumns(std::span<const TLegendEntries> legends, double gap,
                               double available, int most) {
  // One column each is also the answer when no choice fits the available width.
  std::vector<int> best(legends.size(), 1);
  if (legends.empty() || most < 1) {
    return best;
  }
  std::vector<int> columns(legends.size(), 1);
  int bestRows = std::numeric_limits<int>::max();
  double bestWidth = std::numeric_limits<double>::infinity();
  // Every choice, as the digits of a number in base most.
  for (;;) {
    double width = gap * static_cast<double>(legends.size() - 1);
    int rows = 0;
    for (std::size_t i = 0; i < legends.size(); ++i) {
      const int count = static_cast<int>(legends[i].Widths.size());
      width += LegendWidth(legends[i], columns[i]);
      // Rounds up: five entries in two columns take (5 + 1) / 2 = 3 rows. The tallest legend
      // counts.
      rows = std::max(rows, (count + columns[i] - 1) / columns[i]);
    }
    // Fewest rows first, then the least width; on a full tie the earlier choice stays.
    if (width <= available && (rows < bestRows || (rows == bestRows && width < bestWidth))) {
      best = columns;
      bestRows = rows;
      bestWidth = width;
    }
    std::size_t digit = 0;
    // Carries like a counter: with most 3, {3, 1} is followed by {1, 2}. Once every digit has
    // rolled over, all choices have been tried, most to the power of the number of legends.
    while (digit < columns.size() && columns[digit] == most) {
      columns[digit] = 1;
      ++digit;
    }
    if (digit == columns.size()) {
      break;
    }
    ++columns[digit];
  }
  return best;
}

std::optional<TTextFault> FindTextFault(std::span<const TTextBox> boxes, TPixelRect picture) {
  using TKind = TTextFault::TKind;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TPixelRect& text = boxes[i].Text;
    if (!Draws(text)) {
      continue;
    }
    if (!Inside(text, picture)) {
      return TTextFault{TKind::OutsidePicture, i, i};
    }
    if (!Inside(text, boxes[i].Area)) {
      return TTextFault{TKind::OutsideArea, i, i};
    }
    // Looks back at earlier boxes only, so each pair is compared once and the lower index is
    // reported first.
    for (std::size_t j = 0; j < i; ++j) {
      if (Draws(boxes[j].Text) && Overlap(text, boxes[j].Text)) {
        return TTextFault{TKind::Overlap, j, i};
      }
    }
  }
  return std::nullopt;
}

}  // namespace plot
