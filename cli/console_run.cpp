/*
 * Carries out one calculation on four command-line numbers and turns its outcome into an exit
 * status. RunConsole builds a request for RunReport, which has RunPress compute through a view
 * that prints lines as they arrive, lets EndRun report a failure, and then prints the analysis if
 * asked. A refused stdout write throws TWriteError, which nothing here catches, so the work
 * belongs inside RunWithCheckedStdout.
 */
#include "cli/console_run.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "cli/checked_output.h"
#include "cli/help.h"
#include "equation/analysis.h"
#include "equation/module/module_analyser.h"
#include "regional/regional_settings.h"
#include "rootfinder/errors.h"

namespace cli {

namespace {

constexpr std::string_view VersionText = "rootfinder-cli " ROOTFINDER_VERSION "\n";

// Fields come from the arguments; report lines and the result go to stdout.
class TConsoleView final : public rootfinder::TComputeView {
 public:
  // Keeps a reference, so the array must outlive the view, as request.Fields does in RunReport.
  explicit TConsoleView(const std::array<std::string, 4>& fields) : Fields_(fields) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    // The enumerator's value is the index: the order of TInputField must match that of argv[1] to
    // argv[4].
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override {}
  void AppendReportLine(const std::string& line) override { WriteStdoutLine(line); }
  void SetResultText(const std::string& text) override { WriteStdoutLine(text); }

 private:
  const std::array<std::string, 4>& Fields_;
};

// The analyser of a run whose analysis nobody shows: it loads no proofs.
class TNotAskedAnalyser final : public equation::TAnalyser {
 public:
  [[nodiscard]] equation::TConvergenceAnalysis Analyse(
      const equation::TEquationRun& equation,
      const rootfinder::TIterationRecord& run) const override {
    return equation::UnavailableAnalysis(equation, run, "анализ не запрошен");
  }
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

int RunReport(const TRunRequest& request, equation::TPress* press) {
  TConsoleView view(request.Fields);
  equation::TPress run = RunPress(view, request);
  const int status = EndRun(run);
  // A failed run has status 1, so its analysis is not printed even if one exists.
  if (status == 0 && request.Analyse && run.Analysis) {
    for (const std::string& line :
         equation::FormatAnalysis(*run.Analysis, regional::ReadDecimalSeparator())) {
      WriteStdoutLine(line);
    }
  }
  // Moving empties run, so this follows its last use; a null press discards the result.
  if (press != nullptr) {
    *press = std::move(run);
  }
  return status;
}

equation::TPress RunPress(rootfinder::TComputeView& view, const TRunRequest& request) {
  const rootfinder::TDecimalSeparator separator = regional::ReadDecimalSeparator();
  if (!request.Equation) {
    return equation::PressBuiltIn(view, separator);
  }
  static const TNotAskedAnalyser notAsked;
  // Drawn and tabled runs get the full analyser even without Analyse; only a run that wants none
  // of the three takes the stand-by that answers "unavailable".
  const equation::TAnalyser& analyser = request.Analyse || request.Drawn || request.Tabled
                                            ? equation::module::ProgramAnalyser()
                                            : notAsked;
  return equation::PressEquation(view, *request.Equation, separator, analyser);
}

int EndRun(const equation::TPress& press) {
  if (!press.Run.Failed) {
    return 0;
  }
  FlushStdout();
  WriteStderr(rootfinder::ErrorDisplayText(press.Run.Ending) + '\n');
  return 1;
}

}  // namespace cli
