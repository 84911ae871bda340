#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/console_run.h"
#include "files/file_format.h"
#include "plot/animation_frames.h"
#include "plot/picture_parts.h"
#include "sheet/table_files.h"

namespace cli {

// The companion's options (the table CompanionOptions below), each at most
// once, in any order, before the four numbers START END TOLERANCE X0:
//   --plot FILE [--size WxH] [--scale K] [--panel cobweb|deviation|both]
//   [--no-caption]
//     prints the report as a plain run does and also writes the picture of
//     the run to FILE, as PNG, SVG or PDF by its extension, W by H pixels
//     (points for PDF) with everything drawn K times as large, of both
//     panels or the one named, with the caption unless --no-caption;
//   --report FILE.pdf
//     prints the report as a plain run does and also writes the lab report
//     of the run (its input, iteration table, result, analysis and plots) to
//     FILE.pdf, an A4 PDF (not with --plot or --csv);
//   --csv
//     prints the run as a CSV table instead of the report (not with --plot);
//   --table FILE
//     prints the report as a plain run does and also writes the run's
//     iteration table to FILE, as an .xlsx workbook or a CSV file by its
//     extension (sheet/table_files.h), the CSV in the convention of the
//     locale's decimal separator (not with --plot or --csv); the own
//     equation is analysed for the file whether or not --analyse is given;
//   --phi FORMULA, --max-steps N, the options of the methods (--relax
//   LAMBDA, --steffensen: equation::Methods()), --analyse
//     solve x = FORMULA (10 - 24/x when only the others are given) with at
//     most N steps, by the method chosen (at most one), and with --analyse
//     (not with --csv) print the convergence analysis after the result of a
//     run that did not fail. FORMULA, N and LAMBDA are read by the equation
//     command, as the window reads its fields: a text it refuses is the
//     run's error (status 1), not a usage error;
//   --compare (with --phi, --max-steps and --relax LAMBDA only)
//     print the table of every method and bisection on the same numbers
//     (compare_run.h) instead of the run.
//   --animate FILE.gif [--frame-ms N] and the picture's options of --plot
//     prints the report as a plain run does and also writes to FILE.gif the
//     animation of the cobweb growing, a frame for each step
//     (plot/animation_frames.h: at most 200, a longer run's later steps
//     grouped), each frame the picture --plot would draw with the step
//     control there, N milliseconds (20 to 10000, 100 by default), the last
//     frame held at least 2 s; the GIF loops forever (not with --plot,
//     --report, --csv or --table);
// The pictures and the lab report are drawn by a helper program, rootfinder-plot, so that the
// companion itself links and loads no GUI or plotting library.

// The picture format a file name asks for by its extension, in any letter
// case: "run.png" -> PNG, "a/b.SVG" -> SVG, "x.pdf" -> PDF; anything else,
// "run.csv", "png" and ".png" included, -> nothing; "run.gif" -> GIF, the
// animation's.
std::optional<files::TFileFormat> PictureFormatOf(std::string_view fileName);

// What --size and --scale may be: the bounds of plot/picture_bounds.h, which
// the plot window's save keeps to as well. The picture helper also refuses,
// with status 2 after the report, a size and scale whose picture cannot
// hold the run's texts, naming the largest scale that fits.

// The picture --plot asks for, or the animation --animate asks for (Format
// GIF).
struct TPictureRequest {
  std::string File;
  files::TFileFormat Format = files::TFileFormat::Png;
  // --frame-ms, for the animation.
  int FrameMs = plot::DefaultFrameMs;
  int Width = 1200;
  int Height = 640;
  double Scale = 1;
  // --panel and --no-caption.
  plot::TPictureParts Parts{};
};

// The table file --table asks for.
struct TTableRequest {
  std::string File;
  sheet::TTableFormat Format = sheet::TTableFormat::Xlsx;
};

// A whole command line with options.
struct TCommandLine {
  TRunRequest Run;
  bool Csv = false;
  // --compare: the table of the methods instead of the run.
  bool Compare = false;
  // The picture, for --plot only.
  std::optional<TPictureRequest> Picture;
  // The table file, for --table only.
  std::optional<TTableRequest> Table;
  // The lab report's file, for --report only.
  std::optional<std::string> Report;
};

// "1920x1080": two whole numbers of digits only, an ASCII x between them,
// nothing else; nothing for any other text or a side out of bounds.
std::optional<std::pair<int, int>> ParsePictureSize(std::string_view text);

// "2", "1.5": digits, with a full stop and more digits after it if any;
// nothing for any other text ("1,5", "1e3", "+2", ".5", "nan") or a scale
// out of bounds.
std::optional<double> ParsePictureScale(std::string_view text);

// "100": digits only, from plot::MinFrameMs to plot::MaxFrameMs; nothing
// for any other text ("1e3", "+50", "50ms") or a number out of bounds.
std::optional<int> ParseFrameMs(std::string_view text);

// One option: what the usage says of it, which options it goes with, and
// what it does to the command line.
struct TOption {
  std::string_view Name;     // "--plot"
  std::string_view Value{};  // its value's name in the usage, "FILE"; empty when it takes none
  // The options it goes with only, any one of them, if any.
  std::vector<std::string_view> Needs{};
  // The options it does not go with; each such pair is named at one of its
  // two options.
  std::vector<std::string_view> NotWith{};
  std::string Help{};  // what it does, for the usage
  // What it does to the command line with its value; false when it refuses
  // the value.
  std::function<bool(TCommandLine& line, std::string_view value)> Apply{};
};

// Every option, in the order of the usage: the options of the methods come
// from the table of methods, and exclude one another.
const std::vector<TOption>& CompanionOptions();

// Whether argv[1] is one of the options above, so that the command line is
// theirs rather than a plain run's.
bool StartsWithOption(int argc, char* argv[]);

// Reads a whole argument vector (argv[0] is the program): options as above,
// then exactly four field texts; an option's value is the argument after it,
// whatever it is. Nothing for any other shape: an unknown or repeated
// option, an option without the one it Needs or with one it goes NotWith
// (--size, --scale, --panel or --no-caption without --plot or --animate,
// --frame-ms without --animate, --animate with --plot, --report, --csv or
// --table, --plot with
// --csv, two methods,
// --analyse with --csv, --table or --report with --plot or --csv, --table
// with --report, --compare with any of --plot, --report, --csv, --table,
// --analyse or a method option other than --relax), a FILE of no known
// format (a still picture's for --plot, a table's for --table), an
// --animate FILE not ending in .gif, a report's FILE
// not ending in .pdf, a --panel other than cobweb, deviation or both, or
// a size or scale that
// ParsePictureSize or ParsePictureScale refuses or whose layout is too
// small.
std::optional<TCommandLine> ParseCommandLine(int argc, char* argv[]);

// Handles a command line that StartsWithOption and returns the exit status;
// nothing for any other command line, which is a plain run's. --plot and
// --report hand the whole command line to the picture helper (it returns only when the
// helper cannot be started); the rest runs here, its writes to stdout going
// through WriteStdout: run it inside RunWithCheckedStdout.
std::optional<int> RunOption(int argc, char* argv[]);

}  // namespace cli
