#pragma once

#include <QString>
#include <functional>

#include "window/services.h"

class QWidget;

// The lab report's two commands, «Отчёт…» and «Печать…», as every window
// gives them: the plot window itself, and the main window and the window of
// the own equation through the plot window module. Both show the host's
// latest press.
namespace window {

// What the host is told when a report is asked for before the first press.
inline constexpr char NothingToReport[] =
    "Отчёт составлять пока не из чего: сначала выполните расчёт (кнопка «Считать»)";

// Asks for the report's file (an empty text for cancelled).
using TReportFileChooser = std::function<QString(QWidget* parent)>;

// Replaces the report's save dialog (tests give their own); an empty one
// puts the dialog back.
void SetReportFileChooser(TReportFileChooser chooser);

// Asks over parent for a PDF file's name and writes the report of the
// host's latest press to it; a failed write is reported to the host with
// the system's reason, the old file left as it was.
void SaveReport(TPlotWindowHost& host, QWidget* parent);

// Opens Qt's print preview of the same report over parent, window-modal,
// without waiting for it: the object "ReportPreview", deleted on closing.
void PrintReport(TPlotWindowHost& host, QWidget* parent);

}  // namespace window
