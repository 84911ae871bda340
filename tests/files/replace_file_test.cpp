// Writing the file the user named: exactly that file, whole or not at all,
// whatever kind of file the name leads to.

#include "files/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device_node.h"
#include "fifo_reader.h"
#include "file_size_limit.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteOld(const std::string& path, const std::string& contents, mode_t mode = 0644) {
  { std::ofstream(path, std::ios::binary) << contents; }
  // The mode is set after creation because the umask would take bits away from a mode given at
  // creation.
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// Follows links, so for a link it gives the mode of the target. The mask drops the file type and
// keeps the permission, set-id and sticky bits.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

mode_t CurrentUmask() {
  // The umask can be read only by setting it, so it is changed for a moment and put back. It
  // belongs to the whole process: no other thread should be creating files meanwhile.
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// Each test writes in a directory of its own, so that a temporary file left
// behind shows in its listing.
class ReplaceFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "replace_file_XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the path is taken from the string
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::string At(const std::string& name) const { return Dir + "/" + name; }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets the tests compare whole lists. Names compare as
    // unsigned bytes, so one with \xEF comes before one with \xFE.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Dir;
};

const std::string NewContents = "new contents\n";

TEST_F(ReplaceFileTest, ANewFileGetsTheModesOfANewFile) {
  files::ReplaceFile(At("run.png"), NewContents);
  EXPECT_EQ(ReadAll(At("run.png")), NewContents);
  // With a umask of 022 this is 0644. A writer that goes through a private 0600 temporary file has
  // to widen its mode to pass.
  EXPECT_EQ(ModeOf(At("run.png")), 0666 & ~CurrentUmask());
  EXPECT_EQ(Listing(), std::vector<std::string>{"run.png"});
}

// A name is bytes: one that is not UTF-8 names that very file, and the file
// whose name is its UTF-8 reading stays as it was.
TEST_F(ReplaceFileTest, ANameThatIsNotUtf8IsUsedAsItsBytes) {
  // \xEF\xBF\xBD is U+FFFD, the character decoders put in place of invalid bytes such as \xFE. A
  // writer that decoded and re-encoded the name would hit this file instead.
  const std::string replacementReading = "f_\xEF\xBF\xBD.png";
  WriteOld(At(replacementReading), "someone else's file");
  files::ReplaceFile(At("f_\xFE.png"), NewContents);
  EXPECT_EQ(ReadAll(At("f_\xFE.png")), NewContents);
  EXPECT_EQ(ReadAll(At(replacementReading)), "someone else's file");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"f_\xEF\xBF\xBD.png", "f_\xFE.png"}));
}

TEST_F(ReplaceFileTest, AReplacedFileKeepsItsMode) {
  // The file is written anew in each round over the one from the round before, which works because
  // the owner may write in all four modes.
  for (const mode_t mode : {0600, 0640, 0664, 0755}) {
    WriteOld(At("run.svg"), "old", mode);
    files::ReplaceFile(At("run.svg"), NewContents);
    EXPECT_EQ(ReadAll(At("run.svg")), NewContents) << std::oct << mode;
    EXPECT_EQ(ModeOf(At("run.svg")), mode) << std::oct << mode;
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"run.svg"});
}

// Root may replace a read-only file, which stays read-only; anyone else is
// refused as a plain write would be, and the file is left alone.
TEST_F(ReplaceFileTest, AReadOnlyFileStaysReadOnly) {
  WriteOld(At("run.pdf"), "old", 0444);
  // The directory itself is writable, so a rename over the file would succeed whatever the file's
  // mode; the refusal therefore has to come from a check of the file, not from the replacement.
  if (geteuid() == 0) {
    files::ReplaceFile(At("run.pdf"), NewContents);
    EXPECT_EQ(ReadAll(At("run.pdf")), NewContents);
  } else {
    try {
      files::ReplaceFile(At("run.pdf"), NewContents);
      FAIL() << "a read-only file was replaced";
    } catch (const files::TFileError& error) {
      EXPECT_STREQ(error.what(), std::strerror(EACCES));
    }
    EXPECT_EQ(ReadAll(At("run.pdf")), "old");
  }
  EXPECT_EQ(ModeOf(At("run.pdf")), 0444U);
  EXPECT_EQ(Listing(), std::vector<std::string>{"run.pdf"});
}

struct TLinkCase {
  const char* Name;
  const char* LinkTo;   // what the link "run.png" holds
  const char* Written;  // the file that then holds the contents
  bool Existed;         // whether that file was there before
};

// Each row points "run.png" at another place in the same small tree and looks for the contents at
// the end of the links.
class ReplaceThroughLinkTest : public ReplaceFileTest,
                               public testing::WithParamInterface<TLinkCase> {};

TEST_P(ReplaceThroughLinkTest, TheLinkStaysAndItsTargetGetsTheContents) {
  fs::create_directory(At("sub"));
  WriteOld(At("sub/target.png"), "old", 0640);
  // chain.png leads to sub/link2.png, which holds just "target.png". That text counts from sub,
  // the link's own directory; resolved from the test's directory it would miss the file.
  ASSERT_EQ(symlink("sub/link2.png", At("chain.png").c_str()), 0);
  ASSERT_EQ(symlink("target.png", At("sub/link2.png").c_str()), 0);
  ASSERT_EQ(symlink(GetParam().LinkTo, At("run.png").c_str()), 0);

  files::ReplaceFile(At("run.png"), NewContents);
  EXPECT_TRUE(fs::is_symlink(At("run.png")));
  EXPECT_EQ(fs::read_symlink(At("run.png")), GetParam().LinkTo);
  EXPECT_EQ(ReadAll(At(GetParam().Written)), NewContents);
  if (GetParam().Existed) {
    EXPECT_EQ(ModeOf(At(GetParam().Written)), 0640U);
  }
  EXPECT_TRUE(fs::is_symlink(At("sub/link2.png")));
  // sub starts with two entries, target.png and link2.png; a target that did not exist makes
  // three. One more would be a temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(At("sub")), fs::directory_iterator()),
            GetParam().Existed ? 2 : 3)
      << "a temporary file was left beside the target";
}

const TLinkCase LinkCases[] = {
    {"RelativeLink", "sub/target.png", "sub/target.png", true},
    {"ChainOfLinks", "chain.png", "sub/target.png", true},
    {"LinkToNothingCreatesItsTarget", "sub/new.png", "sub/new.png", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, ReplaceThroughLinkTest, testing::ValuesIn(LinkCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ReplaceFileTest, AnAbsoluteLinkToACharacterDeviceIsWrittenInPlace) {
  // Making a device node usually needs privileges, so the test is skipped where it cannot be done.
  if (!MakeNullDevice(At("null"))) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  ASSERT_EQ(symlink(At("null").c_str(), At("null.png").c_str()), 0);
  files::ReplaceFile(At("null.png"), NewContents);
  EXPECT_TRUE(fs::is_symlink(At("null.png")));
  // A writer that renamed a new file into place would have turned the node into a regular file.
  EXPECT_TRUE(fs::is_character_file(At("null")));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"null", "null.png"}));
}

TEST_F(ReplaceFileTest, AFullDeviceSaysSo) {
  if (!MakeFullDevice(At("full"))) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  try {
    files::ReplaceFile(At("full"), NewContents);
    // Does not return from the test, as FAIL would, so the checks after the handler still run.
    ADD_FAILURE() << "a write to a full device succeeded";
  } catch (const files::TFileError& error) {
    EXPECT_STREQ(error.what(), std::strerror(ENOSPC));
  }
  EXPECT_TRUE(fs::is_character_file(At("full")));
  EXPECT_EQ(Listing(), std::vector<std::string>{"full"});
}

// A FIFO is written where it is, as cp does, for the reader at its other end.
TEST_F(ReplaceFileTest, AFifoIsWrittenToItsReader) {
  ASSERT_EQ(mkfifo(At("pipe.png").c_str(), 0600), 0);
  // 1 << 20 is 1048576 bytes, so the writer has to go on after the pipe fills, as the reader
  // drains it. The reader must already be running, or the write would wait for good.
  const std::string contents(1 << 20, 'p');  // more than a pipe holds
  TFifoReader reader(At("pipe.png"));
  ASSERT_TRUE(reader.IsOpen());
  files::ReplaceFile(At("pipe.png"), contents);
  const std::string received = reader.Finish();
  EXPECT_EQ(received.size(), contents.size());
  EXPECT_EQ(received, contents);
  EXPECT_TRUE(fs::is_fifo(At("pipe.png")));
  EXPECT_EQ(Listing(), std::vector<std::string>{"pipe.png"});
}

// A reader that goes away is a failed write, not the end of the process.
TEST_F(ReplaceFileTest, AFifoWhoseReaderLeavesFailsWithoutASignal) {
  ASSERT_EQ(mkfifo(At("pipe.png").c_str(), 0600), 0);
  // Opening a FIFO for reading waits until a writer opens it, so this needs a thread of its own.
  std::thread reader([&] {
    const int descriptor = open(At("pipe.png").c_str(), O_RDONLY);
    char first[16];
    EXPECT_GT(read(descriptor, first, sizeof first), 0);
    close(descriptor);
  });
  try {
    // The 4 MiB cannot fit in the pipe, so the writer is still busy when the reader closes after
    // at most 16 bytes. A short text could be written whole before that and no error would come.
    files::ReplaceFile(At("pipe.png"), std::string(4 << 20, 'p'));
    // FAIL would return here with the thread still joinable, and destroying such a thread ends the
    // process.
    ADD_FAILURE() << "the write to a closed pipe succeeded";
  } catch (const files::TFileError& error) {
    EXPECT_STREQ(error.what(), std::strerror(EPIPE));
  }
  reader.join();
}

struct TRefusalCase {
  const char* Name;
  std::function<void(const std::string& dir)> Prepare;
  const char* Path;  // in the test's directory, or absolute, or empty
  // Held as a string because strerror may reuse its buffer; each row needs its own copy of the
  // text.
  std::string Reason;
};

class ReplaceRefusalTest : public ReplaceFileTest,
                           public testing::WithParamInterface<TRefusalCase> {};

TEST_P(ReplaceRefusalTest, FailsWithTheReasonAndChangesNothing) {
  GetParam().Prepare(Dir);
  // Taken after Prepare, so that what the row itself created is not counted as a change.
  const std::vector<std::string> before = Listing();
  const std::string given = GetParam().Path;
  // An empty name must stay empty: At("") would give the test's directory with a slash, a
  // different case.
  const std::string path = given.empty() || given.starts_with('/') ? given : At(given);
  try {
    files::ReplaceFile(path, NewContents);
    FAIL() << "no error for " << path;
  } catch (const files::TFileError& error) {
    EXPECT_EQ(error.what(), GetParam().Reason);
  }
  EXPECT_EQ(Listing(), before);
}

// For rows that need no preparation; calling an empty std::function would throw instead.
void Nothing(const std::string& /*dir*/) {}

const TRefusalCase RefusalCases[] = {
    {"MissingDirectory", Nothing, "missing/run.png", std::strerror(ENOENT)},
    {"FileAsDirectory", [](const std::string& dir) { WriteOld(dir + "/file", "x"); },
     "file/run.png", std::strerror(ENOTDIR)},
    {"Directory", [](const std::string& dir) { fs::create_directory(dir + "/run.png"); }, "run.png",
     std::strerror(EISDIR)},
    {"Socket",
     [](const std::string& dir) {
       const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       const std::string path = dir + "/run.svg";
       // sun_path is a short fixed array. Strictly less leaves room for the terminating NUL, which
       // the copy below includes.
       ASSERT_LT(path.size(), sizeof address.sun_path);
       std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
       // bind creates the socket's entry in the directory, and it stays there after the descriptor
       // is closed.
       ASSERT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       close(descriptor);
     },
     "run.svg", "not a regular file, a FIFO or a character device"},
    {"LoopOfLinks",
     [](const std::string& dir) {
       // The two links name each other, so following either never reaches a file. A link may be
       // made before its target exists.
       ASSERT_EQ(symlink("b.png", (dir + "/a.png").c_str()), 0);
       ASSERT_EQ(symlink("a.png", (dir + "/b.png").c_str()), 0);
     },
     "a.png", std::strerror(ELOOP)},
    {"EmptyName", Nothing, "", std::strerror(ENOENT)},
};

INSTANTIATE_TEST_SUITE_P(Rows, ReplaceRefusalTest, testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A write that fails part-way, as on a full disk, keeps the old file byte
// for byte, and a new name stays free.
TEST_F(ReplaceFileTest, AWriteFailingPartWayKeepsTheOldFile) {
  // The old 3000 bytes fit under the limit of 4096 and the new 65536 do not, so the write fails
  // after it has begun. A writer that truncated the old file first would have lost it by then.
  const std::string old(3000, 'o');
  WriteOld(At("old.png"), old, 0640);
  const std::string contents(64 * 1024, 'n');
  for (const char* name : {"old.png", "new.png"}) {
    // Declared inside the loop, so each name gets a limit of its own that ends with the round.
    const TFileSizeLimit limit(4096);
    try {
      files::ReplaceFile(At(name), contents);
      ADD_FAILURE() << name << " was written past the limit";
    } catch (const files::TFileError& error) {
      EXPECT_STREQ(error.what(), std::strerror(EFBIG)) << name;
    }
  }
  EXPECT_EQ(ReadAll(At("old.png")), old);
  EXPECT_EQ(ModeOf(At("old.png")), 0640U);
  // Neither a temporary file nor a partial new.png may remain.
  EXPECT_EQ(Listing(), std::vector<std::string>{"old.png"});
}

}  // namespace
