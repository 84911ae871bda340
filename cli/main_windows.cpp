// The companion's entry on Windows: the same contract as on Linux. The
// arguments arrive as UTF-16 and are handed on as UTF-8; stdout and stderr
// are written byte for byte, UTF-8 with "\n" line ends, to a file or a pipe,
// and as text in UTF-16 to a console.

#include <cstdio>

#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "cli/console_windows.h"
#include "cli/options.h"
#include "cli/windows_arguments.h"
#include "rootfinder/floating_point.h"

int wmain(int argc, wchar_t* argv[]) {
  rootfinder::EnsureFloatingPointEnvironment();
  cli::UseBinaryStdio();
  cli::WriteToConsolesInUtf16();
  cli::TUtf8Arguments arguments(argc, argv);
  const int status = cli::RunWithCheckedStdout([&] {
    if (const auto option = cli::RunOption(arguments.Count(), arguments.Argv())) {
      return *option;
    }
    return cli::RunConsole(arguments.Count(), arguments.Argv());
  });
  std::fflush(stderr);
  return status;
}
