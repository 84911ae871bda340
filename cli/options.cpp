#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <string>
#include <tuple>

#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "cli/plot_helper.h"
#include "regional/regional_settings.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"
#include "rootfinder/run_table.h"

namespace cli {

const std::string_view OptionUsage =
    "Usage: rootfinder-cli --plot FILE [--size WxH] [--scale K] START END TOLERANCE X0\n"
    "       rootfinder-cli --csv START END TOLERANCE X0\n"
    "--plot also writes the picture of the run to FILE, as PNG, SVG or PDF by its\n"
    "extension (.png, .svg, .pdf); --csv prints the run as a CSV table instead of\n"
    "the report.\n"
    "--size WxH: the picture is W by H pixels (points in a PDF), each from 16 to\n"
    "8192; 1200x640 by default.\n"
    "--scale K: lines, markers and texts are drawn K times as large (K from 0.25\n"
    "to 8, with a full stop: 1.5); 1 by default. The size divided by K is at\n"
    "least 320x200.\n";

namespace {

int UsageError() {
  WriteStderr(OptionUsage);
  return 2;
}

// Fields come from the arguments; the table goes to stdout as the steps
// happen, the header once the fields are read.
class TCsvView final : public rootfinder::TComputeView {
 public:
  explicit TCsvView(char* fields[]) : Fields_(fields) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override {}
  void AppendReportLine(const std::string& /*line*/) override {}
  void SetResultText(const std::string& /*text*/) override {}
  void BeginRun(const rootfinder::TIterationInput& /*input*/) override {
    WriteStdout(rootfinder::CsvHeader());
  }
  void RecordStep(const rootfinder::TIterationStep& step) override {
    Row_.clear();
    rootfinder::AppendCsvRow(Row_, step);
    WriteStdout(Row_);
  }

 private:
  char** Fields_;
  std::string Row_;
};

// A failed write to stdout throws TWriteError, for RunWithCheckedStdout.
int RunCsv(char* fields[]) {
  TCsvView view(fields);
  return RunCommand(view);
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

int RunPlot(int argc, char* argv[]) {
  if (!ParsePlotArguments(argc, argv)) {
    return UsageError();
  }
  return RunPlotHelper(argc, argv);
}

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

std::optional<TPlotRequest> ParsePlotArguments(int argc, char* argv[]) {
  if (argc < 7 || std::string_view(argv[1]) != "--plot") {
    return std::nullopt;
  }
  const std::optional<files::TFileFormat> format = PictureFormatOf(argv[2]);
  if (!format) {
    return std::nullopt;
  }
  TPlotRequest request{argv[2], *format, {}};
  bool sized = false;
  bool scaled = false;
  int next = 3;
  // The options come before the fields, whose first may be a negative
  // number; an option's value is the argument after it, whatever it is.
  while (argc - next > 4) {
    const std::string_view option = argv[next];
    if (option == "--size" && !sized) {
      const auto size = ParsePictureSize(argv[next + 1]);
      if (!size) {
        return std::nullopt;
      }
      std::tie(request.Width, request.Height) = *size;
      sized = true;
    } else if (option == "--scale" && !scaled) {
      const auto scale = ParsePictureScale(argv[next + 1]);
      if (!scale) {
        return std::nullopt;
      }
      request.Scale = *scale;
      scaled = true;
    } else {
      return std::nullopt;
    }
    next += 2;
  }
  if (argc - next != 4) {
    return std::nullopt;
  }
  // As the plot window lays the picture out: its size divided by the scale,
  // rounded.
  if (std::lround(request.Width / request.Scale) < MinLayoutWidth ||
      std::lround(request.Height / request.Scale) < MinLayoutHeight) {
    return std::nullopt;
  }
  request.Fields = {argv[next], argv[next + 1], argv[next + 2], argv[next + 3]};
  return request;
}

std::optional<int> RunOption(int argc, char* argv[]) {
  if (argc < 2) {
    return std::nullopt;
  }
  const std::string_view option = argv[1];
  if (option == "--plot") {
    return RunPlot(argc, argv);
  }
  if (option == "--csv") {
    return argc == 6 ? RunCsv(argv + 2) : UsageError();
  }
  return std::nullopt;
}

}  // namespace cli
