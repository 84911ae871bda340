// The companion's entry on Windows: the same contract as on Linux. The
// arguments arrive as UTF-16 and are handed on as UTF-8; stdout and stderr
// are written byte for byte, UTF-8 with "\n" line ends.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "rootfinder/floating_point.h"

namespace {

std::string ToUtf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating NUL
  return utf8;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  rootfinder::EnsureFloatingPointEnvironment();
  // Binary mode: no "\r" before each "\n", and the UTF-8 bytes pass unchanged.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);

  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    arguments.push_back(ToUtf8(argv[i]));
  }
  std::vector<char*> utf8Argv;
  for (std::string& argument : arguments) {
    utf8Argv.push_back(argument.data());
  }
  utf8Argv.push_back(nullptr);

  // A console shows the UTF-8 bytes as text only with its output code page
  // set so; the user's console gets its own code page back afterwards.
  const UINT consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage != 0) {
    SetConsoleOutputCP(CP_UTF8);
  }
  const int status =
      cli::RunWithCheckedStdout([&] { return cli::RunConsole(argc, utf8Argv.data()); });
  std::fflush(stderr);
  if (consoleCodePage != 0) {
    SetConsoleOutputCP(consoleCodePage);
  }
  return status;
}
