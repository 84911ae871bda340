#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_format.h"

namespace cli {

// The companion's two options for scripts:
//   rootfinder-cli --plot FILE START END TOLERANCE X0
//     prints the report as a plain run does and also writes the picture of
//     the run to FILE, as PNG, SVG or PDF by its extension;
//   rootfinder-cli --csv START END TOLERANCE X0
//     prints the run as a CSV table instead of the report.
// The pictures are drawn by a helper program, rootfinder-plot, so that the
// companion itself links and loads no GUI or plotting library.

// The picture format a file name asks for by its extension, in any letter
// case: "run.png" -> PNG, "a/b.SVG" -> SVG, "x.pdf" -> PDF; anything else,
// "run.csv", "png" and ".png" included, -> nothing.
std::optional<files::TFileFormat> PictureFormatOf(std::string_view fileName);

struct TPlotRequest {
  std::string File;
  files::TFileFormat Format = files::TFileFormat::Png;
  std::array<std::string, 4> Fields;
};

// Reads "--plot FILE START END TOLERANCE X0" from a whole argument vector
// (argv[0] is the program); nothing for any other shape or a FILE of no
// known format.
std::optional<TPlotRequest> ParsePlotArguments(int argc, char* argv[]);

// The usage of the two options, for their usage errors.
extern const std::string_view OptionUsage;

// Handles --plot and --csv when argv[1] is one of them and returns the exit
// status; nothing for any other command line, which is a plain run's.
// --plot hands the whole command line to the picture helper (it returns only
// when the helper cannot be started); --csv runs here, its writes to stdout
// going through WriteStdout: run it inside RunWithCheckedStdout.
std::optional<int> RunOption(int argc, char* argv[]);

}  // namespace cli
