#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>

namespace cli {

// CHECKED STDOUT
// Everything the companion prints on stdout goes through these functions, so
// that a full disk or a reader that went away (with SIGPIPE ignored) ends the
// run with "rootfinder-cli: write error: <reason>" on stderr and status 1,
// instead of a silent status 0. With SIGPIPE at its default the process still
// dies of the signal, as a pipeline such as "| head -3" expects.

// A write to stdout that the system refused. what() is the reason, as
// strerror gives it: "No space left on device".
class TWriteError : public std::runtime_error {
 public:
  explicit TWriteError(int errorNumber);

  [[nodiscard]] int ErrorNumber() const noexcept { return ErrorNumber_; }

 private:
  int ErrorNumber_;
};

// Writes text to stdout. Throws TWriteError as soon as the stream reports a
// failure, which ends the work in progress.
void WriteStdout(std::string_view text);

// Writes text and a line break to stdout; throws as WriteStdout.
void WriteStdoutLine(std::string_view line);

// Pushes what stdout holds in its buffer to the system, so that it comes
// before a message on stderr. A failure is not thrown but remembered and
// reported when RunWithCheckedStdout closes stdout.
void FlushStdout() noexcept;

// Runs work, then flushes and closes stdout. Returns the status work
// returned, or 1 when any write to stdout failed, in work or at the close;
// the first failure's reason is then printed on stderr as
// "rootfinder-cli: write error: No space left on device".
int RunWithCheckedStdout(const std::function<int()>& work);

// A writer that takes the text meant for stdout or stderr in place of the C
// stream (on Windows, the console's own wide-character output). It returns
// 0, or the errno that says why the text could not be written.
using TTextWriter = std::function<int(std::string_view)>;

// From now on stdout's text goes to writer; a failure is as a failed write
// to stdout.
void SetStdoutWriter(TTextWriter writer);

// From now on stderr's text goes to writer.
void SetStderrWriter(TTextWriter writer);

// STDERR

// Writes text to stderr, as it is. A failure there is not checked: there is
// nowhere left to report it.
void WriteStderr(std::string_view text);

}  // namespace cli
