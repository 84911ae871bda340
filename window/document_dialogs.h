#pragma once

#include <QString>

class QWidget;

// The save dialogs of the documents: the lab report and the iteration
// table. They open where the plot's save dialog does (window/save_dialog.h).
namespace window {

// The lab report's save dialog over parent: Qt's widget dialog, as the
// plot's, in the folder last saved into (or the plot's first folder), with
// the PDF filter only and the name "отчёт.pdf"; made on first use and kept
// to the end of the process. The file chosen (ReportFileFor), or an empty
// text when the user cancelled.
QString ChooseReportFile(QWidget* parent);

// The file a report is saved as: "lab" -> "lab.pdf", "a.PDF" as it is.
QString ReportFileFor(const QString& path);

// The iteration table's save dialog, as the report's: the filters of an
// Excel workbook (the first) and of CSV, the name "итерации.xlsx". The file
// chosen (TableFileFor), or an empty text when the user cancelled.
QString ChooseTableFile(QWidget* parent);

// The file a table is saved as: "run.CSV" and "run.xlsx" as they are,
// "run" with the extension of the filter chosen (.xlsx for any other).
QString TableFileFor(const QString& path, const QString& selectedFilter);

}  // namespace window
