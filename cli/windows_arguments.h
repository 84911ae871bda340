#pragma once

#include <string>
#include <vector>

// The Windows entries' arguments and standard streams, for the companion
// and the picture helper.
namespace cli {

// A program's UTF-16 arguments as UTF-8, and an argv of them that lives as
// long as this object.
class TUtf8Arguments {
 public:
  TUtf8Arguments(int argc, wchar_t* argv[]);
  [[nodiscard]] int Count() const { return static_cast<int>(Arguments_.size()); }
  [[nodiscard]] char** Argv() { return Argv_.data(); }

 private:
  std::vector<std::string> Arguments_;
  std::vector<char*> Argv_;
};

// Writes stdout and stderr byte for byte: no "\r" before each "\n", and the
// UTF-8 bytes pass unchanged.
void UseBinaryStdio();

}  // namespace cli
