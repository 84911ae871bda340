#include <algorithm>
#include <cctype>
#include <string>

#include "sheet/table_files.h"

namespace sheet {

namespace {

bool SameLetters(std::string_view text, std::string_view lowerCase) {
  return std::ranges::equal(text, lowerCase, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

std::optional<TTableFormat> TableFormatOf(std::string_view fileName) {
#ifdef _WIN32
  const std::size_t slash = fileName.find_last_of("/\\");
#else
  const std::size_t slash = fileName.rfind('/');
#endif
  const std::string_view base =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return std::nullopt;
  }
  const std::string_view extension = base.substr(dot + 1);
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
