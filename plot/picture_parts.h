#pragma once

#include <optional>
#include <string_view>

// Which parts of the plots a saved picture holds: the plot window's save
// and the companion's --plot both choose them, for a slide that shows one
// panel large or leaves its words to the speaker.
namespace plot {

// The panels of a picture: both side by side, or one alone taking the
// whole width.
enum class TPanels { Both, Cobweb, Deviation };

struct TPictureParts {
  TPanels Panels = TPanels::Both;
  // The caption under the plots; without it the plots take its room.
  bool Caption = true;

  friend bool operator==(const TPictureParts&, const TPictureParts&) = default;
};

// Whether a picture of the parts holds the cobweb diagram, and the
// deviations' panel.
inline bool ShowsCobweb(TPanels panels) { return panels != TPanels::Deviation; }
inline bool ShowsDeviation(TPanels panels) { return panels != TPanels::Cobweb; }

// The companion's word for the panels: "both", "cobweb", "deviation".
inline std::string_view PanelsWord(TPanels panels) {
  switch (panels) {
    case TPanels::Both:
      return "both";
    case TPanels::Cobweb:
      return "cobweb";
    case TPanels::Deviation:
      break;
  }
  return "deviation";
}

// The panels a word names, exactly as PanelsWord writes it; nothing for
// any other text.
inline std::optional<TPanels> PanelsOfWord(std::string_view word) {
  for (const TPanels panels : {TPanels::Both, TPanels::Cobweb, TPanels::Deviation}) {
    if (word == PanelsWord(panels)) {
      return panels;
    }
  }
  return std::nullopt;
}

}  // namespace plot
