// The companion's entry on Windows: the same contract as on Linux. The
// arguments arrive as UTF-16 and are handed on as UTF-8; stdout and stderr
// are written byte for byte, UTF-8 with "\n" line ends.

#include <windows.h>

#include <cstdio>

#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "cli/options.h"
#include "cli/windows_arguments.h"
#include "rootfinder/floating_point.h"

int wmain(int argc, wchar_t* argv[]) {
  rootfinder::EnsureFloatingPointEnvironment();
  cli::UseBinaryStdio();
  cli::TUtf8Arguments arguments(argc, argv);

  // A console shows the UTF-8 bytes as text only with its output code page
  // set so; the user's console gets its own code page back afterwards.
  const UINT consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage != 0) {
    SetConsoleOutputCP(CP_UTF8);
  }
  const int status = cli::RunWithCheckedStdout([&] {
    if (const auto option = cli::RunOption(arguments.Count(), arguments.Argv())) {
      return *option;
    }
    return cli::RunConsole(arguments.Count(), arguments.Argv());
  });
  std::fflush(stderr);
  if (consoleCodePage != 0) {
    SetConsoleOutputCP(consoleCodePage);
  }
  return status;
}
