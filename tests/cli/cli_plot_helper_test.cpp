// How "rootfinder-cli --plot" reports the end of its picture helper: a copy
// of the companion with a stand-in helper beside it, which ends as each test
// tells it to.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;

// The companion under test: ROOTFINDER_CLI from the environment when set,
// else the one this build made.
std::string CliPath() {
  const char* path = std::getenv("ROOTFINDER_CLI");
  return path != nullptr && *path != '\0' ? path : ROOTFINDER_CLI_BUILT;
}

// A folder holding a copy of the companion and, beside it where it looks
// for its helper, the stand-in as rootfinder-plot.
class PlotHelperFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "cli_helper_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    Root = pattern;
    fs::create_directory(Root + "/streams");
    Companion = Root + "/rootfinder-cli";
    fs::copy_file(CliPath(), Companion);
    fs::copy_file(FAKE_PLOT_HELPER, Root + "/rootfinder-plot");
    for (const std::string& program : {Companion, Root + "/rootfinder-plot"}) {
      fs::permissions(program, fs::perms::owner_all);
    }
  }
  void TearDown() override { fs::remove_all(Root); }

  // --plot with the stand-in ending as told.
  TProcessOutput Run(const std::string& ending) {
    return RunProcess(Companion, PlotArguments, {"FAKE_HELPER_ENDING=" + ending},
                      Root + "/streams");
  }

  const std::vector<std::string> PlotArguments{"--plot", "c.png", "0", "10", "0.01", "5"};
  std::string Root;
  std::string Companion;
};

// What the stand-in prints: the helper's path and the companion's arguments.
std::string ArgumentLines(const std::string& helper, const std::vector<std::string>& arguments) {
  std::string lines = helper + "\n";
  for (const std::string& argument : arguments) {
    lines += argument + "\n";
  }
  return lines;
}

struct THelperEndingCase {
  const char* Name;
  const char* Ending;  // FAKE_HELPER_ENDING
  int ExitStatus;      // -1 when the companion ends by a signal
  int Signal;
  const char* Err;

  friend void PrintTo(const THelperEndingCase& row, std::ostream* out) { *out << row.Name; }
};

class PlotHelperEnding : public PlotHelperFixture,
                         public testing::WithParamInterface<THelperEndingCase> {};

TEST_P(PlotHelperEnding, IsTheCompanionsStatusOrSaysWhatHappened) {
  const THelperEndingCase& row = GetParam();
  const TProcessOutput run = Run(row.Ending);
  EXPECT_EQ(run.ExitStatus, row.ExitStatus);
  EXPECT_EQ(run.Signal, row.Signal);
  EXPECT_EQ(run.Err, row.Err);
  // What the helper printed before it ended is there, whatever the end.
  EXPECT_EQ(run.Out, ArgumentLines(Root + "/rootfinder-plot", PlotArguments));
}

const THelperEndingCase HelperEndingCases[] = {
    // The helper's own statuses are the companion's, silently: it has said
    // what failed itself.
    {"Success", "exit 0", 0, 0, ""},
    {"RunOrWriteFailed", "exit 1", 1, 0, ""},
    {"UsageError", "exit 2", 2, 0, ""},
    // Any other end is a picture not drawn, said as such, with the status
    // the help lists for it.
    {"CrashBySegmentationFault", "signal 11", 3, 0,
     "rootfinder-cli: cannot draw c.png: the picture helper ended by signal 11 (Segmentation "
     "fault)\n"},
    {"Aborted", "signal 6", 3, 0,
     "rootfinder-cli: cannot draw c.png: the picture helper ended by signal 6 (Aborted)\n"},
    {"KilledByTheSystem", "signal 9", 3, 0,
     "rootfinder-cli: cannot draw c.png: the picture helper ended by signal 9 (Killed)\n"},
    {"StatusOfNeither", "exit 5", 3, 0,
     "rootfinder-cli: cannot draw c.png: the picture helper ended with status 5\n"},
    // The companion's own failure status from the helper is no status of
    // the helper's: it says that something went wrong unknown to either.
    {"StatusThreeFromTheHelper", "exit 3", 3, 0,
     "rootfinder-cli: cannot draw c.png: the picture helper ended with status 3\n"},
    // A reader gone in a pipeline, or a request to end: the companion ends
    // as the helper did, as one process would.
    {"PipeReaderGone", "signal 13", -1, SIGPIPE, ""},
    {"Terminated", "signal 15", -1, SIGTERM, ""},
    {"Interrupted", "signal 2", -1, SIGINT, ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotHelperEnding, testing::ValuesIn(HelperEndingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The process id the stand-in wrote to path, once it has; 0 after timeout.
pid_t WaitForPidFile(const std::string& path, std::chrono::seconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    if (fs::exists(path)) {
      return static_cast<pid_t>(std::stol(ReadWholeFile(path)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// The wait status of the process, once it has ended; nothing after timeout.
std::optional<int> WaitFor(pid_t pid, std::chrono::seconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

class PlotHelperSignal : public PlotHelperFixture, public testing::WithParamInterface<int> {};

// A signal sent to the companion alone, as kill or timeout send it, ends
// the helper too, and then the companion by the same signal: none is left
// drawing on its own.
TEST_P(PlotHelperSignal, SentToTheCompanionEndsTheHelperAndThenIt) {
  const std::string pidFile = Root + "/helper.pid";
  std::vector<std::string> arguments{Companion};
  arguments.insert(arguments.end(), PlotArguments.begin(), PlotArguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  std::string ending = "FAKE_HELPER_ENDING=wait " + pidFile;
  char* envp[] = {ending.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The companion starts with the signal at its default action, whatever
  // the test runner did.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, GetParam());
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t companion = 0;
  const int spawned =
      posix_spawn(&companion, Companion.c_str(), &actions, &attributes, argv.data(), envp);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0) << std::strerror(spawned);

  const pid_t helper = WaitForPidFile(pidFile, std::chrono::seconds(20));
  EXPECT_NE(helper, 0) << "the helper did not start";
  EXPECT_NE(helper, companion) << "the helper is not a process of its own";
  kill(companion, GetParam());
  const std::optional<int> status = WaitFor(companion, std::chrono::seconds(20));
  if (!status) {
    kill(companion, SIGKILL);
    waitpid(companion, nullptr, 0);
  }
  ASSERT_TRUE(status) << "the companion did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << "wait status " << *status;
  // Ended and waited for by the companion: no such process any more.
  if (helper != 0 && helper != companion) {
    EXPECT_EQ(kill(helper, 0), -1) << "the helper still runs";
    kill(helper, SIGKILL);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, PlotHelperSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
