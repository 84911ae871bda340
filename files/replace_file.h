#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// <windows.h> defines ReplaceFile as a macro for its own function.
#ifdef ReplaceFile
#undef ReplaceFile
#endif

namespace files {

// WRITING A FILE THE USER NAMED
// A picture or a table is written whole or not at all, to exactly the file
// named, and a failure says why. The name is bytes, as the system takes it:
// no text encoding stands between the user's name and the file written.

// A write that failed. what() is the reason, as strerror gives it ("No space
// left on device"; on Windows the system's own sentence in UTF-8), or a
// sentence of ours where the system has no error number for it.
class TFileError : public std::runtime_error {
 public:
  explicit TFileError(const std::string& reason) : std::runtime_error(reason) {}
};

// Puts contents in the file at path:
// - a regular file, or a name that does not exist yet, gets a new file
//   written beside it under a temporary name, flushed to the disk and then
//   renamed into place, so that a failure at any point leaves the old file
//   as it was and no temporary file behind. A replaced file keeps its mode,
//   and its owner and group where this process may set them; a file this
//   process may not write (a read-only one, for a user other than root) is
//   refused like a plain write would be;
// - a symbolic link stays one: what it points to gets the contents, by the
//   same rules (a link to nothing gets its target created);
// - a FIFO or a character device is opened and written in place, as cp
//   does (a FIFO waits for its reader);
// - anything else (a directory, a socket, a block device) is refused.
// Throws TFileError with the reason on any failure.
// On Windows the name is UTF-8; a regular file or a new name is written the
// same way, an existing file keeping its attributes and security (a
// read-only one is refused), and a directory is refused.
void ReplaceFile(const std::string& path, std::string_view contents);

}  // namespace files
