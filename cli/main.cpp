/*
 * Sets the floating-point environment first, then runs the option's command or the plain one with
 * stdout checked.
 */
#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "cli/options.h"
#include "rootfinder/floating_point.h"

int main(int argc, char* argv[]) {
  rootfinder::EnsureFloatingPointEnvironment();
  return cli::RunWithCheckedStdout([&] {
    if (const auto status = cli::RunOption(argc, argv)) {
      return *status;
    }
    return cli::RunConsole(argc, argv);
  });
}
