#include "cli/options.h"

#include <string>

#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "cli/plot_helper.h"
#include "regional/regional_settings.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"
#include "rootfinder/run_table.h"

namespace cli {

const std::string_view OptionUsage =
    "Usage: rootfinder-cli --plot FILE START END TOLERANCE X0\n"
    "       rootfinder-cli --csv START END TOLERANCE X0\n"
    "--plot also writes the picture of the run to FILE, as PNG, SVG or PDF by its\n"
    "extension (.png, .svg, .pdf); --csv prints the run as a CSV table instead of\n"
    "the report.\n";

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

std::optional<TPlotRequest> ParsePlotArguments(int argc, char* argv[]) {
  if (argc != 7 || std::string_view(argv[1]) != "--plot") {
    return std::nullopt;
  }
  const std::optional<files::TFileFormat> format = PictureFormatOf(argv[2]);
  if (!format) {
    return std::nullopt;
  }
  return TPlotRequest{argv[2], *format, {argv[3], argv[4], argv[5], argv[6]}};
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
