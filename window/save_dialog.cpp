#include "window/save_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "window/qt_text.h"

namespace window {

namespace {

// The sizes offered besides the one on screen, in pixels (points for PDF).
constexpr std::array<QSize, 3> OfferedSizes = {{{1920, 1080}, {1280, 720}, {3840, 2160}}};
constexpr std::array<int, 3> OfferedScales = {1, 2, 3};

const QString SizeBoxName = QStringLiteral("SaveSizeBox");
const QString ScaleBoxName = QStringLiteral("SaveScaleBox");
const QString PanelsBoxName = QStringLiteral("SavePanelsBox");
const QString NoCaptionBoxName = QStringLiteral("SaveNoCaptionBox");

constexpr std::array<plot::TPanels, 3> OfferedPanels = {plot::TPanels::Both, plot::TPanels::Cobweb,
                                                        plot::TPanels::Deviation};

// The panels box's entry for each of OfferedPanels, in their order.
QString PanelsText(plot::TPanels panels) {
  switch (panels) {
    case plot::TPanels::Both:
      return QStringLiteral("обе");
    case plot::TPanels::Cobweb:
      return QStringLiteral("только паутина итераций");
    case plot::TPanels::Deviation:
      break;
  }
  return QStringLiteral("только погрешность шага");
}

// The session's dialog, made on first use and never destroyed (see
// PrepareSaveDialog), and the folder the last accepted save went to.
QFileDialog* SessionDialog = nullptr;
QString LastFolder;
// What the dialog's current save can hold; none offers every size and scale.
TPictureFit SessionFits;
TPictureFitsAhead SessionFitsAhead;
TPictureFit SessionAnimationFits;

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QComboBox& Box(const QFileDialog& dialog, const QString& name) {
  auto* box = dialog.findChild<QComboBox*>(name);
  if (box == nullptr) {
    throw std::logic_error("the save dialog has no " + name.toStdString());
  }
  return *box;
}

QCheckBox& NoCaptionBox(const QFileDialog& dialog) {
  auto* box = dialog.findChild<QCheckBox*>(NoCaptionBoxName);
  if (box == nullptr) {
    throw std::logic_error("the save dialog has no " + NoCaptionBoxName.toStdString());
  }
  return *box;
}

// The parts the dialog's boxes choose.
plot::TPictureParts PartsOf(const QFileDialog& dialog) {
  const int panels = Box(dialog, PanelsBoxName).currentIndex();
  return {OfferedPanels[static_cast<std::size_t>(std::max(panels, 0))],
          !NoCaptionBox(dialog).isChecked()};
}

// Size, scale and parts mean nothing for a table: they are offered for
// pictures only.
void OfferSizeFor(QFileDialog& dialog, const QString& filter) {
  const bool picture =
      files::KindOfFilter(filter.toStdString()).value_or(files::FileKinds.front()).Picture;
  Box(dialog, SizeBoxName).setEnabled(picture);
  Box(dialog, ScaleBoxName).setEnabled(picture);
  Box(dialog, PanelsBoxName).setEnabled(picture);
  NoCaptionBox(dialog).setEnabled(picture);
}

void EnableItem(QComboBox& box, int index, bool enabled) {
  if (auto* model = qobject_cast<QStandardItemModel*>(box.model())) {
    model->item(index)->setEnabled(enabled);
  }
}

bool ItemEnabled(const QComboBox& box, int index) {
  const auto* model = qobject_cast<const QStandardItemModel*>(box.model());
  return model == nullptr || model->item(index)->isEnabled();
}

std::optional<QSize> PixelsOf(const QComboBox& sizes, int index) {
  const QVariant size = sizes.itemData(index);
  return size.isValid() ? std::optional<QSize>(size.toSize()) : std::nullopt;
}

// Greys out the sizes no scale fits and the scales that do not fit the
// chosen size; a choice greyed out moves to one that fits.
void OfferFitting(const QFileDialog& dialog) {
  QComboBox& sizes = Box(dialog, SizeBoxName);
  QComboBox& scales = Box(dialog, ScaleBoxName);
  const plot::TPictureParts parts = PartsOf(dialog);
  // The animation's own, while its filter is chosen.
  const auto kind = files::KindOfFilter(dialog.selectedNameFilter().toStdString());
  const bool animation = SessionAnimationFits && kind && kind->Format == files::TFileFormat::Gif;
  const TPictureFit& fit = animation ? SessionAnimationFits : SessionFits;
  const auto fits = [&](int size, int scale) {
    return !fit || fit(PixelsOf(sizes, size), scales.itemData(scale).toInt(), parts);
  };
  const QSignalBlocker blockSizes(sizes);
  const QSignalBlocker blockScales(scales);
  // A size is offered when any of its scales fits: the largest scales are
  // tried first, whose pictures are laid out the smallest. Those, and every
  // scale of the chosen size, are what is asked about below (a size's 1×
  // only when no larger scale fits it); whoever answers hears of them first.
  if (!animation && SessionFits && SessionFitsAhead) {
    std::vector<std::pair<std::optional<QSize>, double>> ahead;
    for (int size = 0; size < sizes.count(); ++size) {
      for (int scale = scales.count() - 1; scale >= 0; --scale) {
        if (scale > 0 || size == sizes.currentIndex() || !PixelsOf(sizes, size)) {
          ahead.emplace_back(PixelsOf(sizes, size), scales.itemData(scale).toInt());
        }
      }
    }
    SessionFitsAhead(ahead, parts);
  }
  int firstSize = -1;
  for (int size = 0; size < sizes.count(); ++size) {
    bool any = false;
    for (int scale = scales.count() - 1; scale >= 0 && !any; --scale) {
      any = fits(size, scale);
    }
    EnableItem(sizes, size, any);
    if (any && firstSize < 0) {
      firstSize = size;
    }
  }
  if (!ItemEnabled(sizes, sizes.currentIndex()) && firstSize >= 0) {
    sizes.setCurrentIndex(firstSize);
  }
  int largestScale = -1;
  for (int scale = 0; scale < scales.count(); ++scale) {
    const bool fitting = fits(sizes.currentIndex(), scale);
    EnableItem(scales, scale, fitting);
    if (fitting) {
      largestScale = scale;
    }
  }
  if (!ItemEnabled(scales, scales.currentIndex()) && largestScale >= 0) {
    scales.setCurrentIndex(largestScale);
  }
}

// The row below the file name and type: the picture's size and its scale.
void AddSizeRow(QFileDialog& dialog) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) {
    throw std::logic_error("Qt's file dialog is not laid out on a grid");
  }
  auto* sizeBox = new QComboBox(&dialog);
  sizeBox->setObjectName(SizeBoxName);
  sizeBox->addItem(QStringLiteral("как на экране"));
  for (const QSize& size : OfferedSizes) {
    sizeBox->addItem(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()), size);
  }
  auto* scaleBox = new QComboBox(&dialog);
  scaleBox->setObjectName(ScaleBoxName);
  for (const int scale : OfferedScales) {
    scaleBox->addItem(QStringLiteral("%1×").arg(scale), scale);
  }
  auto* sizeLabel = new QLabel(QStringLiteral("&Размер:"), &dialog);
  sizeLabel->setBuddy(sizeBox);
  auto* scaleLabel = new QLabel(QStringLiteral("&Масштаб:"), &dialog);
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
  if (auto* typeBox = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
    QWidget::setTabOrder(typeBox, sizeBox);
  }
  QWidget::setTabOrder(sizeBox, scaleBox);
}

// The row below the size: the panels the picture holds, and whether it
// leaves out the caption.
void AddPartsRow(QFileDialog& dialog) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  auto* panelsBox = new QComboBox(&dialog);
  panelsBox->setObjectName(PanelsBoxName);
  for (const plot::TPanels panels : OfferedPanels) {
    panelsBox->addItem(PanelsText(panels));
  }
  auto* noCaption = new QCheckBox(QStringLiteral("Без &подписи"), &dialog);
  noCaption->setObjectName(NoCaptionBoxName);
  auto* panelsLabel = new QLabel(QStringLiteral("Па&нели:"), &dialog);
  panelsLabel->setBuddy(panelsBox);
  auto* row = new QHBoxLayout;
  row->addWidget(panelsBox);
  row->addSpacing(12);
  row->addWidget(noCaption);
  row->addStretch();
  const int last = grid->rowCount();
  grid->addWidget(panelsLabel, last, 0);
  grid->addLayout(row, last, 1);
  QWidget::setTabOrder(&Box(dialog, ScaleBoxName), panelsBox);
  QWidget::setTabOrder(panelsBox, noCaption);
}

// Qt's widget dialog with the row of the picture's size and scale.
QFileDialog* MakeDialog() {
  // No parent: the dialog outlives every window it is shown over.
  auto* dialog = new QFileDialog;
  // Before anything else, so that the widgets are made.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setWindowTitle(QStringLiteral("Сохранить график"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(FileFilters());
  AddSizeRow(*dialog);
  AddPartsRow(*dialog);

  // What fits follows the size and the parts.
  QObject::connect(&Box(*dialog, SizeBoxName), &QComboBox::currentIndexChanged, dialog,
                   [dialog] { OfferFitting(*dialog); });
  QObject::connect(&Box(*dialog, PanelsBoxName), &QComboBox::currentIndexChanged, dialog,
                   [dialog] { OfferFitting(*dialog); });
  QObject::connect(&NoCaptionBox(*dialog), &QCheckBox::toggled, dialog,
                   [dialog] { OfferFitting(*dialog); });
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
    OfferSizeFor(*dialog, filter);
    OfferFitting(*dialog);
  });
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog] {
    const QStringList files = dialog->selectedFiles();
    if (!files.isEmpty()) {
      LastFolder = QFileInfo(files.front()).absolutePath();
    }
  });
  // Shown over a window only while open, so that closing that window does
  // not take the dialog with it, nor does it keep asking the window what
  // fits.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
    dialog->setParent(nullptr, dialog->windowFlags());
    SessionFits = nullptr;
    SessionFitsAhead = nullptr;
    SessionAnimationFits = nullptr;
  });
  QObject::connect(dialog, &QObject::destroyed, [] { SessionDialog = nullptr; });
  return dialog;
}

}  // namespace

QStringList FileFilters() {
  QStringList filters;
  for (const files::TFileKind& kind : files::FileKinds) {
    filters << ToQString(kind.Filter);
  }
  return filters;
}

QFileDialog& PrepareSaveDialog(QWidget* parent, const TPictureFit& fits,
                               const TPictureFitsAhead& ahead, const TPictureFit& animationFits) {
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
  SessionFits = fits;
  SessionFitsAhead = ahead;
  SessionAnimationFits = animationFits;
  Box(dialog, SizeBoxName).setCurrentIndex(0);
  Box(dialog, ScaleBoxName).setCurrentIndex(0);
  {  // Fitted once, below, for all of them.
    const QSignalBlocker blockPanels(Box(dialog, PanelsBoxName));
    const QSignalBlocker blockCaption(NoCaptionBox(dialog));
    Box(dialog, PanelsBoxName).setCurrentIndex(0);
    NoCaptionBox(dialog).setChecked(false);
  }
  OfferFitting(dialog);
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
  choice.Parts = PartsOf(dialog);
  return choice;
}

void ForgetSaveFolder() { LastFolder.clear(); }

QString StartFolder() {
  if (IsFolder(LastFolder)) {
    return LastFolder;
  }
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return IsFolder(pictures) ? pictures : QDir::homePath();
}

void RememberSaveFolder(const QString& folder) { LastFolder = folder; }

TSaveChoice ChooseWithDialog(QWidget* parent, const TPictureFit& fits,
                             const TPictureFitsAhead& ahead, const TPictureFit& animationFits) {
  QPointer<QFileDialog> dialog = &PrepareSaveDialog(parent, fits, ahead, animationFits);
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
  return {path + u'.' + ToQString(kind.Extension), kind.Format, {}, 1};
}

}  // namespace window
