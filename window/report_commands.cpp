#include "window/report_commands.h"

#include <QChar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>
#include <string>
#include <utility>

#include "window/document_dialogs.h"
#include "window/file_writing.h"
#include "window/report_pages.h"
#include "window/save_dialog.h"

namespace window {

namespace {

TReportFileChooser& Chooser() {
  static TReportFileChooser chooser;
  return chooser;
}

}  // namespace

void SetReportFileChooser(TReportFileChooser chooser) { Chooser() = std::move(chooser); }

void SaveReport(TPlotWindowHost& host, QWidget* parent) {
  const TSharedPress press = host.LatestPress();
  if (press == nullptr) {
    host.ReportError(NothingToReport);
    return;
  }
  const QString path = Chooser() ? Chooser()(parent) : ChooseReportFile(parent);
  if (path.isEmpty()) {
    return;
  }
  // As the plot's save: a name that is not UTF-8 no longer says which file
  // is meant.
  const QString reason =
      path.contains(QChar::ReplacementCharacter)
          ? QStringLiteral("имя содержит байты, которые не читаются как UTF-8; выберите другое имя")
          : SaveReportPdf(press, host.Separator(), FileNameBytes(path));
  if (!reason.isEmpty()) {
    host.ReportError(("Не удалось сохранить отчёт «" + path + "»: " + reason).toStdString());
  }
}

void PrintReport(TPlotWindowHost& host, QWidget* parent) {
  const TSharedPress press = host.LatestPress();
  if (press == nullptr) {
    host.ReportError(NothingToReport);
    return;
  }
  // At the screen's resolution, at which the plot's texts are laid out; A4
  // with the PDF's margins until the user chooses otherwise.
  auto printer = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
  printer->setDocName(QStringLiteral("Отчёт о лабораторной работе"));
  auto* dialog = new QPrintPreviewDialog(printer.get(), parent);
  dialog->setObjectName(QStringLiteral("ReportPreview"));
  dialog->setWindowTitle(QStringLiteral("Печать отчёта"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The printer lives as long as the connection, which the dialog's end
  // ends.
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [printer, press, separator = host.Separator()](QPrinter* device) {
                     PaintReport(*device, press, separator, Today());
                   });
  dialog->open();
}

}  // namespace window
