#pragma once

// What the whole-process benchmarks share: the clock, waiting for the X
// server to map a top-level window, stopping a program they started, and
// the median of their samples.

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// std::chrono::steady_clock is CLOCK_MONOTONIC, one clock for every process
// of the machine: a program started by a benchmark can time itself from the
// moment it was spawned.
using TClock = std::chrono::steady_clock;

// Waits for the next MapNotify of a child of the root window (the caller
// selected SubstructureNotifyMask on it).
inline bool WaitForMap(Display* display, TClock::time_point deadline) {
  while (true) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) {
        return true;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    if (left <= 0) {
      return false;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left));
  }
}

inline void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

inline double Milliseconds(TClock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
