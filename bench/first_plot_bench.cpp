// The first Ctrl+G against the main window's start-up, in one run. Every
// sample is a fresh process, since the plot window module loads once per
// process. In turn, the same number of times each:
//   - PROGRAM (the window program) is spawned and timed to the MapNotify of
//     its window, as startup_bench times it;
//   - PROBE (first_plot_probe) is spawned with its spawn time and reports
//     the spawn to the end of the main window's first paint, and Ctrl+G,
//     after a press of 0 10 0.01 5, to the end of the plot window's first
//     paint.
// The medians and the ratios of the plot's paint to the two start-ups are
// printed.
//
//   first_plot_bench [--runs N] [--warmup N] PROBE PLOT_MODULE_FILE PROGRAM
//
// Needs an X display ($DISPLAY) with no window manager (startup_bench.sh
// runs it under its own Xvfb).

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/process_timing.h"

extern char** environ;

namespace {

using bench::TClock;

double MapOnce(Display* display, const std::string& program) {
  XSync(display, True);  // drop the events of the run before
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const auto start = TClock::now();
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  const bool mapped = bench::WaitForMap(display, start + std::chrono::seconds(20));
  const auto end = TClock::now();
  bench::KillAndReap(pid);
  if (!mapped) {
    throw std::runtime_error(program + " mapped no window within 20 s");
  }
  return bench::Milliseconds(end - start);
}

struct TProbeSample {
  double MapMilliseconds;
  double StartupMilliseconds;
  double PlotMilliseconds;
};

// Runs the probe to its end and reads its one line; times its spawn to the
// MapNotify of its main window too, to show that it starts as the program
// does.
TProbeSample ProbeOnce(Display* display, const std::string& probe, const std::string& module) {
  XSync(display, True);
  int output[2];
  if (pipe(output) != 0) {
    throw std::runtime_error("cannot make a pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, output[1]);

  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with("ROOTFINDER_BENCH_SPAWN_NS=")) {
      variables.emplace_back(*variable);
    }
  }
  variables.emplace_back();  // the spawn time, set just before the spawn
  std::vector<char*> environment;
  for (std::string& variable : variables) {
    environment.push_back(variable.data());
  }
  environment.push_back(nullptr);
  char* argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(module.c_str()), nullptr};

  pid_t pid = 0;
  const auto start = TClock::now();
  variables.back() =
      "ROOTFINDER_BENCH_SPAWN_NS=" +
      std::to_string(
          std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
  environment[variables.size() - 1] = variables.back().data();
  const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    throw std::runtime_error("cannot start " + probe);
  }
  TProbeSample sample{};
  if (bench::WaitForMap(display, start + std::chrono::seconds(20))) {
    sample.MapMilliseconds = bench::Milliseconds(TClock::now() - start);
  }
  std::string line;
  char buffer[256];
  ssize_t count = 0;
  while ((count = read(output[0], buffer, sizeof buffer)) != 0) {
    if (count < 0 && errno != EINTR) {
      break;
    }
    if (count > 0) {
      line.append(buffer, static_cast<std::size_t>(count));
    }
  }
  close(output[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (sample.MapMilliseconds == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(line.c_str(), "%lf %lf", &sample.StartupMilliseconds, &sample.PlotMilliseconds) !=
          2) {
    throw std::runtime_error(
        probe + (WIFEXITED(status) ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                   : std::string(" was killed by a signal")));
  }
  return sample;
}

int Usage() {
  std::fputs("usage: first_plot_bench [--runs N] [--warmup N] PROBE PLOT_MODULE_FILE PROGRAM\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  int runs = 30;
  int warmup = 3;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--runs" || argument == "--warmup") && i + 1 < argc) {
      (argument == "--runs" ? runs : warmup) = std::atoi(argv[++i]);
    } else if (argument.starts_with("--")) {
      return Usage();
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 3 || runs < 1 || warmup < 0) {
    return Usage();
  }
  const std::string& probe = files[0];
  const std::string& module = files[1];
  const std::string& program = files[2];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("first_plot_bench: cannot open the X display\n", stderr);
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  try {
    for (int i = 0; i < warmup; ++i) {
      MapOnce(display, program);
      ProbeOnce(display, probe, module);
    }
    std::vector<double> mapped;
    std::vector<double> probeMapped;
    std::vector<double> painted;
    std::vector<double> plotted;
    for (int i = 0; i < runs; ++i) {
      // Alternate which of the two goes first.
      for (int turn = 0; turn < 2; ++turn) {
        if ((i + turn) % 2 == 0) {
          mapped.push_back(MapOnce(display, program));
        } else {
          const TProbeSample sample = ProbeOnce(display, probe, module);
          probeMapped.push_back(sample.MapMilliseconds);
          painted.push_back(sample.StartupMilliseconds);
          plotted.push_back(sample.PlotMilliseconds);
        }
      }
    }
    const double map = bench::Median(mapped);
    const double probeMap = bench::Median(probeMapped);
    const double paint = bench::Median(painted);
    const double plot = bench::Median(plotted);
    std::printf("medians of %d runs each, alternated, after %d warm-up runs each\n", runs, warmup);
    std::printf("%-52s %8.2f ms  %s\n", "main window start-up: spawn to MapNotify", map,
                program.c_str());
    std::printf("%-52s %8.2f ms  %s\n", "main window start-up: spawn to MapNotify", probeMap,
                probe.c_str());
    std::printf("%-52s %8.2f ms  %s\n", "main window start-up: spawn to first paint done", paint,
                probe.c_str());
    std::printf("%-52s %8.2f ms  %s\n", "Ctrl+G after a press: to the plot's first paint done",
                plot, probe.c_str());
    std::printf("%-52s %8.3fx\n", "ratio plot / start-up to MapNotify", plot / map);
    std::printf("%-52s %8.3fx\n", "ratio plot / start-up to first paint", plot / paint);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "first_plot_bench: %s\n", error.what());
    XCloseDisplay(display);
    return 1;
  }
  XCloseDisplay(display);
  return 0;
}
