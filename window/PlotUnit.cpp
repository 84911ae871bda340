#include "window/PlotUnit.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <array>
#include <string>

#include "ui_PlotUnit.h"
#include "window/plot_window_module.h"

namespace {

struct TFilter {
  const char* Text;
  const char* Extension;
  TSaveFormat Format;
};

constexpr std::array<TFilter, 4> Filters = {{
    {"Рисунок PNG (*.png)", "png", TSaveFormat::Png},
    {"Рисунок SVG (*.svg)", "svg", TSaveFormat::Svg},
    {"Документ PDF (*.pdf)", "pdf", TSaveFormat::Pdf},
    {"Таблица CSV (*.csv)", "csv", TSaveFormat::Csv},
}};

}  // namespace

TForm2::TForm2(TSeparatorSource separatorSource, TErrorReporter reportError, QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm2>()),
      SeparatorSource_(std::move(separatorSource)),
      ReportError_(std::move(reportError)),
      ChooseFile_(ChooseWithDialog) {
  Ui_->setupUi(this);
  // A window of its own beside the main one, which closing the main window
  // closes too.
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_QuitOnClose, false);
  Ui_->Plot1->hide();
  Ui_->Button1->setEnabled(false);
  connect(Ui_->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

TForm2::~TForm2() = default;

void TForm2::ShowPress(const rootfinder::TIterationRecord& record) {
  if (record.Steps.empty()) {
    Ui_->Plot1->hide();
    Ui_->Label1->setText(QStringLiteral(
        "Последний расчёт не сделал ни одного шага: в отчёте нет итераций, рисовать нечего."));
    Ui_->Label1->show();
    Ui_->Button1->setEnabled(false);
    return;
  }
  Ui_->Plot1->ShowRun(record, SeparatorSource_());
  Ui_->Label1->hide();
  Ui_->Plot1->show();
  Ui_->Button1->setEnabled(true);
}

void TForm2::SetFileChooser(TFileChooser chooser) { ChooseFile_ = std::move(chooser); }

QStringList TForm2::FileFilters() {
  QStringList filters;
  for (const TFilter& filter : Filters) {
    filters << QString::fromUtf8(filter.Text);
  }
  return filters;
}

TForm2::TSaveChoice TForm2::ChooseWithDialog(QWidget* parent) {
  const QStringList filters = FileFilters();
  QString selected = filters.front();
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить график"),
                                                    QStringLiteral("iterations.png"),
                                                    filters.join(QStringLiteral(";;")), &selected);
  return ChoiceFor(path, selected);
}

TForm2::TSaveChoice TForm2::ChoiceFor(const QString& path, const QString& selectedFilter) {
  if (path.isEmpty()) {
    return {};
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  for (const TFilter& filter : Filters) {
    if (suffix == QLatin1String(filter.Extension)) {
      return {path, filter.Format};
    }
  }
  for (const TFilter& filter : Filters) {
    if (selectedFilter == QString::fromUtf8(filter.Text)) {
      return {path + u'.' + QLatin1String(filter.Extension), filter.Format};
    }
  }
  return {path + QStringLiteral(".png"), TSaveFormat::Png};
}

void TForm2::Button1Click() {
  const TSaveChoice choice = ChooseFile_(this);
  if (choice.Path.isEmpty()) {
    return;
  }
  // Qt reads a name that is not UTF-8 with U+FFFD in place of its odd bytes,
  // so such a name no longer says which file is meant; any other name is
  // written as its UTF-8 bytes.
  const QString reason =
      choice.Path.contains(QChar::ReplacementCharacter)
          ? QStringLiteral("имя содержит байты, которые не читаются как UTF-8; выберите другое имя")
          : SavePlotPicture(*Ui_->Plot1, QFile::encodeName(choice.Path).toStdString(),
                            choice.Format, Ui_->Plot1->size());
  if (!reason.isEmpty()) {
    const std::string message =
        ("Не удалось сохранить «" + choice.Path + "»: " + reason).toStdString();
    ReportError_(message);
  }
}

// The module's entry points (plot_window_module.h).
extern "C" Q_DECL_EXPORT QWidget* RootfinderCreatePlotWindow(
    const plot_window_module::TSeparatorSource& separatorSource,
    const plot_window_module::TErrorReporter& reportError, QWidget* parent) {
  return new TForm2(separatorSource, reportError, parent);
}

extern "C" Q_DECL_EXPORT void RootfinderShowPressInPlotWindow(
    QWidget* window, const rootfinder::TIterationRecord& record) {
  static_cast<TForm2*>(window)->ShowPress(record);
}
