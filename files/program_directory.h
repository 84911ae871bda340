#pragma once

#include <string>

namespace files {

// The running program's directory, with its final '/', as the system names
// it (bytes, not text); empty when the system does not tell. POSIX only.
std::string ProgramDirectory();

}  // namespace files
