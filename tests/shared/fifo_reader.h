#pragma once

// The reading end of a FIFO, opened before anything writes to it so that a
// writer's open does not wait, and read on a thread of its own so that a
// writer never blocks on a full pipe. If the FIFO is replaced instead of
// written, it simply receives nothing: no test hangs on a faulty writer.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class TFifoReader {
 public:
  explicit TFifoReader(const std::string& path)
      : Descriptor_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
        Thread_([this] { Drain(); }) {}
  ~TFifoReader() { Finish(); }
  TFifoReader(const TFifoReader&) = delete;
  TFifoReader& operator=(const TFifoReader&) = delete;

  [[nodiscard]] bool IsOpen() const { return Descriptor_ >= 0; }

  // Call once every writer is done: takes what is left and returns it all.
  std::string Finish() {
    Done_ = true;
    if (Thread_.joinable()) {
      Thread_.join();
    }
    if (Descriptor_ >= 0) {
      close(Descriptor_);
      Descriptor_ = -1;
    }
    return Received_;
  }

 private:
  void Drain() {
    if (Descriptor_ < 0) {
      return;
    }
    char buffer[1 << 16];
    for (;;) {
      // Read after checking, so that all that was written before Finish is taken.
      const bool done = Done_;
      pollfd ready{Descriptor_, POLLIN, 0};
      poll(&ready, 1, 20);
      const ssize_t count = read(Descriptor_, buffer, sizeof buffer);
      if (count > 0) {
        Received_.append(buffer, static_cast<std::size_t>(count));
        continue;
      }
      if (done) {
        return;
      }
      // No writer at the moment (read gives 0) or nothing yet (EAGAIN).
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  int Descriptor_;
  std::atomic<bool> Done_ = false;
  std::string Received_;
  std::thread Thread_;
};
