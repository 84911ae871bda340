#include "cli/checked_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace cli {

namespace {

// The errno of the first failed write or flush of stdout, 0 while none failed.
int FirstFailure = 0;

// Where the text goes instead of the C streams, when set.
TTextWriter StdoutWriter;
TTextWriter StderrWriter;

void Remember(int errorNumber) {
  if (FirstFailure == 0) {
    // A stream can fail without the system naming a reason; call it EIO then.
    FirstFailure = errorNumber != 0 ? errorNumber : EIO;
  }
}

}  // namespace

TWriteError::TWriteError(int errorNumber)
    : std::runtime_error(std::strerror(errorNumber)), ErrorNumber_(errorNumber) {}

void SetStdoutWriter(TTextWriter writer) { StdoutWriter = std::move(writer); }

void SetStderrWriter(TTextWriter writer) { StderrWriter = std::move(writer); }

void WriteStdout(std::string_view text) {
  if (StdoutWriter) {
    if (const int failure = StdoutWriter(text); failure != 0) {
      throw TWriteError(failure);
    }
    return;
  }
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    throw TWriteError(errno != 0 ? errno : EIO);
  }
}

void WriteStdoutLine(std::string_view line) {
  WriteStdout(line);
  WriteStdout("\n");
}

void FlushStdout() noexcept {
  errno = 0;
  if (std::fflush(stdout) != 0) {
    Remember(errno);
  }
}

void WriteStderr(std::string_view text) {
  if (StderrWriter) {
    StderrWriter(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

int RunWithCheckedStdout(const std::function<int()>& work) {
  int status = 1;
  try {
    status = work();
  } catch (const TWriteError& error) {
    Remember(error.ErrorNumber());
  }
  // A stream that failed earlier keeps its error flag even when the close
  // itself has nothing left to write.
  const bool failedBefore = std::ferror(stdout) != 0;
  errno = 0;
  if (std::fclose(stdout) != 0) {
    Remember(errno);
  }
  if (failedBefore) {
    Remember(EIO);
  }
  if (FirstFailure != 0) {
    WriteStderr(std::string("rootfinder-cli: write error: ") + std::strerror(FirstFailure) + "\n");
    return 1;
  }
  return status;
}

}  // namespace cli
