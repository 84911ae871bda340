#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "equation/analysis.h"
#include "equation/iteration_table.h"
#include "equation/press.h"
#include "files/replace_file.h"
#include "sheet/c_numbers.h"
#include "sheet/input_rows.h"
#include "sheet/scratch_directory.h"
#include "sheet/table_files.h"
#include "sheet/xlsx_digits.h"

namespace sheet {

namespace {

// 8 significant digits in every magnitude, the steps' deviations of 1e-15
// as well as x near 6, in columns that line up: Calc and Excel show this
// format alike, where their "General" shows as many digits as the column is
// wide.
constexpr const char* NumberFormat = "0.0000000E+00";
constexpr double NumberColumnWidth = 16;

// The workbook while it is being made: freed unless closed.
class TWorkbook {
 public:
  TWorkbook(const std::string& fileName, const std::string& temporaryDirectory)
      : TemporaryDirectory_(temporaryDirectory) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to the disk as they are written
    options.tmpdir = TemporaryDirectory_.data();
    errno = 0;
    Workbook_ = workbook_new_opt(fileName.c_str(), &options);
    if (Workbook_ == nullptr) {
      throw files::TFileError(std::strerror(errno != 0 ? errno : ENOMEM));
    }
  }
  ~TWorkbook() {
    if (Workbook_ != nullptr) {
      lxw_workbook_free(Workbook_);
    }
  }
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  [[nodiscard]] lxw_workbook* Get() const { return Workbook_; }

  // In constant memory a sheet's rows go to a temporary file of its own,
  // made here.
  lxw_worksheet* AddSheet(const char* name) {
    errno = 0;
    lxw_worksheet* sheet = workbook_add_worksheet(Workbook_, name);
    if (sheet == nullptr) {
      throw files::TFileError(std::strerror(errno != 0 ? errno : ENOMEM));
    }
    return sheet;
  }

  lxw_format* AddFormat() {
    lxw_format* format = workbook_add_format(Workbook_);
    if (format == nullptr) {
      throw files::TFileError(std::strerror(ENOMEM));
    }
    return format;
  }

  // Writes the file out; the workbook is gone then, whatever happened.
  void Close() {
    errno = 0;
    const lxw_error error = workbook_close(Workbook_);
    Workbook_ = nullptr;
    if (error != LXW_NO_ERROR) {
      throw files::TFileError(errno != 0 ? std::strerror(errno) : lxw_strerror(error));
    }
  }

 private:
  std::string TemporaryDirectory_;
  lxw_workbook* Workbook_ = nullptr;
};

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) {
    throw files::TFileError(lxw_strerror(error));
  }
}

void WriteText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, std::string_view text,
               lxw_format* format = nullptr) {
  Check(worksheet_write_string(sheet, row, column, std::string(text).c_str(), format));
}

// The sheet «Итерации»: the note, the titles, one row per step.
void WriteIterations(TWorkbook& workbook, const equation::TIterationTable& table) {
  lxw_worksheet* sheet = workbook.AddSheet("Итерации");
  lxw_format* title = workbook.AddFormat();
  format_set_bold(title);
  lxw_format* step = workbook.AddFormat();
  format_set_num_format(step, "0");
  lxw_format* number = workbook.AddFormat();
  format_set_num_format(number, NumberFormat);
  const auto columns = table.Columns();
  Check(worksheet_set_column(sheet, 0, 0, 8, nullptr));
  Check(worksheet_set_column(sheet, 1, static_cast<lxw_col_t>(columns.size() - 1),
                             NumberColumnWidth, nullptr));
  worksheet_freeze_panes(sheet, 2, 0);
  WriteText(sheet, 0, 0, XlsxDigitsNote(LibraryDigits()));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    WriteText(sheet, 1, static_cast<lxw_col_t>(i), equation::ColumnTitle(columns[i]), title);
  }
  for (std::size_t index = 0; index < table.RowCount(); ++index) {
    const equation::TTableRow row = table.Row(index);
    const auto line = static_cast<lxw_row_t>(index + 2);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (const std::optional<double> value = row.Value(columns[i])) {
        const bool isStep = columns[i] == equation::TTableColumn::Step;
        Check(worksheet_write_number(sheet, line, static_cast<lxw_col_t>(i), *value,
                                     isStep ? step : number));
      }
    }
  }
}

// The sheet «Исходные данные»: what was run and how it ended, then the
// analysis of the own equation.
void WriteInputs(TWorkbook& workbook, const equation::TPress& press,
                 const rootfinder::TDecimalSeparator& separator) {
  lxw_worksheet* sheet = workbook.AddSheet("Исходные данные");
  lxw_format* label = workbook.AddFormat();
  format_set_bold(label);
  Check(worksheet_set_column(sheet, 0, 0, 22, nullptr));
  Check(worksheet_set_column(sheet, 1, 1, 40, nullptr));
  lxw_row_t line = 0;
  for (const TInputRow& row : InputRows(press)) {
    WriteText(sheet, line, 0, row.Label, label);
    if (row.Number) {
      Check(worksheet_write_number(sheet, line, 1, *row.Number, nullptr));
    } else {
      WriteText(sheet, line, 1, row.Text);
    }
    ++line;
  }
  if (!press.Analysis) {
    return;
  }
  ++line;
  WriteText(sheet, line++, 0, "Анализ сходимости", label);
  for (const std::string& text : equation::FormatAnalysis(*press.Analysis, separator)) {
    WriteText(sheet, line++, 0, text);
  }
}

std::string ReadWhole(const std::filesystem::path& path) {
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    throw files::TFileError(std::strerror(errno != 0 ? errno : EIO));
  }
  return contents;
}

}  // namespace

void WriteTableXlsx(const equation::TIterationTable& table, const std::string& fileName,
                    const rootfinder::TDecimalSeparator& separator) {
  const TScratchDirectory scratch(fileName);
  const std::filesystem::path workbookPath = scratch.Path() / "table.xlsx";
  {
    const TCNumbers cNumbers;
    TWorkbook workbook(NameOfPath(workbookPath), NameOfPath(scratch.Path()));
    WriteIterations(workbook, table);
    WriteInputs(workbook, table.Press(), separator);
    workbook.Close();
  }
  files::ReplaceFile(fileName, ReadWhole(workbookPath));
}

}  // namespace sheet
