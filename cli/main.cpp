#include "cli/console_run.h"
#include "cli/floating_point.h"

int main(int argc, char* argv[]) {
  cli::SetFloatingPointEnvironment();
  return cli::RunConsole(argc, argv);
}
