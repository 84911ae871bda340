#include "cli/plot_helper.h"

#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/checked_output.h"
#include "cli/plot_helper_ending.h"
#include "files/program_directory.h"

namespace cli {

namespace {

// The picture helper beside the running program (the build tree), else
// where an installation puts it, relative to the program's bin directory.
std::string FindPlotHelper() {
  const std::string directory = files::ProgramDirectory();
  if (directory.empty()) {
    return {};
  }
  for (const char* relative : {"rootfinder-plot", "../libexec/rootfinder/rootfinder-plot"}) {
    std::string candidate = directory + relative;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

// The signals that ask a program to end, from a terminal or another
// process: while the helper runs they are passed on to it, and when it ends
// by one of them, or by SIGPIPE in a pipeline, so does the companion, as a
// single process would.
constexpr std::array<int, 4> EndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

bool EndsTheCompanionToo(int signal) {
  return signal == SIGPIPE ||
         std::find(EndingSignals.begin(), EndingSignals.end(), signal) != EndingSignals.end();
}

std::atomic<pid_t> RunningHelper{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

void PassOn(int signal) {
  if (const pid_t helper = RunningHelper.load(); helper > 0) {
    kill(helper, signal);
  }
}

// For as long as this lives, the ending signals that are not ignored are
// passed on to the helper, and held back until it is known.
class TPassedOnSignals {
 public:
  TPassedOnSignals() {
    sigemptyset(&Held_);
    for (const int signal : EndingSignals) {
      sigaddset(&Held_, signal);
    }
    sigprocmask(SIG_BLOCK, &Held_, &Mask_);
    struct sigaction passOn {};
    passOn.sa_handler = PassOn;
    passOn.sa_flags = SA_RESTART;
    sigemptyset(&passOn.sa_mask);
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
      sigaction(EndingSignals[i], nullptr, &Previous_[i]);
      if (Previous_[i].sa_handler != SIG_IGN) {
        sigaction(EndingSignals[i], &passOn, nullptr);
      }
    }
  }
  ~TPassedOnSignals() {
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
      sigaction(EndingSignals[i], &Previous_[i], nullptr);
    }
    RunningHelper = 0;
    sigprocmask(SIG_SETMASK, &Mask_, nullptr);
  }
  TPassedOnSignals(const TPassedOnSignals&) = delete;
  TPassedOnSignals& operator=(const TPassedOnSignals&) = delete;

  // The mask the companion had, which the helper starts with.
  [[nodiscard]] const sigset_t& Mask() const { return Mask_; }

  // The helper is running: signals held back until now reach it.
  void Started(pid_t helper) {
    RunningHelper = helper;
    sigprocmask(SIG_SETMASK, &Mask_, nullptr);
  }

 private:
  sigset_t Held_;
  sigset_t Mask_;
  std::array<struct sigaction, EndingSignals.size()> Previous_{};
};

// Ends the companion by the signal that ended the helper, at its default
// action; returns when the companion ignores it.
void EndBy(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

// Runs the helper to its end; its wait status, or the errno of the failure
// to start it or to wait for it (negated).
int RunToItsEnd(const std::string& helper, char* arguments[]) {
  TPassedOnSignals signals;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &signals.Mask());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int failure = posix_spawn(&child, helper.c_str(), nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  if (failure != 0) {
    return -failure;
  }
  signals.Started(child);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -errno;
    }
  }
  return status;
}

}  // namespace

int RunPlotHelper(int argc, char* argv[], const std::string& file) {
  const std::string helper = FindPlotHelper();
  if (helper.empty()) {
    WriteStderr("rootfinder-cli: the picture helper rootfinder-plot is not installed\n");
    return 1;
  }
  // The helper takes the same arguments and prints the same report on the
  // companion's own stdout and stderr.
  std::vector<char*> arguments(argv, argv + argc);
  arguments[0] = const_cast<char*>(helper.c_str());
  arguments.push_back(nullptr);
  const int status = RunToItsEnd(helper, arguments.data());
  if (status < 0) {
    WriteStderr("rootfinder-cli: cannot run " + helper + ": " + std::strerror(-status) + "\n");
    return 1;
  }
  if (WIFEXITED(status) && IsPlotHelperStatus(WEXITSTATUS(status))) {
    return WEXITSTATUS(status);
  }
  if (WIFEXITED(status)) {
    return ReportPlotHelperFailure(file,
                                   "ended with status " + std::to_string(WEXITSTATUS(status)));
  }
  const int signal = WTERMSIG(status);
  if (EndsTheCompanionToo(signal)) {
    EndBy(signal);
  }
  return ReportPlotHelperFailure(
      file, "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")");
}

}  // namespace cli
