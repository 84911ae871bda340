/*
 * Saving runs from asking for a path, through checking it, to writing the file, and a file error
 * travels back as text rather than as an exception. An empty text means that nothing went wrong,
 * at both levels. The one shared state is the replaceable chooser, read at each save.
 */
#include "window/table_commands.h"

#include <utility>

#include "sheet/table_files.h"
#include "window/document_dialogs.h"
#include "window/file_writing.h"
#include "window/save_dialog.h"

namespace window {

namespace {

TTableFileChooser& Chooser() {
  static TTableFileChooser chooser;
  return chooser;
}

}  // namespace

void SetTableFileChooser(TTableFileChooser chooser) { Chooser() = std::move(chooser); }

QString WriteTableFile(const equation::TIterationTable& table, const std::string& fileName,
                       const rootfinder::TDecimalSeparator& separator) {
  const std::optional<sheet::TTableFormat> format = sheet::TableFormatOf(fileName);
  if (!format) {
    return QStringLiteral("таблица сохраняется только в файл .xlsx или .csv");
  }
  // Only file errors become a text here; an exception of another type goes on to the caller.
  try {
    sheet::WriteTable(table, fileName, *format, separator);
  } catch (const files::TFileError& error) {
    return FileErrorText(error);
  }
  return {};
}

std::string SaveTable(const equation::TIterationTable& table,
                      const rootfinder::TDecimalSeparator& separator, QWidget* parent) {
  // A replaced chooser's answer goes through TableFileFor first, while ChooseTableFile's is used
  // as it comes.
  const QString path = Chooser() ? TableFileFor(Chooser()(parent), {}) : ChooseTableFile(parent);
  if (path.isEmpty()) {
    return {};
  }
  // As the plot's save: a name that is not UTF-8 no longer says which file
  // is meant.
  const QString reason =
      path.contains(QChar::ReplacementCharacter)
          ? QStringLiteral("имя содержит байты, которые не читаются как UTF-8; выберите другое имя")
          : WriteTableFile(table, FileNameBytes(path), separator);
  if (reason.isEmpty()) {
    return {};
  }
  return ("Не удалось сохранить таблицу «" + path + "»: " + reason).toStdString();
}

}  // namespace window
