#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "cli/floating_point.h"
#include "cli/plot_options.h"

int main(int argc, char* argv[]) {
  cli::SetFloatingPointEnvironment();
  return cli::RunWithCheckedStdout([&] {
    if (const auto status = cli::RunOption(argc, argv)) {
      return *status;
    }
    return cli::RunConsole(argc, argv);
  });
}
