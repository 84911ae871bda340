// The spreadsheet files as the table window and the companion write them:
// the names they are known by, and the .xlsx workbook whatever the process's
// C locale and temporary directory (the CSV and the companion's files are
// read back by companion_tables.py).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "equation/iteration_table.h"
#include "equation/press.h"
#include "fields_view.h"
#include "files/replace_file.h"
#include "sheet/table_files.h"

namespace {

namespace fs = std::filesystem;
using sheet::TTableFormat;

const rootfinder::TDecimalSeparator Dot;

struct TFormatCase {
  const char* Name;
  std::optional<TTableFormat> Format;
};

TEST(TableFormatOf, KnowsTheTwoExtensionsInAnyCase) {
  const TFormatCase cases[] = {
      {"run.xlsx", TTableFormat::Xlsx}, {"a/b.XLSX", TTableFormat::Xlsx},
      {"run.Csv", TTableFormat::Csv},   {"dir.xlsx/run.csv", TTableFormat::Csv},
      {"run.xls", std::nullopt},        {"run.xlsx.bak", std::nullopt},
      {".csv", std::nullopt},           {"a/.xlsx", std::nullopt},
      {"xlsx", std::nullopt},           {"run.", std::nullopt},
      {"run.csv/", std::nullopt},       {"", std::nullopt},
  };
  for (const TFormatCase& row : cases) {
    EXPECT_EQ(sheet::TableFormatOf(row.Name), row.Format) << row.Name;
  }
}

equation::TIterationTable WorkedExample() {
  TFieldsView view({"0", "10", "0.01", "5"});
  return equation::TIterationTable(
      std::make_shared<const equation::TPress>(equation::PressBuiltIn(view, Dot)));
}

class WorkbookTest : public testing::Test {
 protected:
  void SetUp() override {
    Dir_ = fs::temp_directory_path() /
           ("rootfinder-sheet-" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Dir_);
    fs::create_directories(Dir_);
  }
  void TearDown() override { fs::remove_all(Dir_); }

  [[nodiscard]] std::string At(const std::string& name) const { return (Dir_ / name).string(); }

  [[nodiscard]] std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
  }

  // What a spreadsheet reads from the workbook (read_workbook.py).
  static std::string ReadBack(const std::string& path) {
    const std::string command = "/usr/bin/python3 '" READ_WORKBOOK "' '" + path + "'";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        text.append(buffer, read);
      }
      EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return text;
  }

  fs::path Dir_;
};

// A process that set a comma locale (Qt does, on Unix) formats doubles with a
// comma in printf, which the xlsx library writes its numbers with; the
// workbook must read as one written in the C locale.
TEST_F(WorkbookTest, ACommaLocaleWritesTheSameNumbers) {
  const equation::TIterationTable table = WorkedExample();
  sheet::WriteTableXlsx(table, At("c.xlsx"), Dot);
  if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
    const fs::path locales = Dir_ / "locales";
    fs::create_directories(locales);
    const std::string command =
        "localedef -i ru_RU -f UTF-8 '" + (locales / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
      setenv("LOCPATH", locales.c_str(), 1);
    }
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
      GTEST_SKIP() << "no ru_RU.UTF-8 locale can be had here";
    }
  }
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  sheet::WriteTableXlsx(table, At("comma.xlsx"), Dot);
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  const std::string expected = ReadBack(At("c.xlsx"));
  EXPECT_NE(expected.find("Итерации\t1\t5\t5.2\t0.2000000000000002"), std::string::npos)
      << expected;
  EXPECT_EQ(ReadBack(At("comma.xlsx")), expected);
}

// The library's own temporary files go into the writer's scratch directory
// beside the file, which is removed: TMPDIR is neither needed nor used.
TEST_F(WorkbookTest, NeedsNoTemporaryDirectoryAndLeavesNothingBehind) {
  const char* previous = std::getenv("TMPDIR");
  const std::string saved = previous != nullptr ? previous : "";
  setenv("TMPDIR", At("missing").c_str(), 1);
  sheet::WriteTableXlsx(WorkedExample(), At("run.xlsx"), Dot);
  previous != nullptr ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
  EXPECT_EQ(Listing(), std::vector<std::string>{"run.xlsx"});
  EXPECT_NE(ReadBack(At("run.xlsx")).find("Исходные данные\t'Число шагов'\t12"), std::string::npos);
}

// A failed write throws the system's reason and leaves the old file and no
// scratch directory.
TEST_F(WorkbookTest, AFailedWriteKeepsTheOldFile) {
  { std::ofstream(At("run.xlsx")) << "old"; }
  fs::create_directory(At("run.xlsx.d"));
  for (const TTableFormat format : {TTableFormat::Xlsx, TTableFormat::Csv}) {
    // A directory in place of the file: refused by the rename.
    EXPECT_THROW(sheet::WriteTable(WorkedExample(), At("run.xlsx.d"), format, Dot),
                 files::TFileError);
    try {
      sheet::WriteTable(WorkedExample(), At("run.xlsx/inside.xlsx"), format, Dot);
      ADD_FAILURE() << "a file was written inside a file";
    } catch (const files::TFileError& error) {
      EXPECT_STREQ(error.what(), std::strerror(ENOTDIR));
    }
  }
  std::ifstream old(At("run.xlsx"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"run.xlsx", "run.xlsx.d"}));
  EXPECT_TRUE(fs::is_empty(At("run.xlsx.d")));
}

}  // namespace
