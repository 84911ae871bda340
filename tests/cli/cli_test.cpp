// The companion end to end: the real executable, its streams and exit status.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compute_rows.h"
#include "first_difference.h"
#include "run_process.h"

namespace {

// The companion under test: ROOTFINDER_CLI from the environment when set
// (an installed /usr/bin/rootfinder-cli), else the one this build made.
const char* CliPath() {
  // An empty ROOTFINDER_CLI counts as unset, so a script may pass the variable through blank and
  // still test the built program.
  const char* path = std::getenv("ROOTFINDER_CLI");
  return path != nullptr && *path != '\0' ? path : ROOTFINDER_CLI_BUILT;
}

// A directory of this test process's own for the captured streams.
const std::string& StreamDirectory() {
  // The lambda runs once, on the first call; later calls return the same path. RunProcess uses the
  // fixed names "stdout" and "stderr" inside it, so runs within this process must follow one
  // another, never overlap.
  static const std::string directory = [] {
    // mkdtemp overwrites the six X's in place, which is why the pattern is a writable string and
    // why the same string is then the result.
    std::string pattern = testing::TempDir() + "cli_test_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    }
    return pattern;
  }();
  return directory;
}

class RemoveStreamDirectory : public testing::Environment {
 public:
  // rmdir removes only an empty directory, so this relies on RunProcess having deleted both stream
  // files after each run. If no test has asked for the directory, this call first creates it and
  // then removes it.
  void TearDown() override { rmdir(StreamDirectory().c_str()); }
};

// The initializer registers the environment before main starts, so no main of our own is needed.
// GoogleTest takes ownership of the object and deletes it; nothing here may do so.
[[maybe_unused]] testing::Environment* const StreamDirectoryCleanUp =
    testing::AddGlobalTestEnvironment(new RemoveStreamDirectory);

// Runs the companion with the given arguments and only the given environment.
TProcessOutput RunCli(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {},
                      TStdout target = TStdout::File, TSigpipe sigpipe = TSigpipe::Default) {
  // The default empty environment means that the child inherits nothing, not even LANG, so the
  // locale of whoever runs the tests can't change the expected texts.
  return RunProcess(CliPath(), arguments, environment, StreamDirectory(), target, sigpipe);
}

// Counts line ends, not lines: "a\nb" gives 1, so a last line without its newline shows up as one
// too few.
int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// THE SHARED PRESSES

class CompanionRowTest : public testing::TestWithParam<TComputeRow> {};

TEST_P(CompanionRowTest, PrintsTheReportAndTheResultOrTheError) {
  const TComputeRow& row = GetParam();
  // The environment is only what the row needs: a comma locale or none.
  const std::vector<std::string> environment =
      row.Comma ? std::vector<std::string>{"LC_ALL=ru_RU.UTF-8"} : std::vector<std::string>{};
  // The fields go in the order of the usage line: START, END, TOLERANCE, X0.
  const TProcessOutput run =
      RunCli({row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]}, environment);
  // Every message ends in a letter, so the error text gains a full stop.
  EXPECT_EQ(run.Err, row.Error != nullptr ? std::string(row.Error) + ".\n" : "");
  EXPECT_EQ(run.ExitStatus, row.Error != nullptr ? 1 : 0);
  const int resultLines = row.Result != nullptr ? 1 : 0;
  // Report lines are expected in a row with an error too, since steps may be printed before the
  // failure. A wrong count stops the test here, before the longer text comparison.
  ASSERT_EQ(CountLines(run.Out), row.ReportLines + resultLines);
  // A row without a Report is checked by its line count alone. Where there is one, it must end in
  // its own newline, because Result is appended directly after it.
  if (row.Report != nullptr) {
    EXPECT_PRED_FORMAT2(
        SameText, run.Out,
        std::string(row.Report) + (row.Result != nullptr ? row.Result + std::string("\n") : ""));
  }
}

// The row's Name becomes the end of the test's name, so GoogleTest needs it to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, CompanionRowTest, testing::ValuesIn(ComputeRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// OTHER FAILURES

struct TFailureCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::vector<std::string> Environment;
  // The whole of stderr, final newline included, as it is compared for equality.
  std::string Err;
  int LinesPrinted;
};

class CompanionFailureTest : public testing::TestWithParam<TFailureCase> {};

TEST_P(CompanionFailureTest, PrintsTheErrorBoxTextAndExitsWithOne) {
  const TProcessOutput run = RunCli(GetParam().Arguments, GetParam().Environment);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Err, GetParam().Err);
  EXPECT_EQ(CountLines(run.Out), GetParam().LinesPrinted);
}

// No shell stands between the test and the program, so " 1 0 " arrives as one argument with its
// spaces, and the message must quote it unchanged.
const TFailureCase FailureCases[] = {
    {"FieldTextKeptAsTyped",
     {"0", " 1 0 ", "0.01", "5"},
     {},
     "' 1 0 ' is not a valid floating point value.\n",
     0},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionFailureTest, testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TLocaleCase {
  const char* Name;
  std::vector<std::string> Environment;
  const char* Tolerance;
  const char* FirstLine;
};

class CompanionLocaleTest : public testing::TestWithParam<TLocaleCase> {};

TEST_P(CompanionLocaleTest, ReadsAndWritesTheLocaleSeparator) {
  const TProcessOutput run = RunCli({"0", "10", GetParam().Tolerance, "5"}, GetParam().Environment);
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  // Only the start is compared: the first step already shows the separator in x1 and in the error.
  EXPECT_TRUE(run.Out.starts_with(GetParam().FirstLine)) << run.Out;
}

// The rows fix the precedence LC_ALL, then LC_NUMERIC, then LANG. In AllOverridesNumeric, en_US
// alone would give 5.2, but ru_RU in LC_ALL makes it 5,2. Tolerance is spelled with the same
// separator, so each row tests reading as well as writing. The Arabic separator takes two bytes in
// UTF-8, unlike the point and the comma.
const TLocaleCase LocaleCases[] = {
    {"NothingSet", {}, "0.01", "Итерация 1 x0=5; x1=5.2; погрешность 0.2\n"},
    {"LangComma", {"LANG=de_DE.UTF-8"}, "0,01", "Итерация 1 x0=5; x1=5,2; погрешность 0,2\n"},
    {"NumericOverridesLang",
     {"LANG=de_DE.UTF-8", "LC_NUMERIC=en_US.UTF-8"},
     "0.01",
     "Итерация 1 x0=5; x1=5.2; погрешность 0.2\n"},
    {"AllOverridesNumeric",
     {"LC_NUMERIC=en_US.UTF-8", "LC_ALL=ru_RU.UTF-8"},
     "0,01",
     "Итерация 1 x0=5; x1=5,2; погрешность 0,2\n"},
    {"EmptyAllIsUnset",
     {"LC_ALL=", "LANG=fr_FR.UTF-8"},
     "0,01",
     "Итерация 1 x0=5; x1=5,2; погрешность 0,2\n"},
    {"UnknownLocale", {"LANG=xx_YY.UTF-8"}, "0.01", "Итерация 1 x0=5; x1=5.2; погрешность 0.2\n"},
    {"ArabicSeparator",
     {"LC_ALL=ar_EG.UTF-8"},
     "0\u066B01",
     "Итерация 1 x0=5; x1=5\u066B2; погрешность 0\u066B2\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionLocaleTest, testing::ValuesIn(LocaleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Companion, WrongArgumentCountPrintsUsage) {
  // None, one too few and one too many around the required four.
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {}, {"0", "10", "0.01"}, {"0", "10", "0.01", "5", "6"}}) {
    SCOPED_TRACE(std::to_string(arguments.size()) + " arguments");
    const TProcessOutput run = RunCli(arguments);
    // Status 2 sets a wrong call apart from a failed computation, which ends with 1.
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with("Usage: rootfinder-cli START END TOLERANCE X0\n")) << run.Err;
  }
}

class CompanionHelpTest : public testing::TestWithParam<const char*> {};

TEST_P(CompanionHelpTest, PrintsUsageWithExitStatusesToStdout) {
  const TProcessOutput run = RunCli({GetParam()});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_TRUE(run.Out.starts_with("Usage: rootfinder-cli START END TOLERANCE X0\n")) << run.Out;
  // The newline and the spaces around each digit tie the match to the start of a line in the
  // status list, so a digit elsewhere in the help doesn't count.
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "}) {
    EXPECT_NE(run.Out.find(status), std::string::npos) << "exit status" << status << "missing";
  }
  EXPECT_PRED_FORMAT2(SameText, run.Out, RunCli({"--help"}).Out);
}

INSTANTIATE_TEST_SUITE_P(Options, CompanionHelpTest, testing::Values("--help", "-h"),
                         [](const auto& info) {
                           // Test names can't contain dashes, hence the words. The conversion to
                           // std::string makes this compare text rather than pointers.
                           return std::string(info.param) == "-h" ? "Short" : "Long";
                         });

TEST(Companion, VersionIsTheProjectVersion) {
  const TProcessOutput run = RunCli({"--version"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Err, "");
  // The literals are joined at compile time, so ROOTFINDER_VERSION must be a macro for a quoted
  // string.
  EXPECT_EQ(run.Out, "rootfinder-cli " ROOTFINDER_VERSION "\n");
}

// Taking the wording from strerror keeps the expectation in step with the C library in use. The
// result is copied into a string, so later strerror calls can't alter the table.
std::string WriteError(int errorNumber) {
  return std::string("rootfinder-cli: write error: ") + std::strerror(errorNumber) + "\n";
}

struct TOutputFailureCase {
  const char* Name;
  std::vector<std::string> Arguments;
  TStdout Target;
  TSigpipe Sigpipe;
  // -1 when a signal is to end the program; Signal is 0 when it is to exit by itself.
  int ExitStatus;
  int Signal;
  std::string Err;

  // GoogleTest finds this when it prints a parameter; without it, it would dump the raw bytes of
  // the struct.
  friend void PrintTo(const TOutputFailureCase& row, std::ostream* out) { *out << row.Name; }
};

class CompanionOutputFailureTest : public testing::TestWithParam<TOutputFailureCase> {};

TEST_P(CompanionOutputFailureTest, NeverReportsAFailedWriteAsSuccess) {
  const TOutputFailureCase& row = GetParam();
  // Out isn't checked: RunProcess reads stdout back only for TStdout::File, so it is empty for the
  // targets used here.
  const TProcessOutput run = RunCli(row.Arguments, {}, row.Target, row.Sigpipe);
  EXPECT_EQ(run.ExitStatus, row.ExitStatus);
  EXPECT_EQ(run.Signal, row.Signal);
  EXPECT_EQ(run.Err, row.Err);
}

// Must stay above the table below, which copies it during static initialization; within one source
// file that runs from top to bottom.
const std::vector<std::string> DefaultRun{"0", "10", "0.01", "5"};

// The same closed pipe has two outcomes: with SIGPIPE ignored the write fails with EPIPE and the
// program reports it with status 1; at the default action the signal ends it before it can print
// anything.
const TOutputFailureCase OutputFailureCases[] = {
    // 13 lines fit the stream's buffer: the failure shows only when stdout is
    // flushed and closed at the end.
    {"ShortReportToFullDisk", DefaultRun, TStdout::FullDevice, TSigpipe::Default, 1, 0,
     WriteError(ENOSPC)},
    // The first failed write ends the run: no step-limit error follows.
    {"LongReportStopsAtFirstFailedWrite",
     {"0", "10", "-1", "5"},
     TStdout::FullDevice,
     TSigpipe::Default,
     1,
     0,
     WriteError(ENOSPC)},
    {"HelpToFullDisk",
     {"--help"},
     TStdout::FullDevice,
     TSigpipe::Default,
     1,
     0,
     WriteError(ENOSPC)},
    {"ShortHelpToFullDisk",
     {"-h"},
     TStdout::FullDevice,
     TSigpipe::Default,
     1,
     0,
     WriteError(ENOSPC)},
    {"VersionToFullDisk",
     {"--version"},
     TStdout::FullDevice,
     TSigpipe::Default,
     1,
     0,
     WriteError(ENOSPC)},
    // Nothing was written, so closing stdout fails nothing: only the error.
    {"ComputeErrorAloneWhenNothingWasWritten",
     {"abc", "10", "0.01", "5"},
     TStdout::FullDevice,
     TSigpipe::Default,
     1,
     0,
     "'abc' is not a valid floating point value.\n"},
    {"ReportToGoneReaderWithSigpipeIgnored", DefaultRun, TStdout::ClosedPipe, TSigpipe::Ignored, 1,
     0, WriteError(EPIPE)},
    {"HelpToGoneReaderWithSigpipeIgnored",
     {"--help"},
     TStdout::ClosedPipe,
     TSigpipe::Ignored,
     1,
     0,
     WriteError(EPIPE)},
    // The conventional end in a pipeline such as "| head -3": killed by the
    // signal, silently.
    {"ReportToGoneReaderDiesOfSigpipe", DefaultRun, TStdout::ClosedPipe, TSigpipe::Default, -1,
     SIGPIPE, ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionOutputFailureTest, testing::ValuesIn(OutputFailureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Companion, NegativeNumbersAreFieldTextsNotOptions) {
  const TProcessOutput run = RunCli({"-10", "-1", "0.01", "-5"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  // The step from -5 to 14.8 gives the error 19.8, which shows that the minus sign of X0 was read
  // as part of the number.
  EXPECT_TRUE(run.Out.starts_with("Итерация 1 x0=-5; x1=14.8; погрешность 19.8\n")) << run.Out;
}

}  // namespace
