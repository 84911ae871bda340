#include "window/save_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <array>
#include <stdexcept>
#include <string_view>

namespace window {

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The sizes offered besides the one on screen, in pixels (points for PDF).
constexpr std::array<QSize, 3> OfferedSizes = {{{1920, 1080}, {1280, 720}, {3840, 2160}}};
constexpr std::array<int, 3> OfferedScales = {1, 2, 3};

const QString SizeBoxName = QStringLiteral("SaveSizeBox");
const QString ScaleBoxName = QStringLiteral("SaveScaleBox");

// The session's dialog, made on first use and never destroyed (see
// PrepareSaveDialog), and the folder the last accepted save went to.
QFileDialog* SessionDialog = nullptr;
QString LastFolder;

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Where a new dialog opens: the folder last saved into, while it exists;
// else the pictures folder, when the system names one that exists; else home.
QString StartFolder() {
  if (IsFolder(LastFolder)) {
    return LastFolder;
  }
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return IsFolder(pictures) ? pictures : QDir::homePath();
}

QComboBox& Box(const QFileDialog& dialog, const QString& name) {
  auto* box = dialog.findChild<QComboBox*>(name);
  if (box == nullptr) {
    throw std::logic_error("the save dialog has no " + name.toStdString());
  }
  return *box;
}

// Size and scale mean nothing for a table: they are offered for pictures only.
void OfferSizeFor(QFileDialog& dialog, const QString& filter) {
  const bool picture =
      files::KindOfFilter(filter.toStdString()).value_or(files::FileKinds.front()).Picture;
  Box(dialog, SizeBoxName).setEnabled(picture);
  Box(dialog, ScaleBoxName).setEnabled(picture);
}

// Qt's widget dialog with one more row below the file name and type: the
// picture's size and its scale.
QFileDialog* MakeDialog() {
  // No parent: the dialog outlives every window it is shown over.
  auto* dialog = new QFileDialog;
  // Before anything else, so that the widgets are made.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setWindowTitle(QStringLiteral("Сохранить график"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(FileFilters());

  auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
  if (grid == nullptr) {
    throw std::logic_error("Qt's file dialog is not laid out on a grid");
  }
  auto* sizeBox = new QComboBox(dialog);
  sizeBox->setObjectName(SizeBoxName);
  sizeBox->addItem(QStringLiteral("как на экране"));
  for (const QSize& size : OfferedSizes) {
    sizeBox->addItem(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()), size);
  }
  auto* scaleBox = new QComboBox(dialog);
  scaleBox->setObjectName(ScaleBoxName);
  for (const int scale : OfferedScales) {
    scaleBox->addItem(QStringLiteral("%1×").arg(scale), scale);
  }
  auto* sizeLabel = new QLabel(QStringLiteral("&Размер:"), dialog);
  sizeLabel->setBuddy(sizeBox);
  auto* scaleLabel = new QLabel(QStringLiteral("&Масштаб:"), dialog);
  scaleLabel->setBuddy(scaleBox);
  auto* row = new QHBoxLayout;
  row->addWidget(sizeBox);
  row->addSpacing(12);
  row->addWidget(scaleLabel);
  row->addWidget(scaleBox);
  row->addStretch();
  const int last = grid->rowCount();
  grid->addWidget(sizeLabel, last, 0);
  grid->addLayout(row, last, 1);
  if (auto* typeBox = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
    QWidget::setTabOrder(typeBox, sizeBox);
  }
  QWidget::setTabOrder(sizeBox, scaleBox);

  QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                   [dialog](const QString& filter) { OfferSizeFor(*dialog, filter); });
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog] {
    const QStringList files = dialog->selectedFiles();
    if (!files.isEmpty()) {
      LastFolder = QFileInfo(files.front()).absolutePath();
    }
  });
  // Shown over a window only while open, so that closing that window does
  // not take the dialog with it.
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [dialog] { dialog->setParent(nullptr, dialog->windowFlags()); });
  QObject::connect(dialog, &QObject::destroyed, [] { SessionDialog = nullptr; });
  return dialog;
}

}  // namespace

QStringList FileFilters() {
  QStringList filters;
  for (const files::TFileKind& kind : files::FileKinds) {
    filters << FromUtf8(kind.Filter);
  }
  return filters;
}

QFileDialog& PrepareSaveDialog(QWidget* parent) {
  if (SessionDialog == nullptr) {
    SessionDialog = MakeDialog();
  }
  QFileDialog& dialog = *SessionDialog;
  dialog.setParent(parent, dialog.windowFlags());
  dialog.setResult(QDialog::Rejected);
  dialog.setDirectory(StartFolder());
  const QString png = FileFilters().front();
  dialog.selectNameFilter(png);
  OfferSizeFor(dialog, png);
  dialog.selectFile(QStringLiteral("iterations.png"));
  Box(dialog, SizeBoxName).setCurrentIndex(0);
  Box(dialog, ScaleBoxName).setCurrentIndex(0);
  return dialog;
}

TSaveChoice ChoiceOfDialog(const QFileDialog& dialog) {
  const QStringList files = dialog.selectedFiles();
  if (dialog.result() != QDialog::Accepted || files.isEmpty()) {
    return {};
  }
  TSaveChoice choice = ChoiceFor(files.front(), dialog.selectedNameFilter());
  if (choice.Path.isEmpty() || !files::KindOf(choice.Format).Picture) {
    return choice;
  }
  const QVariant size = Box(dialog, SizeBoxName).currentData();
  if (size.isValid()) {
    choice.Pixels = size.toSize();
  }
  choice.Scale = Box(dialog, ScaleBoxName).currentData().toInt();
  return choice;
}

void ForgetSaveFolder() { LastFolder.clear(); }

TSaveChoice ChooseWithDialog(QWidget* parent) {
  QPointer<QFileDialog> dialog = &PrepareSaveDialog(parent);
  dialog->exec();
  return dialog ? ChoiceOfDialog(*dialog) : TSaveChoice{};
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
