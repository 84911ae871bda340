#pragma once

#include <filesystem>
#include <string>

namespace sheet {

// A directory of this program's own for the files the xlsx library makes on
// the way to a workbook (the workbook itself and its temporary files), so
// that they go where they can be written and none is left behind.
class TScratchDirectory {
 public:
  // A new empty directory, for this user alone, in the directory of the file
  // named (which must take the new file anyway) or, where that one refuses,
  // in the system's temporary directory (a FIFO's /dev, say). Throws
  // files::TFileError with the reason the file's directory gave when neither
  // takes one.
  explicit TScratchDirectory(const std::string& fileName);
  // Removes the directory and everything in it; throws nothing.
  ~TScratchDirectory();
  TScratchDirectory(const TScratchDirectory&) = delete;
  TScratchDirectory& operator=(const TScratchDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return Path_; }

 private:
  std::filesystem::path Path_;
};

// A file name as the system takes it: its bytes (on Windows, UTF-8).
std::filesystem::path PathOfName(const std::string& fileName);

// A path as a file name the xlsx library takes: its bytes (on Windows, UTF-8).
std::string NameOfPath(const std::filesystem::path& path);

}  // namespace sheet
