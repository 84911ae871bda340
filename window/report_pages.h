#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

#include "report/lab_report.h"
#include "rootfinder/number_text.h"

class QPagedPaintDevice;

namespace equation {
struct TPress;
}

// The lab report of a press on pages: A4 in a PDF, or whatever a printer
// gives. The texts are report::ComposeReport's, drawn as text; the cobweb
// and the deviations are the plot view's own drawing of the press, drawn as
// vectors. A page that the next block does not fit is ended and the block
// begins the next one; the iteration table goes on over the pages, its
// header repeated at the top of each; every page bears its number.
namespace window {

// Today, as the report is dated.
report::TDate Today();

// Paints the report of the press on the device, which begins its first
// page; false when the device cannot be painted on. The device's resolution
// is the one the plot's texts were laid out at (LayoutDpi), as a QPdfWriter
// or a QPrinter made for the report has it.
bool PaintReport(QPagedPaintDevice& device, const std::shared_ptr<const equation::TPress>& press,
                 const rootfinder::TDecimalSeparator& separator, const report::TDate& date);

// The report as a PDF file's bytes, A4 with margins of 20 mm; empty when
// it could not be drawn.
QByteArray DrawReportPdf(const std::shared_ptr<const equation::TPress>& press,
                         const rootfinder::TDecimalSeparator& separator, const report::TDate& date);

// Writes the report as a PDF to the file path names, as bytes, whole or not
// at all (files::ReplaceFile): an empty text on success, else the reason,
// the old file left as it was.
QString SaveReportPdf(const std::shared_ptr<const equation::TPress>& press,
                      const rootfinder::TDecimalSeparator& separator, const std::string& path);

}  // namespace window
