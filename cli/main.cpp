#include "cli/console_run.h"

int main(int argc, char* argv[]) { return cli::RunConsole(argc, argv); }
