#pragma once

#include <QString>
#include <functional>
#include <string>

#include "equation/iteration_table.h"
#include "rootfinder/number_text.h"

class QWidget;

// Saving the iteration table as a spreadsheet file («Сохранить…» of the
// table window): an Excel workbook or CSV, by the name's extension.
namespace window {

// Asks for the table's file (an empty text for cancelled).
using TTableFileChooser = std::function<QString(QWidget* parent)>;

// Replaces the table's save dialog (tests give their own); an empty one
// puts the dialog back.
void SetTableFileChooser(TTableFileChooser chooser);

// Writes the table to the file of the name's bytes, as its extension says
// (.xlsx or .csv, in the separator's convention); the reason of a failed
// write, in the system's words, or an empty text. The old file stays as it
// was when the write fails.
QString WriteTableFile(const equation::TIterationTable& table, const std::string& fileName,
                       const rootfinder::TDecimalSeparator& separator);

// Asks over parent for the file's name and writes the table to it; what
// went wrong is the returned message (naming the file), empty when it was
// written or the user cancelled.
std::string SaveTable(const equation::TIterationTable& table,
                      const rootfinder::TDecimalSeparator& separator, QWidget* parent);

}  // namespace window
