// The companion's --animate through the real executables: the animated GIF
// beside the usual report, read back by giflib's decoder, its frame delay's
// bounds, frames whose texts would be cut, and failed writes.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compute_rows.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the built command-line program to make animated GIFs and checks its exit status, its two
// output streams and the files it leaves. The fixture gives a test a fresh directory with two
// parts: pictures, which receives the GIF and is listed afterwards, and streams, which is handed
// to RunProcess. The table tests turn a row into arguments, run the program and read the GIF back
// through giflib into a plain structure that can be compared. Status 1 stands for a run or a write
// that failed, 2 for arguments or a layout that were refused.
std::string CliPath() {
  const char* path = std::getenv("ROOTFINDER_CLI");
  // An empty variable counts as unset, so the path compiled in is used then too.
  return path != nullptr && *path != '\0' ? path : ROOTFINDER_CLI_BUILT;
}

// What giflib reads of a GIF: its screen, its frames' delays, and whether it
// loops forever (the NETSCAPE2.0 extension with no end to its repeats).
struct TGifInfo {
  // Empty when the file was read; the other fields mean something only then.
  std::string Fault;
  int Width = 0;
  int Height = 0;
  // One entry per image, in hundredths of a second, so the length is also the number of frames.
  std::vector<int> Delays;
  bool LoopsForever = false;
};

// An open or decode error comes back as text in Fault, not as a failed assertion, so the caller
// can report it and stop there.
TGifInfo ReadGifInfo(const std::string& path) {
  TGifInfo info;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    info.Fault = GifErrorString(error);
    return info;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    info.Fault = GifErrorString(gif->Error);
  } else {
    info.Width = gif->SWidth;
    info.Height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock control{};
      // giflib gives a delay of 0 when an image has no graphics control block, so a missing block
      // shows up as a wrong delay and the return value is not needed.
      DGifSavedExtensionToGCB(gif, i, &control);
      info.Delays.push_back(control.DelayTime);
      const SavedImage& image = gif->SavedImages[i];
      // The repeat count lies in the block after the one with the name, so blocks are taken in
      // pairs. With none or one, the loop does not run.
      for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& block = image.ExtensionBlocks[e];
        const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
        // The three bytes are the number 1 and a 16-bit repeat count, low byte first, where 0
        // means without end. Lengths are tested before the bytes are read, and |= keeps a match
        // from an earlier image.
        info.LoopsForever |=
            block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
            next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0;
      }
    }
  }
  // Reached after a failed read as well, so the handle is released on both paths; info holds
  // copies by now.
  DGifCloseFile(gif, &error);
  return info;
}

class CompanionAnimation : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "cli_animate_XXXXXX";
    // mkdtemp replaces the X's in place, so pattern is a real directory name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Root_ = pattern;
    Pictures = Root_ + "/pictures";
    fs::create_directory(Pictures);
    // Kept apart from the pictures so that Listing sees only what was written beside the GIF.
    fs::create_directory(Root_ + "/streams");
  }
  void TearDown() override { fs::remove_all(Root_); }

  TProcessOutput Run(const std::vector<std::string>& arguments) {
    return RunProcess(CliPath(), arguments, {}, Root_ + "/streams");
  }

  // The order of a directory's entries is unspecified; the callers expect one name at most, so it
  // does not matter to them.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Pictures)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string Pictures;

 private:
  std::string Root_;
};

struct TAnimateCase {
  const char* Name;
  std::vector<std::string> Options;  // besides --animate FILE
  std::vector<std::string> Fields;
  int Status;
  int Width;
  int Height;
  // Must be at least 1: the test builds a vector of Frames - 1 delays, and an unsigned 0 would
  // wrap.
  std::size_t Frames;
  int Delay;  // of each frame but the last, in hundredths of a second
};

// The interval's ends 0 and 10, the tolerance 0.01 and the start 5. It has to stand above the
// table that copies it, since objects in one source file are initialised in the order written.
const std::vector<std::string> WorkedExample = {"0", "10", "0.01", "5"};

// --frame-ms is in milliseconds and Delay in hundredths of a second: 250 becomes 25, 20 becomes 2,
// and without the option the delay is 10. The last row has 1000 steps in 200 frames, so frames do
// not match steps one to one.
const TAnimateCase AnimateCases[] = {
    {"Defaults", {}, WorkedExample, 0, 1200, 640, 13, 10},
    {"SlideOfTheCobweb",
     {"--size", "640x400", "--frame-ms", "250", "--panel", "cobweb", "--no-caption"},
     WorkedExample,
     0,
     640,
     400,
     13,
     25},
    {"ScaledFastest",
     {"--frame-ms", "20", "--size", "1600x900", "--scale", "1.5"},
     WorkedExample,
     0,
     1600,
     900,
     13,
     2},
    // The step bound ends the run with status 1, its animation written.
    {"LongRunAtItsStepBound",
     {"--size", "640x400", "--phi", "4*x*(1-x)", "--max-steps", "1000"},
     {"0", "1", "-1", "0.3"},
     1,
     640,
     400,
     200,
     10},
};

class CompanionAnimateTest : public CompanionAnimation,
                             public testing::WithParamInterface<TAnimateCase> {};

TEST_P(CompanionAnimateTest, WritesTheLoopingGifAndPrintsTheReport) {
  const TAnimateCase& c = GetParam();
  std::vector<std::string> arguments = {"--animate", Pictures + "/run.gif"};
  arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
  arguments.insert(arguments.end(), c.Fields.begin(), c.Fields.end());
  const TProcessOutput run = Run(arguments);
  EXPECT_EQ(run.ExitStatus, c.Status) << run.Err;
  // The other row has no literal report to compare with, so its output streams go unchecked.
  if (c.Fields == WorkedExample) {
    EXPECT_EQ(run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
    EXPECT_EQ(run.Err, "");
  }
  const TGifInfo info = ReadGifInfo(Pictures + "/run.gif");
  ASSERT_EQ(info.Fault, "");
  EXPECT_EQ(info.Width, c.Width);
  EXPECT_EQ(info.Height, c.Height);
  EXPECT_TRUE(info.LoopsForever);
  // For the Defaults row this makes twelve delays of 10 and then 200: the last frame stays two
  // seconds whatever --frame-ms says.
  std::vector<int> delays(c.Frames - 1, c.Delay);
  delays.push_back(200);
  EXPECT_EQ(info.Delays, delays);
  EXPECT_EQ(Listing(), std::vector<std::string>{"run.gif"}) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Rows, CompanionAnimateTest, testing::ValuesIn(AnimateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TBadCase {
  const char* Name;
  std::vector<std::string> Arguments;  // before the fields
};

class CompanionAnimateUsageTest : public CompanionAnimation,
                                  public testing::WithParamInterface<TBadCase> {};

TEST_P(CompanionAnimateUsageTest, IsAUsageErrorAndWritesNothing) {
  std::vector<std::string> arguments;
  // A leading FILE stands for the test's own directory, which is known only after SetUp, so the
  // table cannot hold the real path.
  for (const std::string& argument : GetParam().Arguments) {
    arguments.push_back(argument.starts_with("FILE") ? Pictures + "/" + argument.substr(4)
                                                     : argument);
  }
  arguments.insert(arguments.end(), WorkedExample.begin(), WorkedExample.end());
  const TProcessOutput run = Run(arguments);
  EXPECT_EQ(run.ExitStatus, 2) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_TRUE(run.Err.starts_with("Usage: rootfinder-cli --plot FILE")) << run.Err;
  EXPECT_TRUE(Listing().empty());
}

// 19 lies one below the 20 that AnimateCases has accepted. The rows after the bounds are spellings
// that are not plain digits, then options that do not go together.
const TBadCase BadCases[] = {
    {"FrameMsBelowTheLeast", {"--animate", "FILE.gif", "--frame-ms", "19"}},
    {"FrameMsAboveTheMost", {"--animate", "FILE.gif", "--frame-ms", "10001"}},
    {"FrameMsZero", {"--animate", "FILE.gif", "--frame-ms", "0"}},
    {"FrameMsHuge", {"--animate", "FILE.gif", "--frame-ms", "99999999999999999999"}},
    {"FrameMsExponent", {"--animate", "FILE.gif", "--frame-ms", "1e3"}},
    {"FrameMsPlusSign", {"--animate", "FILE.gif", "--frame-ms", "+100"}},
    {"FrameMsWithUnit", {"--animate", "FILE.gif", "--frame-ms", "100ms"}},
    {"FrameMsFraction", {"--animate", "FILE.gif", "--frame-ms", "100.5"}},
    {"FrameMsEmpty", {"--animate", "FILE.gif", "--frame-ms", ""}},
    {"FrameMsTwice", {"--animate", "FILE.gif", "--frame-ms", "100", "--frame-ms", "100"}},
    {"FrameMsWithoutAnimate", {"--plot", "FILE.png", "--frame-ms", "100"}},
    {"AnimateAPng", {"--animate", "FILE.png"}},
    {"AnimateWithoutExtension", {"--animate", "FILE"}},
    {"PlotAGif", {"--plot", "FILE.gif"}},
    {"AnimateAndPlot", {"--animate", "FILE.gif", "--plot", "FILE.png"}},
    {"AnimateAndCsv", {"--animate", "FILE.gif", "--csv"}},
    {"AnimateAndReport", {"--animate", "FILE.gif", "--report", "FILE.pdf"}},
    {"AnimateAndTable", {"--animate", "FILE.gif", "--table", "FILE.csv"}},
    {"AnimateLayoutTooSmall", {"--animate", "FILE.gif", "--size", "400x300", "--scale", "2"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionAnimateUsageTest, testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CompanionAnimation, AFrameWhoseTextsWouldBeCutWritesNothingAndNamesTheScaleThatFits) {
  const TProcessOutput run =
      Run({"--animate", Pictures + "/small.gif", "--size", "330x210", "0", "10", "0.01", "5"});
  // The status is that of a usage error, but the refusal comes after the calculation, so the
  // report is still printed.
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
  const std::string refusal =
      "rootfinder-cli: the texts of the frame of step 0 do not fit a picture of 330x210 at scale "
      "1; the largest scale at which every frame fits 330x210 is ";
  // Fatal because the substr below relies on it: the text must be longer than the refusal by at
  // least the line feed, or the length would wrap.
  ASSERT_TRUE(run.Err.starts_with(refusal) && run.Err.ends_with("\n")) << run.Err;
  EXPECT_TRUE(Listing().empty());
  // At the scale named every frame fits, and at a hundredth more one does not.
  const std::string scale = run.Err.substr(refusal.size(), run.Err.size() - refusal.size() - 1);
  const double value = std::strtod(scale.c_str(), nullptr);
  ASSERT_GT(value, 0) << scale;
  const auto draw = [&](const std::string& at) {
    return Run({"--animate", Pictures + "/small.gif", "--size", "330x210", "--scale", at, "0", "10",
                "0.01", "5"});
  };
  EXPECT_EQ(draw(scale).ExitStatus, 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"small.gif"});
  // Removed so that the empty listing at the end proves the second drawing wrote nothing.
  fs::remove(Pictures + "/small.gif");
  char more[16];
  // Two decimals, to match a step of a hundredth and to drop the binary rounding of the sum.
  std::snprintf(more, sizeof more, "%.2f", value + 0.01);
  EXPECT_EQ(draw(more).ExitStatus, 2) << more;
  EXPECT_TRUE(Listing().empty());
}

TEST_F(CompanionAnimation, AnUnwritablePathFailsWithTheReasonAndLeavesNoFile) {
  // A regular file used as if it were a directory, which gives a second way to fail beside the
  // missing directory.
  const std::string blocker = Pictures + "/not-a-directory";
  { std::ofstream(blocker) << "x"; }
  for (const std::string& path : {Pictures + "/missing/run.gif", blocker + "/run.gif"}) {
    const TProcessOutput run =
        Run({"--animate", path, "--size", "640x400", "0", "10", "0.01", "5"});
    EXPECT_EQ(run.ExitStatus, 1) << path;
    EXPECT_EQ(run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
    EXPECT_TRUE(run.Err.starts_with("rootfinder-cli: cannot write " + path + ": ")) << run.Err;
    // The right side is the length of the same message with an empty reason, so one more character
    // is enough to pass.
    EXPECT_GT(run.Err.size(), ("rootfinder-cli: cannot write " + path + ": \n").size())
        << "no reason given";
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"not-a-directory"});
}

}  // namespace
