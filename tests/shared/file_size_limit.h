#pragma once

// A disk that fills up after a few bytes, without root: while a
// TFileSizeLimit lives, no file this process or a process it starts writes
// may grow beyond the limit. A write past it fails with EFBIG ("File too
// large"), just as a full disk fails with ENOSPC, since SIGXFSZ, which would
// end the writer, is ignored meanwhile (both are inherited across exec).

#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Previous_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &PreviousAction_);
    const rlimit limit{bytes, Previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Previous_);
    sigaction(SIGXFSZ, &PreviousAction_, nullptr);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit Previous_{};
  struct sigaction PreviousAction_ {};
};
