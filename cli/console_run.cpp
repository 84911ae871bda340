#include "cli/console_run.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "cli/checked_output.h"
#include "equation/analysis.h"
#include "regional/regional_settings.h"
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
    "Own equation: rootfinder-cli --phi FORMULA [--max-steps N]\n"
    "[--relax LAMBDA | --steffensen] [--analyse] START END TOLERANCE X0 solves\n"
    "x = FORMULA (in x: + - * / ^, pi, e, sqrt, exp, ln, lg, sin, cos, tg, ctg,\n"
    "arcsin, arccos, arctg, arcctg, sh, ch, th, abs; \".\" or \",\" in numbers;\n"
    "10 - 24/x by default) with at most N steps (10000 by default), by relaxation\n"
    "x <- (1 - LAMBDA) x + LAMBDA FORMULA(x) or by Steffensen's method; --analyse\n"
    "prints the convergence analysis after the result. These go with --plot or\n"
    "--csv (--analyse not with --csv), before the four numbers, in any order.\n"
    "\n"
    "Exit status:\n"
    "  0  the report and the result were printed, or this help, or the version\n"
    "  1  the computation failed (its error on stderr: a number, the formula, N or\n"
    "     LAMBDA that cannot be read, or the run's own failure), or the output\n"
    "     could not be written\n"
    "  2  wrong arguments (the usage on stderr), or a --size and --scale whose\n"
    "     picture cannot hold the run's texts (after the report; the message names\n"
    "     the largest scale that fits the size, and no picture is written)\n"
    "  3  --plot: the picture helper crashed or ended with a status other than\n"
    "     these (the reason on stderr)\n";

constexpr std::string_view VersionText = "rootfinder-cli " ROOTFINDER_VERSION "\n";

// Fields come from the arguments; report lines and the result go to stdout.
class TConsoleView final : public rootfinder::TComputeView {
 public:
  explicit TConsoleView(const std::array<std::string, 4>& fields) : Fields_(fields) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override {}
  void AppendReportLine(const std::string& line) override { WriteStdoutLine(line); }
  void SetResultText(const std::string& text) override { WriteStdoutLine(text); }

 private:
  const std::array<std::string, 4>& Fields_;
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
  TRunRequest request;
  request.Fields = {argv[1], argv[2], argv[3], argv[4]};
  return RunReport(request);
}

int RunReport(const TRunRequest& request, equation::TPress* press) {
  TConsoleView view(request.Fields);
  equation::TPress run = RunPress(view, request);
  const int status = EndRun(run);
  if (status == 0 && request.Analyse && run.Analysis) {
    for (const std::string& line :
         equation::FormatAnalysis(*run.Analysis, regional::ReadDecimalSeparator())) {
      WriteStdoutLine(line);
    }
  }
  if (press != nullptr) {
    *press = std::move(run);
  }
  return status;
}

equation::TPress RunPress(rootfinder::TComputeView& view, const TRunRequest& request) {
  const rootfinder::TDecimalSeparator separator = regional::ReadDecimalSeparator();
  return request.Equation ? equation::PressEquation(view, *request.Equation, separator)
                          : equation::PressBuiltIn(view, separator);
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
