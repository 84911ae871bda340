/*
 * Makes a randomly named directory beside the target file, or in the system's temporary directory
 * when that fails, and removes it with its contents on destruction. Paths cross between bytes and
 * fs::path through PathOfName and NameOfPath.
 */
#include "sheet/scratch_directory.h"

#include <random>
#include <system_error>

#include "files/replace_file.h"

namespace sheet {

namespace {

namespace fs = std::filesystem;

// The directory the file named lies in: "." for a bare name.
fs::path DirectoryOf(const std::string& fileName) {
  const fs::path parent = PathOfName(fileName).parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// A new directory in parent, under a name no other file there has; empty
// with the reason when parent takes none.
fs::path MakeDirectoryIn(const fs::path& parent, std::error_code& error) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  // Both bounds are inclusive and sizeof counts the closing null: 37 - 2 = 35, the index of '9'.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".rootfinder-";
    for (int i = 0; i < 10; ++i) {
      name += Letters[pick(random)];
    }
    name += ".tmp";
    const fs::path path = parent / name;
    if (fs::create_directory(path, error)) {
      // A directory that cannot be narrowed to its owner is removed again, and the removal's own
      // error is kept apart so that the caller gets the first one.
      fs::permissions(path, fs::perms::owner_all, error);
      if (error) {
        std::error_code ignored;
        fs::remove(path, ignored);
        return {};
      }
      return path;
    }
    // False without an error means the name is taken by a directory: try another.
    if (error) {
      return {};
    }
  }
  // After 100 taken names error is still clear, so a reason is set here.
  error = std::make_error_code(std::errc::file_exists);
  return {};
}

}  // namespace

fs::path PathOfName(const std::string& fileName) {
#ifdef _WIN32
  // char8_t makes the path read the bytes as UTF-8, not in the ANSI code page.
  return fs::path(std::u8string(fileName.begin(), fileName.end()));
#else
  return fs::path(fileName);
#endif
}

std::string NameOfPath(const fs::path& path) {
#ifdef _WIN32
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
#else
  return path.string();
#endif
}

TScratchDirectory::TScratchDirectory(const std::string& fileName) {
  std::error_code besideError;
  Path_ = MakeDirectoryIn(DirectoryOf(fileName), besideError);
  if (!Path_.empty()) {
    return;
  }
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (!error) {
    Path_ = MakeDirectoryIn(temporary, error);
  }
  if (Path_.empty()) {
    throw files::TFileError(besideError.message());
  }
}

TScratchDirectory::~TScratchDirectory() {
  std::error_code ignored;
  fs::remove_all(Path_, ignored);
}

}  // namespace sheet
