#include "cli/console_run.h"

#include <array>
#include <string>
#include <string_view>

#include "cli/checked_output.h"
#include "regional/regional_settings.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"

namespace cli {

namespace {

constexpr std::string_view Usage =
    "Usage: rootfinder-cli START END TOLERANCE X0\n"
    "       rootfinder-cli -h | --help | --version\n"
    "Finds a root of x = 10 - 24/x on [START, END] by simple iteration from X0,\n"
    "stopping when a step changes x by no more than TOLERANCE.\n"
#ifdef _WIN32
    "Numbers use the decimal symbol of the user's regional settings.\n"
#else
    "Numbers use the decimal separator of the locale (LC_ALL, LC_NUMERIC, LANG).\n"
#endif
    "Also: rootfinder-cli --plot FILE [--size WxH] [--scale K] START END TOLERANCE\n"
    "X0 (the picture of the run to FILE.png, .svg or .pdf as well, W by H pixels,\n"
    "1200x640 by default, everything drawn K times as large, 1 by default),\n"
    "rootfinder-cli --csv START END TOLERANCE X0 (the run as a CSV table instead\n"
    "of the report).\n"
    "\n"
    "Exit status:\n"
    "  0  the report and the result were printed, or this help, or the version\n"
    "  1  the computation failed (its error on stderr), or the output could not be\n"
    "     written\n"
    "  2  wrong arguments (the usage on stderr)\n";

constexpr std::string_view VersionText = "rootfinder-cli " ROOTFINDER_VERSION "\n";

// Fields come from the arguments; report lines and the result go to stdout.
// The input and the steps go to the record, when there is one.
class TConsoleView final : public rootfinder::TComputeView {
 public:
  TConsoleView(const std::array<std::string, 4>& fields, rootfinder::TIterationRecord* record)
      : Fields_(fields), Record_(record) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override {}
  void AppendReportLine(const std::string& line) override { WriteStdoutLine(line); }
  void SetResultText(const std::string& text) override {
    WriteStdoutLine(text);
    if (Record_ != nullptr) {
      Record_->Ending = text;
    }
  }
  void BeginRun(const rootfinder::TIterationInput& input) override {
    if (Record_ != nullptr) {
      Record_->Input = input;
      Record_->Begun = true;
    }
  }
  void RecordStep(const rootfinder::TIterationStep& step) override {
    if (Record_ != nullptr) {
      Record_->Steps.push_back(step);
    }
  }

 private:
  const std::array<std::string, 4>& Fields_;
  rootfinder::TIterationRecord* Record_;
};

}  // namespace

int RunConsole(int argc, char* argv[]) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    WriteStdout(Usage);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    WriteStdout(VersionText);
    return 0;
  }
  if (argc != 5) {
    WriteStderr(Usage);
    return 2;
  }
  return RunReport({argv[1], argv[2], argv[3], argv[4]});
}

int RunReport(const std::array<std::string, 4>& fields, rootfinder::TIterationRecord* record) {
  TConsoleView view(fields, record);
  return RunCommand(view, record);
}

int RunCommand(rootfinder::TComputeView& view, rootfinder::TIterationRecord* record) {
  try {
    rootfinder::ExecuteComputeCommand(view, regional::ReadDecimalSeparator());
  } catch (const rootfinder::TComputeError& error) {
    if (record != nullptr) {
      record->Ending = error.Message();
      record->Failed = true;
    }
    FlushStdout();
    WriteStderr(rootfinder::ErrorDisplayText(error.Message()) + '\n');
    return 1;
  }
  return 0;
}

}  // namespace cli
