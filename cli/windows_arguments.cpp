/*
 * Keeps UTF-8 copies of the UTF-16 arguments with a null-terminated argv pointing into them, and
 * switches stdout and stderr to binary mode.
 */
#include "cli/windows_arguments.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "files/windows_text.h"

namespace cli {

TUtf8Arguments::TUtf8Arguments(int argc, wchar_t* argv[]) {
  Arguments_.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    Arguments_.push_back(files::Utf8FromWide(argv[i]));
  }
  // Pointers are taken only after the last string is added.
  for (std::string& argument : Arguments_) {
    Argv_.push_back(argument.data());
  }
  Argv_.push_back(nullptr);
}

void UseBinaryStdio() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace cli
