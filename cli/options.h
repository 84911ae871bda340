#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "files/file_format.h"

namespace cli {

// The companion's two options for scripts:
//   rootfinder-cli --plot FILE [--size WxH] [--scale K] START END TOLERANCE X0
//     prints the report as a plain run does and also writes the picture of
//     the run to FILE, as PNG, SVG or PDF by its extension, W by H pixels
//     (points for PDF) with everything drawn K times as large;
//   rootfinder-cli --csv START END TOLERANCE X0
//     prints the run as a CSV table instead of the report.
// The pictures are drawn by a helper program, rootfinder-plot, so that the
// companion itself links and loads no GUI or plotting library.

// The picture format a file name asks for by its extension, in any letter
// case: "run.png" -> PNG, "a/b.SVG" -> SVG, "x.pdf" -> PDF; anything else,
// "run.csv", "png" and ".png" included, -> nothing.
std::optional<files::TFileFormat> PictureFormatOf(std::string_view fileName);

// What --size and --scale may be: each side of the picture within
// MinPictureSide..MaxPictureSide, the scale within MinPictureScale..
// MaxPictureScale, and the size divided by the scale no smaller than
// MinLayoutWidth by MinLayoutHeight, where the plots still fit. The picture
// helper draws with the plot window's own bounds, which are these.
inline constexpr int MinPictureSide = 16;
inline constexpr int MaxPictureSide = 8192;
inline constexpr double MinPictureScale = 0.25;
inline constexpr double MaxPictureScale = 8;
inline constexpr int MinLayoutWidth = 320;
inline constexpr int MinLayoutHeight = 200;

struct TPlotRequest {
  std::string File;
  files::TFileFormat Format = files::TFileFormat::Png;
  std::array<std::string, 4> Fields;
  int Width = 1200;
  int Height = 640;
  double Scale = 1;
};

// "1920x1080": two whole numbers of digits only, an ASCII x between them,
// nothing else; nothing for any other text or a side out of bounds.
std::optional<std::pair<int, int>> ParsePictureSize(std::string_view text);

// "2", "1.5": digits, with a full stop and more digits after it if any;
// nothing for any other text ("1,5", "1e3", "+2", ".5", "nan") or a scale
// out of bounds.
std::optional<double> ParsePictureScale(std::string_view text);

// Reads "--plot FILE [--size WxH] [--scale K] START END TOLERANCE X0" from a
// whole argument vector (argv[0] is the program), each option at most once
// and in either order; nothing for any other shape, a FILE of no known
// format, or a size or scale that ParsePictureSize or ParsePictureScale
// refuses or whose layout is too small.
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
