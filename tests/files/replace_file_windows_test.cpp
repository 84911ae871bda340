// The Windows writer of saved files: a name in UTF-8 is the file written, the
// whole contents or nothing, and a failure says why and leaves the old file
// and no temporary file behind.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/replace_file.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory and reads results back through native paths, so a name
// misread by the writer shows up as a missing or extra file.
class WindowsReplaceFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at once apart; what an earlier process with the
    // same id left is removed first.
    Directory =
        fs::temp_directory_path() / ("rootfinder-files-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(Directory);
    fs::create_directories(Directory);
  }
  void TearDown() override {
    for (const auto& entry : fs::recursive_directory_iterator(Directory)) {
      // Windows refuses to delete a read-only file, and one test makes such a file, so the
      // attribute is cleared before the removal.
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(Directory);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // In no fixed order: sort before comparing more than one name.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Directory)) {
      names.push_back(Utf8(entry.path().filename()));
    }
    return names;
  }
  // The UTF-8 bytes of a path, as the program hands names on.
  static std::string Utf8(const fs::path& path) {
    // u8string gives char8_t, so the bytes are copied one by one into a plain string.
    // path::string() would use the system's code page instead.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
  }

  fs::path Directory;
};

TEST_F(WindowsReplaceFile, WritesANewFileAndReplacesAnOldOne) {
  const fs::path file = Directory / "run.csv";
  files::ReplaceFile(Utf8(file), "first");
  EXPECT_EQ(Read(file), "first");
  files::ReplaceFile(Utf8(file), std::string(100000, 'x'));
  EXPECT_EQ(Read(file), std::string(100000, 'x'));
  EXPECT_EQ(Listing(), std::vector<std::string>{"run.csv"}) << "a temporary file is left";
}

TEST_F(WindowsReplaceFile, ACyrillicNameIsTheFileWritten) {
  const fs::path file = Directory / fs::path(u8"график.png");
  files::ReplaceFile(Utf8(file), "picture");
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(Read(file), "picture");
}

TEST_F(WindowsReplaceFile, FailuresSayWhyAndKeepTheOldFile) {
  const fs::path readOnly = Directory / "old.png";
  { std::ofstream(readOnly, std::ios::binary) << "old"; }
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  const fs::path folder = Directory / "folder.svg";
  fs::create_directory(folder);
  // Three different causes: a read-only file, a directory in the file's place and a parent
  // directory that does not exist.
  for (const fs::path& target : {readOnly, folder, Directory / "missing" / "run.pdf"}) {
    try {
      files::ReplaceFile(Utf8(target), "new");
      ADD_FAILURE() << "no error for " << target.string();
    } catch (const files::TFileError& error) {
      // Only a non-empty reason is asked for, as the system's wording depends on its language.
      EXPECT_STRNE(error.what(), "") << target.string();
    }
  }
  EXPECT_EQ(Read(readOnly), "old");
  std::vector<std::string> listing = Listing();
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, (std::vector<std::string>{"folder.svg", "old.png"}));
}

TEST_F(WindowsReplaceFile, ANameThatIsNotUtf8IsRefused) {
  // The byte \xfe never occurs in UTF-8. The name must be refused rather than written with a
  // replacement character, so the directory stays empty.
  EXPECT_THROW(files::ReplaceFile(Utf8(Directory) + "\\f_\xfe.png", "x"), files::TFileError);
  EXPECT_TRUE(Listing().empty());
}

}  // namespace
