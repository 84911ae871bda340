#include "cli/console_run.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cli/checked_output.h"
#include "cli/help.h"
#include "equation/analysis.h"
#include "regional/regional_settings.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"

namespace cli {

namespace {

constexpr std::string_view VersionText = "rootfinder-cli " ROOTFINDER_VERSION "\n";

// Fields come from the arguments; report lines and the result go to stdout.
// The input, the steps and the equation go to the record, when there is one;
// the view keeps the equation, and the steps when asked to, for the analysis.
class TConsoleView final : public equation::TEquationView {
 public:
  TConsoleView(const std::array<std::string, 4>& fields, rootfinder::TIterationRecord* record,
               bool keepSteps)
      : Fields_(fields), Record_(record), KeepSteps_(keepSteps) {}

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
  void BeginEquation(const std::shared_ptr<const equation::TEquationRun>& equation) override {
    Equation = equation;
    if (Record_ != nullptr) {
      Record_->Equation = equation;
    }
  }
  void BeginRun(const rootfinder::TIterationInput& input) override {
    Input = input;
    if (Record_ != nullptr) {
      Record_->Input = input;
      Record_->Begun = true;
    }
  }
  void RecordStep(const rootfinder::TIterationStep& step) override {
    if (KeepSteps_) {
      Steps.push_back(step);
    }
    if (Record_ != nullptr) {
      Record_->Steps.push_back(step);
    }
  }

  std::shared_ptr<const equation::TEquationRun> Equation;
  rootfinder::TIterationInput Input;
  std::vector<rootfinder::TIterationStep> Steps;

 private:
  const std::array<std::string, 4>& Fields_;
  rootfinder::TIterationRecord* Record_;
  bool KeepSteps_;
};

}  // namespace

int RunConsole(int argc, char* argv[]) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    WriteStdout(HelpText());
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    WriteStdout(VersionText);
    return 0;
  }
  if (argc != 5) {
    WriteStderr(HelpText());
    return 2;
  }
  TRunRequest request;
  request.Fields = {argv[1], argv[2], argv[3], argv[4]};
  return RunReport(request);
}

int RunReport(const TRunRequest& request, rootfinder::TIterationRecord* record) {
  TConsoleView view(request.Fields, record, request.Analyse);
  const int status = RunCommand(view, request, record);
  if (status == 0 && request.Analyse && view.Equation != nullptr) {
    const auto analysis = equation::AnalyseConvergence(*view.Equation, view.Input, view.Steps);
    for (const std::string& line :
         equation::FormatAnalysis(analysis, regional::ReadDecimalSeparator())) {
      WriteStdoutLine(line);
    }
  }
  return status;
}

int RunCommand(equation::TEquationView& view, const TRunRequest& request,
               rootfinder::TIterationRecord* record) {
  const rootfinder::TDecimalSeparator separator = regional::ReadDecimalSeparator();
  try {
    if (request.Equation) {
      equation::ExecuteEquationCommand(view, *request.Equation, separator);
    } else {
      rootfinder::ExecuteComputeCommand(view, separator);
    }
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
