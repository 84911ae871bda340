/*
 * Maps a file name's extension to a table format, and a format to the writer that makes the file.
 * The two steps are separate, so a caller can turn down an unknown name before anything is
 * written.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "files/file_format.h"
#include "sheet/table_files.h"

namespace sheet {

namespace {

bool SameLetters(std::string_view text, std::string_view lowerCase) {
  // Only text is lowered, so lowerCase must be lower case already; "XLSX" matches "xlsx", while
  // "xls" fails on length. The cast is needed because tolower is undefined for negative char
  // values.
  return std::ranges::equal(text, lowerCase, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

std::optional<TTableFormat> TableFormatOf(std::string_view fileName) {
  const std::optional<std::string_view> found = files::ExtensionOf(fileName);
  if (!found) {
    return std::nullopt;
  }
  const std::string_view extension = *found;
  if (SameLetters(extension, "xlsx")) {
    return TTableFormat::Xlsx;
  }
  if (SameLetters(extension, "csv")) {
    return TTableFormat::Csv;
  }
  return std::nullopt;
}

void WriteTable(const equation::TIterationTable& table, const std::string& fileName,
                TTableFormat format, const rootfinder::TDecimalSeparator& separator) {
  switch (format) {
    case TTableFormat::Xlsx:
      WriteTableXlsx(table, fileName, separator);
      return;
    case TTableFormat::Csv:
      WriteTableCsv(table, fileName, separator);
      return;
  }
}

}  // namespace sheet
