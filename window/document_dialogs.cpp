/*
 * Asks where to save a report or a table and returns a path with a fitting extension. Both public
 * choosers go through ChooseDocumentFile, which differs only by the TDocumentKind it is given.
 * That object's address is also the key under which the dialog is kept, so each kind must stay a
 * single static object.
 */
#include "window/document_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "window/save_dialog.h"

namespace window {

namespace {

// A document's file: its dialog's title, its filters (the first the one
// chosen at first) with the extension of each, and its first name.
struct TDocumentKind {
  const char16_t* Title;
  // Must not be empty: the first entry is read without a check.
  std::vector<std::pair<QString, QString>> Filters;  // {filter, extension}
  const char16_t* FirstName;
};

const TDocumentKind& ReportKind() {
  static const TDocumentKind kind{
      u"Сохранить отчёт", {{QStringLiteral("Отчёт PDF (*.pdf)"), "pdf"}}, u"отчёт.pdf"};
  return kind;
}

const TDocumentKind& TableKind() {
  static const TDocumentKind kind{u"Сохранить таблицу итераций",
                                  {{QStringLiteral("Книга Excel (*.xlsx)"), "xlsx"},
                                   {QStringLiteral("Таблица CSV (*.csv)"), "csv"}},
                                  u"итерации.xlsx"};
  return kind;
}

// The documents' dialogs, each kept for the session as the plot's is.
std::map<const TDocumentKind*, QFileDialog*> DocumentDialogs;

QFileDialog& MakeDocumentDialog(const TDocumentKind& kind) {
  auto* dialog = new QFileDialog;
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setWindowTitle(QString::fromUtf16(kind.Title));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const auto& [filter, extension] : kind.Filters) {
    filters << filter;
  }
  dialog->setNameFilters(filters);
  // Detaches the kept dialog from its window, whose destruction would otherwise delete it too.
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [dialog] { dialog->setParent(nullptr, dialog->windowFlags()); });
  // If the parent is destroyed while the dialog is open, the dialog goes with it; erasing the
  // entry makes the next call build a new one.
  QObject::connect(dialog, &QObject::destroyed, [&kind] { DocumentDialogs.erase(&kind); });
  return *dialog;
}

// The path with the extension of the filter chosen, unless it has one of
// the kind's already.
QString DocumentFileFor(const TDocumentKind& kind, const QString& path, const QString& filter) {
  if (path.isEmpty()) {
    return path;
  }
  // Only the text after the last dot counts: "v1.2" has the suffix "2" and becomes "v1.2.xlsx"
  // under the Excel filter.
  const QString suffix = QFileInfo(path).suffix();
  QString extension = kind.Filters.front().second;
  for (const auto& [offered, offeredExtension] : kind.Filters) {
    if (suffix.compare(offeredExtension, Qt::CaseInsensitive) == 0) {
      return path;
    }
    // The search goes on after a match, because a later extension may still be the path's own:
    // "run.csv" under the Excel filter stays as it is.
    if (offered == filter) {
      extension = offeredExtension;
    }
  }
  return path + u'.' + extension;
}

QString ChooseDocumentFile(const TDocumentKind& kind, QWidget* parent) {
  QFileDialog*& slot = DocumentDialogs[&kind];
  if (slot == nullptr) {
    slot = &MakeDocumentDialog(kind);
  }
  // exec() runs an event loop in which the dialog can be destroyed; the guarded pointer then turns
  // null and is checked before the dialog is read.
  QPointer<QFileDialog> dialog = slot;
  // The flags are passed again because setParent(parent) alone would clear them and embed the
  // dialog as a child widget.
  dialog->setParent(parent, dialog->windowFlags());
  dialog->setResult(QDialog::Rejected);
  // A reused dialog still holds its last folder, filter and name, so all three are set on every
  // call.
  dialog->setDirectory(StartFolder());
  dialog->selectNameFilter(kind.Filters.front().first);
  dialog->selectFile(QString::fromUtf16(kind.FirstName));
  if (dialog->exec() != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty()) {
    return {};
  }
  const QString path =
      DocumentFileFor(kind, dialog->selectedFiles().front(), dialog->selectedNameFilter());
  RememberSaveFolder(QFileInfo(path).absolutePath());
  return path;
}

}  // namespace

QString ReportFileFor(const QString& path) { return DocumentFileFor(ReportKind(), path, {}); }

QString ChooseReportFile(QWidget* parent) { return ChooseDocumentFile(ReportKind(), parent); }

QString TableFileFor(const QString& path, const QString& selectedFilter) {
  return DocumentFileFor(TableKind(), path, selectedFilter);
}

QString ChooseTableFile(QWidget* parent) { return ChooseDocumentFile(TableKind(), parent); }

}  // namespace window
