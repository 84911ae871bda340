// The companion end to end: the real executable, its streams and exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute_rows.h"

namespace {

struct TProcessResult {
  int ExitStatus = -1;
  std::string Out;
  std::string Err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the companion with the given arguments and only the given environment.
TProcessResult RunCli(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {}) {
  const std::string base = testing::TempDir() + "cli_test_" + std::to_string(getpid());
  const std::string outPath = base + ".out";
  const std::string errPath = base + ".err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);

  std::vector<char*> argv{const_cast<char*>(ROOTFINDER_CLI)};
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) {
    envp.push_back(const_cast<char*>(variable.c_str()));
  }
  envp.push_back(nullptr);

  TProcessResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, ROOTFINDER_CLI, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  result.Out = ReadFile(outPath);
  result.Err = ReadFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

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
  const TProcessResult run =
      RunCli({row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]}, environment);
  // Every message ends in a letter, so the error text gains a full stop.
  EXPECT_EQ(run.Err, row.Error != nullptr ? std::string(row.Error) + ".\n" : "");
  EXPECT_EQ(run.ExitStatus, row.Error != nullptr ? 1 : 0);
  const int resultLines = row.Result != nullptr ? 1 : 0;
  ASSERT_EQ(CountLines(run.Out), row.ReportLines + resultLines);
  if (row.Report != nullptr) {
    EXPECT_EQ(run.Out, std::string(row.Report) +
                           (row.Result != nullptr ? row.Result + std::string("\n") : ""));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, CompanionRowTest, testing::ValuesIn(ComputeRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// OTHER FAILURES

struct TFailureCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::vector<std::string> Environment;
  std::string Err;
  int LinesPrinted;
};

class CompanionFailureTest : public testing::TestWithParam<TFailureCase> {};

TEST_P(CompanionFailureTest, PrintsTheErrorBoxTextAndExitsWithOne) {
  const TProcessResult run = RunCli(GetParam().Arguments, GetParam().Environment);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Err, GetParam().Err);
  EXPECT_EQ(CountLines(run.Out), GetParam().LinesPrinted);
}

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
  const TProcessResult run = RunCli({"0", "10", GetParam().Tolerance, "5"}, GetParam().Environment);
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_TRUE(run.Out.starts_with(GetParam().FirstLine)) << run.Out;
}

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
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {}, {"0", "10", "0.01"}, {"0", "10", "0.01", "5", "6"}}) {
    const TProcessResult run = RunCli(arguments);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with("Usage: rootfinder-cli START END TOLERANCE X0\n")) << run.Err;
  }
}

TEST(Companion, HelpPrintsUsageToStdout) {
  const TProcessResult run = RunCli({"--help"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_TRUE(run.Out.starts_with("Usage: rootfinder-cli START END TOLERANCE X0\n"));
}

TEST(Companion, NegativeNumbersAreFieldTextsNotOptions) {
  const TProcessResult run = RunCli({"-10", "-1", "0.01", "-5"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_TRUE(run.Out.starts_with("Итерация 1 x0=-5; x1=14.8; погрешность 19.8\n")) << run.Out;
}

}  // namespace
