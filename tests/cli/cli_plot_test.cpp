// The companion's options for scripts, through the real executables:
// --plot writes the picture beside the usual report, --csv prints the table.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "compute_rows.h"
#include "device_node.h"
#include "exact_double.h"
#include "fifo_reader.h"
#include "file_size_limit.h"
#include "first_difference.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;

// The companion under test: ROOTFINDER_CLI from the environment when set (an
// installed /usr/bin/rootfinder-cli, whose helper is then the installed
// one), else the one this build made.
std::string CliPath() {
  const char* path = std::getenv("ROOTFINDER_CLI");
  // An empty ROOTFINDER_CLI counts as unset. The variable is looked up again at each run, so the
  // companion tested is the one named when the run starts.
  return path != nullptr && *path != '\0' ? path : ROOTFINDER_CLI_BUILT;
}

// Counts line ends, not lines: text after the last '\n' adds nothing, so "a\nb" gives 1. The
// callers rely on each printed row ending with a newline.
int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Reads the four bytes from at as one number, highest byte first, as a PNG header stores its
// sizes: 00 00 04 B0 becomes 4, then 4 * 256 + 176 = 1200. The caller must have checked that at +
// 4 bytes exist; nothing here does.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // The cast to unsigned char matters where char is signed: a byte such as B0 would otherwise
    // widen to a negative number and set all the upper bits of value.
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// One "Name:   value" line of pdfinfo's output, the value alone.
std::string InfoField(const std::string& info, const std::string& name) {
  // The newline before the name ties the match to the start of a line, so "Pages" is not found
  // inside another field's name or value. It also means that the very first line of the output
  // can't be matched.
  const std::size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos) {
    return {};
  }
  // Two more than the name's length skips the leading newline and the colon; the padding blanks go
  // next. For "\nPages:   1\n" that leaves "1". An absent field has already returned an empty
  // string, which then fails the caller's comparison.
  const std::size_t value = info.find_first_not_of(' ', at + name.size() + 2);
  return info.substr(value, info.find('\n', value) - value);
}

// Each test gets an empty directory for its pictures, and another for the
// captured streams, so that a leftover temporary file would show.
class CompanionFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "cli_plot_XXXXXX";
    // mkdtemp replaces the six X's in the string itself, so pattern holds the real folder name
    // only after this call. A fatal failure here in SetUp also keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Root_ = pattern;
    Pictures = Root_ + "/pictures";
    fs::create_directory(Pictures);
    // The captured streams get a sibling of the pictures folder. Inside it they would appear in
    // Listing() and break the exact comparisons that prove no stray file is left.
    fs::create_directory(Root_ + "/streams");
  }
  void TearDown() override { fs::remove_all(Root_); }

  // Runs the companion once with its output captured. Environment entries are whole "NAME=value"
  // strings. stdoutDevice works as a switch: null captures stdout in a file, and a non-null
  // pointer selects the full device, whatever text it points to.
  TProcessOutput Run(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {},
                     const char* stdoutDevice = nullptr) {
    return RunProcess(CliPath(), arguments, environment, Root_ + "/streams",
                      stdoutDevice != nullptr ? TStdout::FullDevice : TStdout::File);
  }

  // The names in the pictures directory.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Pictures)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is iterated in no particular order, so the names are sorted. Expected lists must
    // therefore be written in byte order, as in link.pdf, read-only.png, target.pdf.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Tests reach the folder above as Pictures + "/..", because Root_ is private; that is where they
  // send the streams of outside tools, away from Listing().
  std::string Pictures;

 private:
  std::string Root_;
};

struct TPictureCase {
  const char* Name;
  const char* File;
};

// Runs each test once for each picture format. ExpectPicture picks its checks by the ending of the
// row's File, and anything that is neither PNG nor SVG is taken for a PDF, so a row for a new
// format needs a branch of its own there.
class CompanionPlotTest : public CompanionFiles, public testing::WithParamInterface<TPictureCase> {
 protected:
  // Checks the picture by its format's own rules.
  void ExpectPicture(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    const std::string name = GetParam().File;
    if (name.ends_with(".png") || name.ends_with(".PNG")) {
      // The first 24 bytes are what the next checks read: 8 of signature, 4 of chunk length, 4 of
      // chunk type, then width at 16 and height at 20. Without this guard a cut-off file would be
      // read past its end.
      ASSERT_GE(bytes.size(), 24U);
      EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
      EXPECT_EQ(BigEndian32(bytes, 16), 1200U);
      EXPECT_EQ(BigEndian32(bytes, 20), 640U);
    } else if (name.ends_with(".svg")) {
      EXPECT_TRUE(bytes.starts_with("<?xml")) << bytes.substr(0, 40);
      EXPECT_NE(bytes.find("<svg"), std::string::npos);
      // The closing tag is looked for as well as the opening one, so that a picture cut short
      // part-way does not pass.
      EXPECT_NE(bytes.find("</svg>"), std::string::npos);
    } else {
      EXPECT_TRUE(bytes.starts_with("%PDF-")) << bytes.substr(0, 10);
      // A PDF's page size is left to pdfinfo to read. Its streams go beside the pictures folder,
      // not in it.
      const TProcessOutput info = RunProcess(PDFINFO, {path}, {}, Pictures + "/..");
      EXPECT_EQ(info.ExitStatus, 0) << info.Err;
      EXPECT_EQ(InfoField(info.Out, "Pages"), "1") << info.Out;
      // One picture unit is one PDF point here, so the default 1200 x 640 appears as the same
      // numbers that the PNG branch expects in pixels.
      EXPECT_EQ(InfoField(info.Out, "Page size"), "1200 x 640 pts") << info.Out;
    }
  }
};

TEST_P(CompanionPlotTest, WritesThePictureAndStillPrintsTheReport) {
  const std::string path = Pictures + "/" + GetParam().File;
  const TProcessOutput run = Run({"--plot", path, "0", "10", "0.01", "5"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  // Drawing must be silent: the picture is an addition to the report, and a helper's warning on
  // stderr would already fail the test.
  EXPECT_EQ(run.Err, "");
  EXPECT_PRED_FORMAT2(SameText, run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
  // The whole listing is compared, not just the presence of the file, so a temporary file left
  // beside the picture fails too.
  EXPECT_EQ(Listing(), std::vector<std::string>{GetParam().File});
  ExpectPicture(path);
}

TEST_P(CompanionPlotTest, TheStepBoundStillWritesThePictureThenFails) {
  const std::string path = Pictures + "/" + GetParam().File;
  // A deviation can't be below zero, so a tolerance of -1 is not met and the run goes on to its
  // bound of 10000 steps. That gives 10000 report lines, the error on stderr and status 1, and the
  // steps made are still worth a picture.
  const TProcessOutput run = Run({"--plot", path, "0", "10", "-1", "5"});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Err, "Заданная погрешность не достигнута за 10000 итераций.\n");
  EXPECT_EQ(CountLines(run.Out), 10000);
  EXPECT_EQ(Listing(), std::vector<std::string>{GetParam().File});
  ExpectPicture(path);
}

// The capitals row shows that the format is chosen without regard to case, while the file keeps
// the name exactly as given.
const TPictureCase PictureCases[] = {
    {"Png", "run.png"},
    {"Svg", "run.svg"},
    {"Pdf", "run.pdf"},
    {"ExtensionInCapitals", "RUN.PNG"},
};

// Each row's Name becomes the end of its test's name. GoogleTest wants these unique within the
// table and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, CompanionPlotTest, testing::ValuesIn(PictureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The picture's size as each format states it: a PNG's header, a PDF's page
// as pdfinfo reads it, an SVG's width and height (millimetres, which are
// CSS pixels at 96 to the inch) and its view box.
struct TSizeCase {
  const char* Name;
  // Placed between the picture's path and the four fields, in the order given here.
  std::vector<std::string> Options;
  const char* File;
  // Width and Height are in the format's own unit: pixels for PNG, points for PDF, CSS pixels for
  // SVG.
  int Width;
  int Height;
};

// A number in an SVG attribute: attribute="value" on the <svg> element.
double SvgAttribute(const std::string& svg, const std::string& name, std::string* text = nullptr) {
  const std::size_t element = svg.find("<svg");
  // The blank before the name keeps "width" from matching the end of a longer name such as
  // "stroke-width". The search starts at the <svg element, so an earlier part of the file can't
  // supply the value.
  const std::size_t at = svg.find(" " + name + "=\"", element);
  if (element == std::string::npos || at == std::string::npos) {
    ADD_FAILURE() << "no " << name;
    return 0;
  }
  // Three more than the name's length skips the blank, the equals sign and the opening quote; the
  // value then runs to the closing quote. The raw text goes to *text when asked for, which is how
  // callers see the unit or a value that is not one number.
  const std::size_t begin = at + name.size() + 3;
  const std::string value = svg.substr(begin, svg.find('"', begin) - begin);
  if (text != nullptr) {
    *text = value;
  }
  // strtod stops at the first character that is no part of a number, so "317.5mm" gives 317.5.
  return std::strtod(value.c_str(), nullptr);
}

class CompanionSizeTest : public CompanionFiles, public testing::WithParamInterface<TSizeCase> {};

// The sizes must hold exactly and --scale must not change them: a scale alters how large things
// are drawn, not how large the picture is. The report is compared as well, since neither option
// may touch it.
TEST_P(CompanionSizeTest, ThePictureHasTheSizeAskedFor) {
  const std::string path = Pictures + "/" + GetParam().File;
  std::vector<std::string> arguments = {"--plot", path};
  arguments.insert(arguments.end(), GetParam().Options.begin(), GetParam().Options.end());
  arguments.insert(arguments.end(), {"0", "10", "0.01", "5"});
  const TProcessOutput run = Run(arguments);
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_PRED_FORMAT2(SameText, run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
  const std::string bytes = ReadWholeFile(path);
  const std::string name = GetParam().File;
  const int width = GetParam().Width;
  const int height = GetParam().Height;
  if (name.ends_with(".png")) {
    ASSERT_GE(bytes.size(), 24U);
    EXPECT_EQ(BigEndian32(bytes, 16), static_cast<std::uint32_t>(width));
    EXPECT_EQ(BigEndian32(bytes, 20), static_cast<std::uint32_t>(height));
  } else if (name.ends_with(".pdf")) {
    const TProcessOutput info = RunProcess(PDFINFO, {path}, {}, Pictures + "/..");
    EXPECT_EQ(info.ExitStatus, 0) << info.Err;
    EXPECT_EQ(InfoField(info.Out, "Page size"),
              std::to_string(width) + " x " + std::to_string(height) + " pts")
        << info.Out;
  } else {
    std::string unit;
    // Millimetres are turned back into CSS pixels: 317.5 * 96 / 25.4 = 1200. The margin of 0.01
    // allows for a decimal value rounded when it was written.
    EXPECT_NEAR(SvgAttribute(bytes, "width", &unit) * 96 / 25.4, width, 0.01);
    EXPECT_TRUE(unit.ends_with("mm")) << unit;
    EXPECT_NEAR(SvgAttribute(bytes, "height") * 96 / 25.4, height, 0.01);
    std::string viewBox;
    SvgAttribute(bytes, "viewBox", &viewBox);
    // The view box is compared as text and in whole pixels, so the drawing's own coordinates must
    // match the size asked for exactly, with no rounding margin.
    EXPECT_EQ(viewBox, "0 0 " + std::to_string(width) + " " + std::to_string(height));
  }
}

// The odd sizes are there for the rounding: 1001x667 at scale 1.7 is a layout of about 588.8 by
// 392.4, and scaling that back up must still give 1001 by 667, not a pixel more or less. 8192 is
// accepted here, while the usage error table has 8193 refused.
const TSizeCase SizeCases[] = {
    {"PngFullHd", {"--size", "1920x1080"}, "run.png", 1920, 1080},
    {"PngScaledKeepsTheDefaultSize", {"--scale", "2"}, "run.png", 1200, 640},
    {"PngOddSizeAtAnOddScaleIsExact",
     {"--size", "1001x667", "--scale", "1.7"},
     "run.png",
     1001,
     667},
    {"PngEitherOrderQuarterScale", {"--scale", "0.25", "--size", "160x100"}, "run.png", 160, 100},
    {"PngLargestSide", {"--size", "8192x330"}, "run.png", 8192, 330},
    {"PdfFullHdInPoints", {"--size", "1920x1080"}, "run.pdf", 1920, 1080},
    {"PdfOddSizeAtAnOddScale", {"--size", "1001x667", "--scale", "1.7"}, "run.pdf", 1001, 667},
    {"SvgFullHd", {"--size", "1920x1080"}, "run.svg", 1920, 1080},
    {"SvgScaled", {"--size", "1001x667", "--scale", "1.5"}, "run.svg", 1001, 667},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionSizeTest, testing::ValuesIn(SizeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// How far apart two PNGs of the same size are, as ImageMagick's compare
// measures it: the root mean square of the differences, 0 to 1.
double PictureDistance(const std::string& a, const std::string& b, const std::string& streams) {
  // The exit status is not checked, since two different pictures are a normal outcome. The measure
  // is read from stderr: the number in brackets is the one on the 0 to 1 scale, and strtod ends at
  // the closing bracket.
  const TProcessOutput compare =
      RunProcess(IMAGEMAGICK_COMPARE, {"-metric", "RMSE", a, b, "null:"}, {}, streams);
  // "1234.5 (0.0188)" on stderr; status 1 only says the pictures differ.
  const std::size_t open = compare.Err.find('(');
  EXPECT_NE(open, std::string::npos) << compare.Err;
  // With no bracket found, the expectation above has already failed the test; 1, the largest
  // distance, is just a value to go on with.
  return open == std::string::npos ? 1 : std::strtod(compare.Err.c_str() + open + 1, nullptr);
}

// The parts of the picture: both panels and the caption unless --panel
// names one or --no-caption leaves it out, as the SVG's texts tell (the
// run's title always), in a picture of the size asked for; each PNG of
// other parts is another picture.
struct TPartsCase {
  const char* Name;
  std::vector<std::string> Options;
  // These three say which texts must be there and equally which must not: each is compared with
  // the outcome of a search, so a part drawn although it was left out fails as well.
  bool Cobweb;
  bool Deviation;
  bool Caption;
};

// The text an SVG draws, its tags taken out and each run of white space
// one space: "<text>a\n <tspan>b</tspan>" reads "a b".
std::string SvgText(const std::string& svg) {
  std::string text;
  bool inTag = false;
  for (const char c : svg) {
    if (c == '<' || c == '>') {
      inTag = c == '<';
    } else if (!inTag && !(std::isspace(static_cast<unsigned char>(c)) &&
                           (text.empty() || text.back() == ' '))) {
      text += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    }
  }
  return text;
}

class CompanionPartsTest : public CompanionFiles, public testing::WithParamInterface<TPartsCase> {
 protected:
  // Draws the row's picture under the given name and returns its bytes; the extension decides the
  // format, and the file stays for a later comparison. The report must be the usual one, whatever
  // parts are drawn.
  std::string Draw(const std::string& name) {
    const std::string path = Pictures + "/" + name;
    std::vector<std::string> arguments = {"--plot", path};
    // The options go in front of --plot here, while the size tests put them after the path: both
    // places must work.
    arguments.insert(arguments.begin(), GetParam().Options.begin(), GetParam().Options.end());
    arguments.insert(arguments.end(), {"0", "10", "0.01", "5"});
    const TProcessOutput run = Run(arguments);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_PRED_FORMAT2(SameText, run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
    return ReadWholeFile(path);
  }
};

TEST_P(CompanionPartsTest, ThePictureHoldsThePartsAskedFor) {
  const TPartsCase& row = GetParam();
  const std::string text = SvgText(Draw("run.svg"));
  const auto holds = [&](const char* words) { return text.find(words) != std::string::npos; };
  // The run's title belongs to no part, so it is expected in each row.
  EXPECT_TRUE(holds("a = 0; b = 10; ε = 0.01; x0 = 5")) << text;
  EXPECT_EQ(holds("Итерации x ← φ(x)"), row.Cobweb) << text;
  EXPECT_EQ(holds("начало x0"), row.Cobweb) << text;
  EXPECT_EQ(holds("Погрешность шага (логарифмическая шкала)"), row.Deviation) << text;
  EXPECT_EQ(holds("допуск ε = 0.01"), row.Deviation) << text;
  EXPECT_EQ(holds("Отношение двух последних погрешностей"), row.Caption) << text;

  // The second drawing of the same row, as a PNG: a part left out must not change the size of the
  // picture.
  const std::string png = Draw("run.png");
  ASSERT_GE(png.size(), 24U);
  EXPECT_EQ(BigEndian32(png, 16), 1200U);
  EXPECT_EQ(BigEndian32(png, 20), 640U);
  // With both panels and the caption this is already the picture of "--panel both", and there
  // would be no difference to measure.
  if (row.Cobweb && row.Deviation && row.Caption) {
    return;
  }
  const TProcessOutput both =
      Run({"--plot", Pictures + "/both.png", "--panel", "both", "0", "10", "0.01", "5"});
  ASSERT_EQ(both.ExitStatus, 0) << both.Err;
  // The two pictures have the same size, which the comparison needs. The distance must be clearly
  // above zero, so that a PNG that ignores the options is caught even when the SVG obeys them.
  EXPECT_GT(PictureDistance(Pictures + "/run.png", Pictures + "/both.png", Pictures + "/.."), 0.05);
}

const TPartsCase PartsCases[] = {
    {"ByDefaultBothAndTheCaption", {}, true, true, true},
    {"BothNamed", {"--panel", "both"}, true, true, true},
    {"CobwebAlone", {"--panel", "cobweb"}, true, false, true},
    {"DeviationAlone", {"--panel", "deviation"}, false, true, true},
    {"WithoutCaption", {"--no-caption"}, true, true, false},
    {"CobwebAloneWithoutCaption", {"--no-caption", "--panel", "cobweb"}, true, false, false},
    {"DeviationAloneWithoutCaptionAtTwice",
     {"--panel", "deviation", "--scale", "2", "--no-caption"},
     false,
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionPartsTest, testing::ValuesIn(PartsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A picture too small at its scale for the run's texts: the report is
// printed as ever, no file is written, and the refusal names the largest
// scale that fits the size, at which the picture is drawn, while a
// hundredth more is refused again.
struct TMisfitCase {
  const char* Name;
  std::vector<std::string> Run;  // the options besides --plot, --size and --scale, and the fields
  const char* Size;
  const char* Scale;
  // False when the refusal must say that no scale fits; the test then ends there, as there is no
  // scale to try.
  bool SomeScaleFits;
  // The picture's other options: its parts.
  std::vector<std::string> Parts{};
};

class CompanionMisfitTest : public CompanionFiles, public testing::WithParamInterface<TMisfitCase> {
 protected:
  // The row's run with its size and parts, at a scale given by the caller: first the row's own,
  // then the one the refusal names, then a hundredth more.
  TProcessOutput Draw(const std::string& scale) {
    std::vector<std::string> arguments = {
        "--plot", Pictures + "/run.png", "--size", GetParam().Size, "--scale", scale};
    arguments.insert(arguments.end(), GetParam().Parts.begin(), GetParam().Parts.end());
    arguments.insert(arguments.end(), GetParam().Run.begin(), GetParam().Run.end());
    return Run(arguments);
  }
};

TEST_P(CompanionMisfitTest, IsRefusedNamingTheLargestScaleThatFits) {
  const TMisfitCase& row = GetParam();
  // The same run without a picture is the yardstick for stdout, stderr and status. That lets a row
  // end in an error of its own, such as the step bound, and still be judged by the same code.
  const TProcessOutput plain = Run(row.Run);
  const TProcessOutput run = Draw(row.Scale);
  // Status 2 is also that of a usage error, but a usage error prints nothing on stdout. The full
  // report compared next tells the two apart.
  EXPECT_EQ(run.ExitStatus, 2) << run.Err;
  EXPECT_PRED_FORMAT2(SameText, run.Out, plain.Out);
  EXPECT_TRUE(Listing().empty());
  const std::string size = row.Size;
  const std::string refusal = "rootfinder-cli: the texts of this run do not fit a picture of " +
                              size + " at scale " + row.Scale + "; ";
  // What the plain run says on stderr must come first and whole; the refusal follows it. For a run
  // that succeeds plain.Err is empty and the refusal starts the text.
  ASSERT_TRUE(run.Err.starts_with(plain.Err + refusal)) << run.Err;
  const std::string rest = run.Err.substr(plain.Err.size() + refusal.size());
  if (!row.SomeScaleFits) {
    EXPECT_EQ(rest, "no scale fits " + size + ", choose a larger size\n");
    return;
  }
  const std::string largest = "the largest scale that fits " + size + " is ";
  ASSERT_TRUE(rest.starts_with(largest) && rest.ends_with("\n")) << rest;
  // Cuts the number out between the fixed words and the final newline, which is the 1 subtracted.
  // The text itself is passed on to Draw, so the user's way of copying the scale from the message
  // is what gets tested.
  const std::string scale = rest.substr(largest.size(), rest.size() - largest.size() - 1);
  double value = 0;
  ASSERT_EQ(std::from_chars(scale.data(), scale.data() + scale.size(), value).ec, std::errc())
      << scale;
  // The scale offered must be smaller than the one refused, or the advice would lead to the same
  // refusal.
  EXPECT_LT(Exact(value), Exact(std::strtod(row.Scale, nullptr)));
  const TProcessOutput fitting = Draw(scale);
  EXPECT_EQ(fitting.ExitStatus, plain.ExitStatus) << fitting.Err;
  EXPECT_EQ(fitting.Err, plain.Err);
  EXPECT_EQ(Listing(), std::vector<std::string>{"run.png"});
  // Removed so that the listing checked at the end speaks for the last run alone.
  fs::remove(Pictures + "/run.png");
  char more[16];
  // Two decimals are the step in which scales are named: for a named scale of 1.29 the next try is
  // "1.30". Rounding to two places also hides the binary error of adding 0.01.
  const auto end =
      std::to_chars(more, more + sizeof more, value + 0.01, std::chars_format::fixed, 2);
  EXPECT_EQ(Draw(std::string(more, end.ptr)).ExitStatus, 2) << more;
  EXPECT_TRUE(Listing().empty());
}

const TMisfitCase MisfitCases[] = {
    {"WorkedExampleAtTheLeastLayout", {"0", "10", "0.01", "5"}, "320x200", "1", true},
    {"WorkedExampleSlideAtTwice", {"0", "10", "0.01", "5"}, "800x600", "2", true},
    {"WorkedExampleAtTheLargestScale", {"0", "10", "0.01", "5"}, "2561x1601", "8", true},
    {"SteffensenWithItsAnalysis",
     {"--phi", "cos(x)", "--steffensen", "--analyse", "0", "1", "1E-6", "1"},
     "800x400",
     "1.5",
     true},
    {"TheStepBoundStillPrintsItsReport", {"0", "10", "-1", "5"}, "640x400", "2", true},
    {"NoScaleFits", {"0", "10", "0.01", "5"}, "80x50", "0.25", false},
    // Laid out, and the largest scale found, with the parts asked for.
    {"CobwebAloneWithoutCaption",
     {"0", "10", "0.01", "5"},
     "800x600",
     "2.5",
     true,
     {"--panel", "cobweb", "--no-caption"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionMisfitTest, testing::ValuesIn(MisfitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A picture twice the size at scale 2, brought down to half, is the default
// picture again; the same size at scale 1 is another layout, with texts half
// as large, and is not.
TEST_F(CompanionFiles, ScaleTwoIsTheDefaultPictureTwiceAsLarge) {
  // Streams of the outside tools are kept out of the pictures folder.
  const std::string streams = Pictures + "/..";
  const auto draw = [&](const std::string& name, const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"--plot", Pictures + "/" + name};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"0", "10", "0.01", "5"});
    const TProcessOutput run = Run(arguments);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  };
  const auto halve = [&](const std::string& name) {
    // The box filter at 50% averages each square of two by two pixels into one, so 2400x1280
    // becomes 1200x640, the size of the default picture. The result gets a name of its own and the
    // source is kept.
    const TProcessOutput convert = RunProcess(
        IMAGEMAGICK_CONVERT,
        {Pictures + "/" + name, "-filter", "Box", "-resize", "50%", Pictures + "/half-" + name}, {},
        streams);
    EXPECT_EQ(convert.ExitStatus, 0) << convert.Err;
    return Pictures + "/half-" + name;
  };
  draw("default.png", {});
  draw("scaled.png", {"--size", "2400x1280", "--scale", "2"});
  draw("unscaled.png", {"--size", "2400x1280"});
  const std::string reference = Pictures + "/default.png";
  const double scaled = PictureDistance(reference, halve("scaled.png"), streams);
  const double unscaled = PictureDistance(reference, halve("unscaled.png"), streams);
  // Measured: about SCALED_PLACEHOLDER for the scaled one, UNSCALED_PLACEHOLDER for the other.
  EXPECT_LT(scaled, 0.08);
  EXPECT_GT(unscaled, 0.12);
}

// The row's options stand among a valid path and four valid fields, so they are the reason for the
// refusal.
struct TBadOptionCase {
  const char* Name;
  std::vector<std::string> Options;
};

class CompanionBadOptionTest : public CompanionFiles,
                               public testing::WithParamInterface<TBadOptionCase> {};

TEST_P(CompanionBadOptionTest, IsAUsageErrorAndWritesNothing) {
  std::vector<std::string> arguments = {"--plot", Pictures + "/run.png"};
  arguments.insert(arguments.end(), GetParam().Options.begin(), GetParam().Options.end());
  arguments.insert(arguments.end(), {"0", "10", "0.01", "5"});
  const TProcessOutput run = Run(arguments);
  EXPECT_EQ(run.ExitStatus, 2) << run.Err;
  // Nothing on stdout means that the options were refused before the report was printed, unlike a
  // picture whose texts don't fit.
  EXPECT_EQ(run.Out, "");
  EXPECT_TRUE(run.Err.starts_with("Usage: rootfinder-cli --plot FILE [--size WxH] [--scale K]"))
      << run.Err;
  EXPECT_TRUE(Listing().empty());
}

// The limits are tried from outside: 15 and 8193 for a side, 0.2 and 8.5 for the scale. The
// 20-digit side does not fit 64 bits, so it tests overflow. The multiplication sign's literal is
// split because "\x97" followed by 640 would be read as one long hex escape. "--no-caption yes"
// fails because "yes" is left as a field too many.
const TBadOptionCase BadOptionCases[] = {
    {"SizeZero", {"--size", "0x0"}},
    {"SizeTooWide", {"--size", "99999x1"}},
    {"SizeHugeNumber", {"--size", "99999999999999999999x640"}},
    {"SizeBelowTheLeast", {"--size", "15x640"}},
    {"SizeAboveTheMost", {"--size", "1200x8193"}},
    {"SizeWithoutHeight", {"--size", "10x"}},
    {"SizeWithoutWidth", {"--size", "x10"}},
    {"SizeNegative", {"--size", "-3x4"}},
    {"SizePlusSign", {"--size", "+1200x640"}},
    {"SizeExponent", {"--size", "1e3x2"}},
    {"SizeCapitalX", {"--size", "1200X640"}},
    {"SizeMultiplicationSign",
     {"--size",
      "1200\xC3\x97"
      "640"}},
    {"SizeSpaces", {"--size", "1200 x 640"}},
    {"SizeThreeSides", {"--size", "1200x640x2"}},
    {"SizeEmpty", {"--size", ""}},
    {"SizeTwice", {"--size", "1200x640", "--size", "1200x640"}},
    {"ScaleZero", {"--scale", "0"}},
    {"ScaleNegative", {"--scale", "-1"}},
    {"ScaleNan", {"--scale", "nan"}},
    {"ScaleInfinite", {"--scale", "inf"}},
    {"ScaleComma", {"--scale", "1,5"}},
    {"ScaleEmpty", {"--scale", ""}},
    {"ScaleExponent", {"--scale", "1e0"}},
    {"ScaleNoDigitsAfterTheDot", {"--scale", "1."}},
    {"ScaleNoDigitsBeforeTheDot", {"--scale", ".5"}},
    {"ScaleBelowTheLeast", {"--scale", "0.2"}},
    {"ScaleAboveTheMost", {"--scale", "8.5"}},
    {"ScaleTwice", {"--scale", "2", "--scale", "2"}},
    {"LayoutTooSmall", {"--size", "400x300", "--scale", "2"}},
    {"UnknownOption", {"--width", "1200"}},
    {"PanelUnknown", {"--panel", "left"}},
    {"PanelCapitalised", {"--panel", "Cobweb"}},
    {"PanelAbbreviated", {"--panel", "dev"}},
    {"PanelEmpty", {"--panel", ""}},
    {"PanelTwice", {"--panel", "cobweb", "--panel", "cobweb"}},
    {"NoCaptionTwice", {"--no-caption", "--no-caption"}},
    {"NoCaptionTakesNoValue", {"--no-caption", "yes"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionBadOptionTest, testing::ValuesIn(BadOptionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CompanionFiles, ExtremeRunsDrawWithoutAHang) {
  // The first row starts very far from the interval. In the other two the ends are the largest
  // finite doubles of either sign, so END - START overflows to infinity, and any axis range worked
  // out from that difference must cope with it.
  for (const std::vector<std::string>& fields : std::vector<std::vector<std::string>>{
           {"0", "10", "0.01", "1E300"},
           {"-1.7976931348623157E308", "1.7976931348623157E308", "0.01", "5"},
           {"-1.7976931348623157E308", "1.7976931348623157E308", "0", "1E300"}}) {
    std::vector<std::string> arguments = {"--plot", Pictures + "/extreme.png"};
    arguments.insert(arguments.end(), fields.begin(), fields.end());
    const TProcessOutput run = Run(arguments);
    EXPECT_EQ(run.ExitStatus, 0) << fields[3] << ": " << run.Err;
    // The size is a rough sign that something was drawn and not just an empty frame or a bare
    // header.
    EXPECT_GT(fs::file_size(Pictures + "/extreme.png"), 10000U) << fields[3];
  }
}

TEST_F(CompanionFiles, AnUnknownExtensionIsAUsageError) {
  // What counts is the last extension of the file name: "run.png.txt" is a .txt. "png" has no dot,
  // and ".png" is a name that begins with a dot, with no extension. A .csv is refused as well,
  // since tables come from --csv on stdout.
  for (const char* name : {"run.jpg", "run", "png", "run.png.txt", ".png", "run.csv", "run.CSV"}) {
    const TProcessOutput run = Run({"--plot", Pictures + "/" + name, "0", "10", "0.01", "5"});
    EXPECT_EQ(run.ExitStatus, 2) << name;
    EXPECT_EQ(run.Out, "") << name;
    EXPECT_TRUE(
        run.Err.starts_with("Usage: rootfinder-cli --plot FILE [--size WxH] [--scale K]\n"
                            "                      [--panel cobweb|deviation|both] [--no-caption]\n"
                            "                      START END TOLERANCE X0\n"))
        << run.Err;
  }
  EXPECT_TRUE(Listing().empty());
}

// One field too few and one too many for each option, and --plot with nothing after it. The usage
// text opens with --plot even when the mistake was made with --csv.
TEST_F(CompanionFiles, TheOptionsCountTheirArguments) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--plot"},
           {"--plot", Pictures + "/run.png", "0", "10", "0.01"},
           {"--plot", Pictures + "/run.png", "0", "10", "0.01", "5", "6"},
           {"--csv", "0", "10", "0.01"},
           {"--csv", "0", "10", "0.01", "5", "6"}}) {
    const TProcessOutput run = Run(arguments);
    EXPECT_EQ(run.ExitStatus, 2) << arguments.size();
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with("Usage: rootfinder-cli --plot")) << run.Err;
  }
  EXPECT_TRUE(Listing().empty());
}

TEST_F(CompanionFiles, AnUnwritablePathFailsAndLeavesNoFile) {
  // A directory that does not exist, and a "directory" that is a file: both
  // fail for root too.
  const std::string blocker = Pictures + "/not-a-directory";
  { std::ofstream(blocker) << "x"; }
  // The third path lies in /proc, where the kernel lets nobody create files, root included.
  for (const std::string& path :
       {Pictures + "/missing/run.png", blocker + "/run.svg", std::string("/proc/run.pdf")}) {
    const TProcessOutput run = Run({"--plot", path, "0", "10", "0.01", "5"});
    EXPECT_EQ(run.ExitStatus, 1) << path;
    // The report has been printed although the picture could not be written: the failure shows in
    // the status and on stderr, and costs the user no results.
    EXPECT_PRED_FORMAT2(SameText, run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
    EXPECT_TRUE(run.Err.starts_with("rootfinder-cli: cannot write " + path + ": ")) << run.Err;
    // A missing folder and a file in the place of a folder both count as "not found" for exists,
    // so it answers false here and does not throw.
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"not-a-directory"});
}

// The FILE argument is the bytes it is, whatever the locale: a name that is
// not UTF-8 names that very file, and the file named by its UTF-8 reading
// (with U+FFFD) is left alone.
TEST_F(CompanionFiles, ANameThatIsNotUtf8IsTheFileWritten) {
  // The three bytes EF BF BD are U+FFFD in UTF-8, what a decoder puts in place of the invalid byte
  // FE. A companion that decoded the name and encoded it again would write to this file.
  const std::string other = "f_\xEF\xBF\xBD.png";
  { std::ofstream(Pictures + "/" + other) << "the user's own file"; }
  for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=C"}) {
    const std::string name = "f_\xFE.png";
    // Removed before each locale, so that the second round can't pass on the picture of the first.
    // On the first round there is nothing to remove, which is no error.
    fs::remove(Pictures + "/" + name);
    const TProcessOutput run =
        Run({"--plot", Pictures + "/" + name, "0", "10", "0.01", "5"}, {locale});
    EXPECT_EQ(run.ExitStatus, 0) << locale << ": " << run.Err;
    EXPECT_TRUE(ReadWholeFile(Pictures + "/" + name).starts_with("\x89PNG")) << locale;
    EXPECT_EQ(ReadWholeFile(Pictures + "/" + other), "the user's own file") << locale;
    // The byte EF sorts before FE, hence this order.
    EXPECT_EQ(Listing(), (std::vector<std::string>{other, name})) << locale;
  }
}

// A FIFO is written in place for its reader, as cp would.
TEST_F(CompanionFiles, AFifoGetsThePictureInPlace) {
  const std::string fifo = Pictures + "/pipe.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader is there before the companion starts: opening a FIFO for writing waits until
  // someone reads it, or fails at once in non-blocking mode.
  TFifoReader reader(fifo);
  ASSERT_TRUE(reader.IsOpen());
  const TProcessOutput run = Run({"--plot", fifo, "0", "10", "0.01", "5"});
  // Collected after the run has ended; the closing tag checked below shows that the picture came
  // through to its end.
  const std::string received = reader.Finish();
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_TRUE(received.starts_with("<?xml")) << received.substr(0, 20);
  EXPECT_NE(received.find("</svg>"), std::string::npos);
  // Still a FIFO: a writer that made a temporary file and renamed it over the path would have left
  // a regular file here.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Listing(), std::vector<std::string>{"pipe.svg"});
}

// A link stays a link and its target gets the picture; a replaced file
// keeps its mode, a read-only one too (which only root may replace).
TEST_F(CompanionFiles, ALinkAndAFilesModeAreKept) {
  const std::string target = Pictures + "/target.pdf";
  { std::ofstream(target) << "old"; }
  // Set with chmod, because the mode of a newly created file depends on the umask of whoever runs
  // the tests.
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(symlink("target.pdf", (Pictures + "/link.pdf").c_str()), 0);
  const TProcessOutput linked = Run({"--plot", Pictures + "/link.pdf", "0", "10", "0.01", "5"});
  EXPECT_EQ(linked.ExitStatus, 0) << linked.Err;
  // A rename onto the link's own name would replace the link and leave the target with "old"; this
  // check and the next one catch that from both sides.
  EXPECT_TRUE(fs::is_symlink(Pictures + "/link.pdf"));
  EXPECT_TRUE(ReadWholeFile(target).starts_with("%PDF-"));
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));

  const std::string readOnly = Pictures + "/read-only.png";
  { std::ofstream(readOnly) << "old"; }
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const TProcessOutput run = Run({"--plot", readOnly, "0", "10", "0.01", "5"});
  // Root is not held back by permission bits, so the expected outcome depends on who runs the
  // tests. For others the folder is writable and a rename would succeed, yet the companion must
  // respect the file's own mode and refuse.
  if (geteuid() == 0) {
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_TRUE(ReadWholeFile(readOnly).starts_with("\x89PNG"));
  } else {
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(ReadWholeFile(readOnly), "old");
  }
  EXPECT_EQ(fs::status(readOnly).permissions(), fs::perms(0444));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"link.pdf", "read-only.png", "target.pdf"}));
}

struct TFailedWriteCase {
  const char* Name;
  const char* File;
  int Reason;  // the error number whose text ends the message
};

class CompanionFailedWriteTest : public CompanionFiles,
                                 public testing::WithParamInterface<TFailedWriteCase> {};

// A disk that fills up part-way through the picture (here a limit on the
// size of files, which fails the write with EFBIG as a full disk fails it
// with ENOSPC): status 1 with the system's reason, and the old file as it
// was, byte for byte, with no temporary file beside it.
TEST_P(CompanionFailedWriteTest, FailsWithTheReasonAndKeepsTheOldFile) {
  const std::string path = Pictures + "/" + GetParam().File;
  // 3000 bytes stay under the limit of 4096, and each picture must be larger than the limit for
  // its write to fail. A known content of this length shows both a truncated and a partly
  // overwritten file.
  const std::string old(3000, 'o');
  { std::ofstream(path) << old; }
  TProcessOutput run;
  {
    // The limit stands in a block with the run alone, and the result is declared outside it, so
    // the checks below work without the limit in force.
    const TFileSizeLimit limit(4096);
    run = Run({"--plot", path, "0", "10", "0.01", "5"});
  }
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_PRED_FORMAT2(SameText, run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
  EXPECT_EQ(run.Err, "rootfinder-cli: cannot write " + path + ": " +
                         std::strerror(GetParam().Reason) + "\n");
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_EQ(Listing(), std::vector<std::string>{GetParam().File});
}

const TFailedWriteCase FailedWriteCases[] = {
    {"Png", "old.png", EFBIG},
    {"Svg", "old.svg", EFBIG},
    {"Pdf", "old.pdf", EFBIG},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionFailedWriteTest, testing::ValuesIn(FailedWriteCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// What is neither a regular file, a FIFO nor a character device is refused,
// and a device that is full says so.
TEST_F(CompanionFiles, OtherKindsOfFileFailWithTheReason) {
  fs::create_directory(Pictures + "/directory.png");
  std::vector<std::pair<std::string, std::string>> cases = {
      {"directory.png", std::strerror(EISDIR)}};
  // Kept in step with cases and in sorted order, as it is compared with Listing(). The device is
  // added only if it could be made; otherwise the folder is the one case tried.
  std::vector<std::string> names = {"directory.png"};
  // A device node of the test's own: a faulty writer harms only the copy.
  if (MakeFullDevice(Pictures + "/full.svg")) {
    cases.emplace_back("full.svg", std::strerror(ENOSPC));
    names.emplace_back("full.svg");
  }
  for (const auto& [name, reason] : cases) {
    const TProcessOutput run = Run({"--plot", Pictures + "/" + name, "0", "10", "0.01", "5"});
    EXPECT_EQ(run.ExitStatus, 1) << name;
    EXPECT_EQ(run.Err,
              "rootfinder-cli: cannot write " + Pictures + "/" + name + ": " + reason + "\n");
  }
  // The folder must still be there as a folder, not replaced by a picture or removed while
  // cleaning up.
  EXPECT_TRUE(fs::is_directory(Pictures + "/directory.png"));
  EXPECT_EQ(Listing(), names);
  if (names.size() == 2) {
    EXPECT_TRUE(fs::is_character_file(Pictures + "/full.svg"));
  }
}

TEST_F(CompanionFiles, ARunWithoutStepsWritesNoPicture) {
  // Starting from 0 divides by zero in the first step, so there is no step to draw. Compare the
  // step bound, which also ends with status 1 but has steps and therefore a picture.
  const TProcessOutput run = Run({"--plot", Pictures + "/run.png", "0", "10", "0.01", "0"});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Err, "Floating point division by zero.\n");
  EXPECT_TRUE(Listing().empty());
}

// The own equation's options reach the picture helper, in any order among
// the picture's: it prints what the companion prints without --plot, the
// analysis and the errors included, and draws the steps made.
TEST_F(CompanionFiles, PlotsTheOwnEquationAndPrintsItsReport) {
  const std::vector<std::string> fields = {"0", "1", "1E-6", "1"};
  const std::string path = Pictures + "/own.png";
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {"--phi", "cos(x)", "--steffensen", "--analyse"},
           {"--relax", "0.5", "--phi", "cos(x)", "--max-steps", "3"}}) {
    // Without this the second round could read the picture left by the first.
    fs::remove(path);
    std::vector<std::string> plain = options;
    plain.insert(plain.end(), fields.begin(), fields.end());
    // The picture's options are put after the first two words, so a row must begin with an option
    // that takes a value; otherwise the pair would be torn apart. The rest of the row follows,
    // which leaves the equation's options on both sides of --plot.
    std::vector<std::string> plotted = {options[0], options[1], "--plot",
                                        path,       "--size",   "800x400"};
    plotted.insert(plotted.end(), options.begin() + 2, options.end());
    plotted.insert(plotted.end(), fields.begin(), fields.end());
    const TProcessOutput expected = Run(plain);
    const TProcessOutput run = Run(plotted);
    // Compared with the plain run and not with fixed values: whatever the two rows end with,
    // errors included, --plot must neither hide nor change it.
    EXPECT_EQ(run.ExitStatus, expected.ExitStatus) << options[0];
    EXPECT_EQ(run.Err, expected.Err) << options[0];
    EXPECT_EQ(run.Out, expected.Out) << options[0];
    // Two empty outputs would also be equal, so some lines are required.
    EXPECT_GE(CountLines(run.Out), 3) << options[0];
    const std::string bytes = ReadWholeFile(path);
    ASSERT_GE(bytes.size(), 24U) << options[0];
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(BigEndian32(bytes, 16), 800U);
    EXPECT_EQ(BigEndian32(bytes, 20), 400U);
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"own.png"});
}

TEST_F(CompanionFiles, AFormulaErrorWritesNoPicture) {
  const TProcessOutput run =
      Run({"--plot", Pictures + "/run.png", "--phi", "cos(x", "0", "1", "1E-6", "1"});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, "");
  // The formula has five characters and the bracket is missed after the last one, so the position,
  // counted from 1, is 6.
  EXPECT_EQ(run.Err, "Ошибка в формуле: не хватает «)» (позиция 6)\n");
  EXPECT_TRUE(Listing().empty());
}

// --csv

double ReadDouble(const std::string& text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
  return value;
}

// Both options print on stdout; a failed write there is reported as for a
// plain run, whatever else succeeded.
TEST_F(CompanionFiles, AFullDiskOnStdoutFailsBothOptions) {
  const std::string writeError =
      std::string("rootfinder-cli: write error: ") + std::strerror(ENOSPC) + "\n";
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--plot", Pictures + "/run.png", "0", "10", "0.01", "5"},
           {"--csv", "0", "10", "0.01", "5"},
           {"--csv", "0", "10", "-1", "5"}}) {
    // The last of these runs would also reach the step bound, yet the write error must stand alone
    // on stderr. With --plot only the status and the message are checked, not whether a picture
    // was written.
    const TProcessOutput run = Run(arguments, {}, "/dev/full");
    EXPECT_EQ(run.ExitStatus, 1) << arguments[0];
    EXPECT_EQ(run.Err, writeError) << arguments[0];
  }
}

TEST_F(CompanionFiles, CsvPrintsOnlyTheTable) {
  const TProcessOutput run = Run({"--csv", "0", "10", "0.01", "5"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Err, "");
  // The header and twelve steps.
  EXPECT_EQ(CountLines(run.Out), 13);
  // 5.2 has no exact binary form, and 5.2 - 5 comes out as 0.20000000000000018. The table gives
  // the digits needed to read the same number back and does not round as the report does.
  EXPECT_TRUE(run.Out.starts_with("step,x0,x1,deviation\n1,5,5.2,0.20000000000000018\n"));
  // The last row reads back to the iterate the report rounds to 5.984703.
  const std::string last = run.Out.substr(run.Out.rfind('\n', run.Out.size() - 2) + 1);
  ASSERT_TRUE(last.starts_with("12,"));
  // The row is "12,x0,x1,deviation". Position 3 is just past the first comma, so the comma found
  // is the one after x0, and x1 runs from there to the next. The margin of 5e-7 is half a unit of
  // the sixth decimal, the report's rounding.
  const std::size_t x1 = last.find(',', 3) + 1;
  EXPECT_NEAR(ReadDouble(last.substr(x1, last.find(',', x1) - x1)), 5.984703, 5e-7);
  EXPECT_EQ(run.Out.find('\r'), std::string::npos);
}

TEST_F(CompanionFiles, CsvKeepsTheDotInACommaLocale) {
  // The tolerance is typed with a comma, as this locale has it, but the output must keep the dot:
  // the comma separates the columns.
  const TProcessOutput run = Run({"--csv", "0", "10", "0,01", "5"}, {"LC_ALL=ru_RU.UTF-8"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_TRUE(run.Out.starts_with("step,x0,x1,deviation\n1,5,5.2,0.20000000000000018\n"));
}

struct TCsvFailureCase {
  const char* Name;
  std::vector<std::string> Fields;
  const char* Err;
  // Tells how far the output got: 0 when a field is refused before the header, 1 when the header
  // is out but the first step fails, 10001 for the header and 10000 steps.
  int Lines;  // header included
};

class CompanionCsvFailureTest : public CompanionFiles,
                                public testing::WithParamInterface<TCsvFailureCase> {};

TEST_P(CompanionCsvFailureTest, PrintsTheStepsMadeAndTheError) {
  std::vector<std::string> arguments = {"--csv"};
  arguments.insert(arguments.end(), GetParam().Fields.begin(), GetParam().Fields.end());
  const TProcessOutput run = Run(arguments);
  // A bad field is status 1 here, unlike a wrong number of fields, which is a usage error with
  // status 2.
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Err, GetParam().Err);
  EXPECT_EQ(CountLines(run.Out), GetParam().Lines);
}

const TCsvFailureCase CsvFailureCases[] = {
    {"InvalidFieldPrintsNothing",
     {"0", "10", "abc", "5"},
     "'abc' is not a valid floating point value.\n",
     0},
    {"DivisionByZeroPrintsTheHeader",
     {"0", "10", "0.01", "0"},
     "Floating point division by zero.\n",
     1},
    {"StepBoundPrintsEveryStep",
     {"0", "10", "-1", "5"},
     "Заданная погрешность не достигнута за 10000 итераций.\n",
     10001},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompanionCsvFailureTest, testing::ValuesIn(CsvFailureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
