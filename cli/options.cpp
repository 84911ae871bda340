#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>

#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "cli/plot_helper.h"
#include "equation/run_table.h"
#include "regional/regional_settings.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"

namespace cli {

const std::string_view OptionUsage =
    "Usage: rootfinder-cli --plot FILE [--size WxH] [--scale K] START END TOLERANCE X0\n"
    "       rootfinder-cli --csv START END TOLERANCE X0\n"
    "       rootfinder-cli [--phi FORMULA] [--max-steps N] [--relax LAMBDA | --steffensen]\n"
    "                      [--analyse] [--plot FILE ... | --csv] START END TOLERANCE X0\n"
    "--plot also writes the picture of the run to FILE, as PNG, SVG or PDF by its\n"
    "extension (.png, .svg, .pdf); --csv prints the run as a CSV table instead of\n"
    "the report.\n"
    "--size WxH: the picture is W by H pixels (points in a PDF), each from 16 to\n"
    "8192; 1200x640 by default.\n"
    "--scale K: lines, markers and texts are drawn K times as large (K from 0.25\n"
    "to 8, with a full stop: 1.5); 1 by default. The size divided by K is at\n"
    "least 320x200, and the picture must hold the run's texts: else status 2\n"
    "and the largest scale that fits the size.\n"
    "--phi FORMULA: solve x = FORMULA (10 - 24/x by default); --max-steps N: at\n"
    "most N steps, 1 to 1000000 (10000 by default); --relax LAMBDA: by relaxation,\n"
    "x <- (1 - LAMBDA) x + LAMBDA FORMULA(x); --steffensen: by Steffensen's method;\n"
    "--analyse: the convergence analysis after the result (not with --csv).\n"
    "Each option at most once, in any order, before the four numbers.\n";

namespace {

int UsageError() {
  WriteStderr(OptionUsage);
  return 2;
}

// Fields come from the arguments; the press shows nothing of its own.
class TFieldsView final : public rootfinder::TComputeView {
 public:
  explicit TFieldsView(const std::array<std::string, 4>& fields) : Fields_(fields) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override {}
  void AppendReportLine(const std::string& /*line*/) override {}
  void SetResultText(const std::string& /*text*/) override {}

 private:
  const std::array<std::string, 4>& Fields_;
};

// The table of the press's run to stdout, the header once its run has begun
// and a row for each step made (those before an error included), then the
// error, if any. A failed write to stdout throws TWriteError, for
// RunWithCheckedStdout.
int RunCsv(const TRunRequest& request) {
  TFieldsView view(request.Fields);
  const equation::TPress press = RunPress(view, request);
  if (press.Run.Begun) {
    WriteStdout(equation::CsvHeader());
    std::string row;
    for (const rootfinder::TIterationStep& step : press.Run.Steps) {
      row.clear();
      equation::AppendCsvRow(row, step);
      WriteStdout(row);
    }
  }
  return EndRun(press);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// One side of a picture's size: digits only, within the bounds.
std::optional<int> ParseSide(std::string_view text) {
  if (!AllDigits(text)) {
    return std::nullopt;
  }
  int side = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  if (error != std::errc() || end != text.data() + text.size() || side < MinPictureSide ||
      side > MaxPictureSide) {
    return std::nullopt;
  }
  return side;
}

// The equation's settings, begun with the built-in formula by whichever
// equation option comes first.
equation::TEquationChoice& EquationOf(TCommandLine& line) {
  if (!line.Run.Equation) {
    line.Run.Equation = equation::TEquationChoice{BuiltInFormula};
  }
  return *line.Run.Equation;
}

// The picture's settings, begun with the defaults by --plot, --size or
// --scale; ParseCommandLine drops them unless --plot was given.
TPictureRequest& PictureOf(TCommandLine& line) {
  if (!line.Picture) {
    line.Picture.emplace();
  }
  return *line.Picture;
}

// One option: its name, whether the next argument is its value, and what it
// does to the command line (false when it refuses the value).
struct TOption {
  std::string_view Name;
  bool TakesValue;
  bool (*Apply)(TCommandLine& line, std::string_view value);
};

constexpr TOption Options[] = {
    {"--plot", true,
     [](TCommandLine& line, std::string_view file) {
       const std::optional<files::TFileFormat> format = PictureFormatOf(file);
       PictureOf(line).File = file;
       PictureOf(line).Format = format.value_or(files::TFileFormat::Png);
       return format.has_value();
     }},
    {"--size", true,
     [](TCommandLine& line, std::string_view text) {
       const auto size = ParsePictureSize(text);
       if (size) {
         std::tie(PictureOf(line).Width, PictureOf(line).Height) = *size;
       }
       return size.has_value();
     }},
    {"--scale", true,
     [](TCommandLine& line, std::string_view text) {
       const auto scale = ParsePictureScale(text);
       if (scale) {
         PictureOf(line).Scale = *scale;
       }
       return scale.has_value();
     }},
    {"--csv", false,
     [](TCommandLine& line, std::string_view /*value*/) {
       line.Csv = true;
       return true;
     }},
    {"--phi", true,
     [](TCommandLine& line, std::string_view formula) {
       EquationOf(line).Formula = formula;
       return true;
     }},
    {"--max-steps", true,
     [](TCommandLine& line, std::string_view steps) {
       EquationOf(line).MaxSteps = steps;
       return true;
     }},
    {"--relax", true,
     [](TCommandLine& line, std::string_view lambda) {
       EquationOf(line).Method = equation::TMethod::Relaxation;
       EquationOf(line).Lambda = lambda;
       return true;
     }},
    {"--steffensen", false,
     [](TCommandLine& line, std::string_view /*value*/) {
       EquationOf(line).Method = equation::TMethod::Steffensen;
       return true;
     }},
    {"--analyse", false,
     [](TCommandLine& line, std::string_view /*value*/) {
       EquationOf(line);
       line.Run.Analyse = true;
       return true;
     }},
};

constexpr std::size_t OptionCount = std::size(Options);

std::optional<std::size_t> OptionIndex(std::string_view name) {
  for (std::size_t i = 0; i < OptionCount; ++i) {
    if (Options[i].Name == name) {
      return i;
    }
  }
  return std::nullopt;
}

// Options that cannot go together, and options that need another.
constexpr std::pair<std::string_view, std::string_view> Exclusive[] = {
    {"--plot", "--csv"}, {"--relax", "--steffensen"}, {"--analyse", "--csv"}};
constexpr std::pair<std::string_view, std::string_view> Requires[] = {{"--size", "--plot"},
                                                                      {"--scale", "--plot"}};

}  // namespace

std::optional<files::TFileFormat> PictureFormatOf(std::string_view fileName) {
#ifdef _WIN32
  const std::size_t slash = fileName.find_last_of("/\\");
#else
  const std::size_t slash = fileName.rfind('/');
#endif
  const std::string_view base =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return std::nullopt;
  }
  const std::optional<files::TFileKind> kind = files::KindOfExtension(base.substr(dot + 1));
  if (!kind || !kind->Picture) {
    return std::nullopt;
  }
  return kind->Format;
}

std::optional<std::pair<int, int>> ParsePictureSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int> width = ParseSide(text.substr(0, x));
  const std::optional<int> height = ParseSide(text.substr(x + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  return std::pair{*width, *height};
}

std::optional<double> ParsePictureScale(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (!AllDigits(whole) || (dot != std::string_view::npos && !AllDigits(fraction))) {
    return std::nullopt;
  }
  double scale = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), scale, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() || !(scale >= MinPictureScale) ||
      !(scale <= MaxPictureScale)) {
    return std::nullopt;
  }
  return scale;
}

bool StartsWithOption(int argc, char* argv[]) {
  return argc >= 2 && OptionIndex(argv[1]).has_value();
}

std::optional<TCommandLine> ParseCommandLine(int argc, char* argv[]) {
  TCommandLine line;
  std::array<bool, OptionCount> given{};
  int next = 1;
  // The options come before the fields, whose first may be a negative
  // number; an option's value is the argument after it, whatever it is.
  while (next < argc) {
    const std::optional<std::size_t> index = OptionIndex(argv[next]);
    if (!index) {
      break;
    }
    const TOption& option = Options[*index];
    if (given[*index] || (option.TakesValue && next + 1 >= argc)) {
      return std::nullopt;
    }
    given[*index] = true;
    const std::string_view value = option.TakesValue ? argv[next + 1] : std::string_view();
    if (!option.Apply(line, value)) {
      return std::nullopt;
    }
    next += option.TakesValue ? 2 : 1;
  }
  if (argc - next != 4) {
    return std::nullopt;
  }
  const auto isGiven = [&](std::string_view name) { return given[*OptionIndex(name)]; };
  for (const auto& [one, other] : Exclusive) {
    if (isGiven(one) && isGiven(other)) {
      return std::nullopt;
    }
  }
  for (const auto& [option, needed] : Requires) {
    if (isGiven(option) && !isGiven(needed)) {
      return std::nullopt;
    }
  }
  if (line.Picture) {
    // As the plot window lays the picture out: its size divided by the
    // scale, rounded.
    const TPictureRequest& picture = *line.Picture;
    if (std::lround(picture.Width / picture.Scale) < MinLayoutWidth ||
        std::lround(picture.Height / picture.Scale) < MinLayoutHeight) {
      return std::nullopt;
    }
  }
  line.Run.Fields = {argv[next], argv[next + 1], argv[next + 2], argv[next + 3]};
  return line;
}

std::optional<int> RunOption(int argc, char* argv[]) {
  if (!StartsWithOption(argc, argv)) {
    return std::nullopt;
  }
  const std::optional<TCommandLine> line = ParseCommandLine(argc, argv);
  if (!line) {
    return UsageError();
  }
  if (line->Picture) {
    return RunPlotHelper(argc, argv, line->Picture->File);
  }
  if (line->Csv) {
    return RunCsv(line->Run);
  }
  return RunReport(line->Run);
}

}  // namespace cli
