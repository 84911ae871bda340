#include "cli/plot_helper.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/checked_output.h"

namespace cli {

namespace {

// The picture helper beside the running program (the build tree), else
// where an installation puts it, relative to the program's bin directory.
std::string FindPlotHelper() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    return {};
  }
  std::string directory(self, static_cast<std::size_t>(length));
  directory.erase(directory.rfind('/') + 1);
  for (const char* relative : {"rootfinder-plot", "../libexec/rootfinder/rootfinder-plot"}) {
    std::string candidate = directory + relative;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

}  // namespace

int RunPlotHelper(int argc, char* argv[]) {
  const std::string helper = FindPlotHelper();
  if (helper.empty()) {
    WriteStderr("rootfinder-cli: the picture helper rootfinder-plot is not installed\n");
    return 1;
  }
  // The helper takes the same arguments and prints the same report; it
  // replaces this process, so its exit status is the companion's.
  std::vector<char*> arguments(argv, argv + argc);
  arguments[0] = const_cast<char*>(helper.c_str());
  arguments.push_back(nullptr);
  execv(helper.c_str(), arguments.data());
  const int code = errno;
  WriteStderr("rootfinder-cli: cannot run " + helper + ": " + std::strerror(code) + "\n");
  return 1;
}

}  // namespace cli
