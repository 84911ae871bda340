// libxlsxwriter as the build links it (Debian's shared library on Linux, the
// static libraries of scripts/build-mingw-xlsxwriter.sh on Windows): a
// workbook of numbers is written under a Cyrillic name given in UTF-8, and
// on Linux openpyxl, the reader of the suites, reads the numbers back.
// Debian's library writes numbers with printf's "%.16G": sixteen significant
// digits, which name another double than the one written for about half of
// all doubles (up to four units in the last place away, and the greatest
// double becomes infinity). The Windows build writes digits that read back
// as the double written (emyg_dtoa), which scripts/build-mingw-xlsxwriter.sh
// checks when it builds the library.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact_double.h"

namespace {

namespace fs = std::filesystem;

const double Numbers[] = {
    0.1 + 0.2,                           // 0.30000000000000004; 0.3 is another double
    1.0 / 3.0,                           // 16 digits
    5.984703080823001,                   // 17 digits
    1.0 + 0x1p-51,                       // 1.0000000000000004: 16 digits name 1
    -6.0 + 0x1p-50,                      // near the other root, negative
    0x1p-1074,                           // the least subnormal
    std::numeric_limits<double>::max(),  // 16 digits name more than the greatest double
    -2.5e-300,
    0.0,
};

// A new folder under the system's temporary one, removed at the end.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::random_device random;
    Path = fs::temp_directory_path() / ("rootfinder-sheet-link-" + std::to_string(random()));
    fs::create_directories(Path);
  }
  ~TScratchFolder() {
    std::error_code ignored;
    fs::remove_all(Path, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  fs::path Path;
};

// The path in UTF-8, as libxlsxwriter takes file names.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Writes Numbers into column A of the first sheet of a new workbook.
lxw_error WriteNumbers(const fs::path& file) {
  lxw_workbook* workbook = workbook_new(Utf8(file).c_str());
  if (workbook == nullptr) return LXW_ERROR_CREATING_XLSX_FILE;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_row_t row = 0;
  for (const double number : Numbers) worksheet_write_number(sheet, row++, 0, number, nullptr);
  return workbook_close(workbook);
}

std::string FileStart(const fs::path& file, std::size_t size) {
  std::ifstream in(file, std::ios::binary);
  std::string start(size, '\0');
  in.read(start.data(), static_cast<std::streamsize>(size));
  start.resize(static_cast<std::size_t>(in.gcount()));
  return start;
}

TEST(XlsxWriterLink, WritesAWorkbookUnderAUtf8Name) {
  TScratchFolder folder;
  const fs::path file = folder.Path / fs::path(u8"итерации.xlsx");
  ASSERT_EQ(WriteNumbers(file), LXW_NO_ERROR);
  ASSERT_TRUE(fs::is_regular_file(file)) << "the folder holds instead: " << [&] {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder.Path))
      names += Utf8(entry.path().filename()) + " ";
    return names;
  }();
  EXPECT_GT(fs::file_size(file), 1000u);
  EXPECT_EQ(FileStart(file, 4), std::string("PK\x03\x04", 4));
}

#ifndef _WIN32

// openpyxl's values of column A, each as Python's float.hex() ("inf" for
// infinity), one a line.
const char* const ReadBack = R"(import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
for (value,) in sheet.iter_rows(min_col=1, max_col=1, values_only=True):
    print(float(value).hex())
)";

std::vector<double> ReadWithOpenpyxl(const TScratchFolder& folder, const fs::path& file) {
  const fs::path script = folder.Path / "read_back.py";
  std::ofstream(script) << ReadBack;
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::vector<double> values;
  char line[64];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
    values.push_back(std::strtod(line, nullptr));
  EXPECT_EQ(pclose(pipe), 0) << command;
  return values;
}

// The double that the sixteen significant digits of a number name, as
// printf's "%.16G" writes them (in the C locale the suites run in).
double SixteenDigits(double number) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15e", number);
  return std::strtod(text, nullptr);
}

TEST(XlsxWriterLink, OpenpyxlReadsTheNumbersBack) {
  TScratchFolder folder;
  const fs::path file = folder.Path / "numbers.xlsx";
  ASSERT_EQ(WriteNumbers(file), LXW_NO_ERROR);
  const std::vector<double> values = ReadWithOpenpyxl(folder, file);
  ASSERT_EQ(values.size(), std::size(Numbers));
  for (std::size_t row = 0; row < values.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row + 1) + ", " + ExactText(Numbers[row]));
    // The double written, or the one its sixteen digits name.
    if (values[row] != Numbers[row]) {
      EXPECT_EQ(Exact(values[row]), Exact(SixteenDigits(Numbers[row])));
    }
  }
}

#endif

}  // namespace
