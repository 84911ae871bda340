#pragma once

namespace window {

class TPlotView;

// How much larger the plot is drawn while its window fills the screen for a
// lecture: as large as lays it out about as tall as a slide of 480 pixels
// (twice as large on a screen 1080 pixels tall), never below 1, and no larger
// than every text of the plot's own layout at that scale fits (TextsFit).
[[nodiscard]] double PresentingScale(TPlotView& plot);

// The height the plot is laid out at while presenting, as far as its texts
// allow.
inline constexpr int PresentingLayoutHeight = 480;

}  // namespace window
