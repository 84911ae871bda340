#include "window/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <string_view>

namespace window {

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QStringList FileFilters() {
  QStringList filters;
  for (const files::TFileKind& kind : files::FileKinds) {
    filters << FromUtf8(kind.Filter);
  }
  return filters;
}

TSaveChoice ChooseWithDialog(QWidget* parent) {
  const QStringList filters = FileFilters();
  QString selected = filters.front();
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить график"),
                                                    QStringLiteral("iterations.png"),
                                                    filters.join(QStringLiteral(";;")), &selected);
  return ChoiceFor(path, selected);
}

TSaveChoice ChoiceFor(const QString& path, const QString& selectedFilter) {
  if (path.isEmpty()) {
    return {};
  }
  if (const auto kind = files::KindOfExtension(QFileInfo(path).suffix().toStdString())) {
    return {path, kind->Format, {}, 1};
  }
  const files::TFileKind kind =
      files::KindOfFilter(selectedFilter.toStdString()).value_or(files::FileKinds.front());
  return {path + u'.' + FromUtf8(kind.Extension), kind.Format, {}, 1};
}

}  // namespace window
