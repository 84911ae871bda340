// A stand-in for the picture helper rootfinder-plot, for the companion's
// tests: it prints its arguments, one a line, then ends as
// FAKE_HELPER_ENDING says: "exit N" with status N, "signal N" by signal N
// at its default action, "wait PIDFILE" by the first signal that ends it
// after writing its process id to PIDFILE.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char* argv[]) {
  for (int i = 0; i < argc; ++i) {
    std::printf("%s\n", argv[i]);
  }
  std::fflush(stdout);
  const char* ending = std::getenv("FAKE_HELPER_ENDING");
  const std::string how = ending != nullptr ? ending : "";
  const std::string value = how.substr(how.find(' ') + 1);
  if (how.starts_with("exit ")) {
    return std::atoi(value.c_str());
  }
  if (how.starts_with("signal ")) {
    const int signal = std::atoi(value.c_str());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 100;
  }
  if (how.starts_with("wait ")) {
    // Written whole under another name first, so that a reader never sees
    // half of it.
    const std::string part = value + ".part";
    if (FILE* file = std::fopen(part.c_str(), "w")) {
      std::fprintf(file, "%ld\n", static_cast<long>(getpid()));
      std::fclose(file);
      std::rename(part.c_str(), value.c_str());
    }
    for (;;) {
      pause();
    }
  }
  std::fprintf(stderr, "fake_plot_helper: FAKE_HELPER_ENDING is '%s'\n", how.c_str());
  return 101;
}
