// Whole-process start-up: from spawning a program to the X server mapping
// its first top-level window, and the peak resident memory of the program
// once that window is shown. Two programs are started in turn, the same
// number of times each, and the medians and their ratio are printed.
//
//   startup_bench [--runs N] [--warmup N] [--settle-ms N] PROGRAM BASELINE
//
// Needs an X display ($DISPLAY) with no window manager, so that the map
// request of the program's window is the map itself (startup_bench.sh runs
// it under its own Xvfb).

#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_timing.h"

extern char** environ;

namespace {

using bench::Median;
using bench::TClock;

struct TSample {
  double Milliseconds;
  double PeakMiB;
};

// VmHWM of a process, in MiB.
double PeakResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) {
      return std::stod(line.substr(6)) / 1024.0;
    }
  }
  throw std::runtime_error("no VmHWM for process " + std::to_string(pid));
}

TSample StartOnce(Display* display, const std::string& program, int settleMilliseconds) {
  XSync(display, True);  // drop the events of the run before
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const auto start = TClock::now();
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  const bool mapped = bench::WaitForMap(display, start + std::chrono::seconds(20));
  const auto end = TClock::now();
  if (!mapped) {
    bench::KillAndReap(pid);
    throw std::runtime_error(program + " mapped no window within 20 s");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMilliseconds));
  const double peak = PeakResidentMiB(pid);
  bench::KillAndReap(pid);
  return {bench::Milliseconds(end - start), peak};
}

int Usage() {
  std::fputs("usage: startup_bench [--runs N] [--warmup N] [--settle-ms N] PROGRAM BASELINE\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  int runs = 30;
  int warmup = 5;
  int settle = 100;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--runs" || argument == "--warmup" || argument == "--settle-ms") &&
        i + 1 < argc) {
      const int value = std::atoi(argv[++i]);
      (argument == "--runs" ? runs : argument == "--warmup" ? warmup : settle) = value;
    } else if (argument.starts_with("--")) {
      return Usage();
    } else {
      programs.push_back(argument);
    }
  }
  if (programs.size() != 2 || runs < 1 || warmup < 0 || settle < 0) {
    return Usage();
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("startup_bench: cannot open the X display\n", stderr);
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  try {
    for (int i = 0; i < warmup; ++i) {
      for (const std::string& program : programs) {
        StartOnce(display, program, 0);
      }
    }
    std::vector<double> times[2];
    std::vector<double> peaks[2];
    for (int i = 0; i < runs; ++i) {
      // Alternate which of the two goes first.
      for (int turn = 0; turn < 2; ++turn) {
        const int which = (i + turn) % 2;
        const TSample sample = StartOnce(display, programs[which], settle);
        times[which].push_back(sample.Milliseconds);
        peaks[which].push_back(sample.PeakMiB);
      }
    }
    const double time[2] = {Median(times[0]), Median(times[1])};
    const double peak[2] = {Median(peaks[0]), Median(peaks[1])};
    std::printf(
        "spawn to MapNotify and peak resident memory (VmHWM %d ms after the map),\n"
        "medians of %d runs each, alternated, after %d warm-up runs each\n",
        settle, runs, warmup);
    std::printf("%-12s %10s %12s  %s\n", "", "time", "memory", "program");
    for (int which = 0; which < 2; ++which) {
      std::printf("%-12s %7.2f ms %8.2f MiB  %s\n", which == 0 ? "program" : "baseline",
                  time[which], peak[which], programs[which].c_str());
    }
    std::printf("%-12s %9.3fx %11.3fx\n", "ratio", time[0] / time[1], peak[0] / peak[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_bench: %s\n", error.what());
    XCloseDisplay(display);
    return 1;
  }
  XCloseDisplay(display);
  return 0;
}
