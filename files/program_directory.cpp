/*
 * Finds the program's directory through Linux's /proc/self/exe link.
 */
#include "files/program_directory.h"

#include <limits.h>
#include <unistd.h>

namespace files {

std::string ProgramDirectory() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    return {};
  }
  // readlink adds no terminating zero, so the length bounds the text.
  std::string directory(self, static_cast<std::size_t>(length));
  directory.erase(directory.rfind('/') + 1);
  return directory;
}

}  // namespace files
