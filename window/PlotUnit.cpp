#include "window/PlotUnit.h"

#include <QFile>
#include <string>

#include "ui_PlotUnit.h"
#include "window/plot_export.h"
#include "window/plot_window_module.h"

namespace {

// The name as the writer takes it: its UTF-8 bytes (QFile::encodeName is
// that outside Windows; on Windows the writer takes UTF-8 itself).
std::string FileNameBytes(const QString& path) {
#ifdef _WIN32
  return path.toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace

TForm2::TForm2(window::TSeparatorSource separatorSource, window::TErrorReporter reportError,
               QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm2>()),
      SeparatorSource_(std::move(separatorSource)),
      ReportError_(std::move(reportError)),
      ChooseFile_(window::ChooseWithDialog) {
  Ui_->setupUi(this);
  // A window of its own beside the main one, which closing the main window
  // closes too.
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_QuitOnClose, false);
  Ui_->Plot->hide();
  Ui_->SaveButton->setEnabled(false);
  connect(Ui_->SaveButton, &QPushButton::clicked, this, &TForm2::SaveButtonClick);
}

TForm2::~TForm2() = default;

void TForm2::ShowPress(const rootfinder::TIterationRecord& record) {
  if (record.Steps.empty()) {
    Ui_->Plot->hide();
    Ui_->Hint->setText(QStringLiteral(
        "Последний расчёт не сделал ни одного шага: в отчёте нет итераций, рисовать нечего."));
    Ui_->Hint->show();
    Ui_->SaveButton->setEnabled(false);
    return;
  }
  Ui_->Plot->ShowRun(record, SeparatorSource_());
  Ui_->Hint->hide();
  Ui_->Plot->show();
  Ui_->SaveButton->setEnabled(true);
}

void TForm2::SetFileChooser(TFileChooser chooser) { ChooseFile_ = std::move(chooser); }

void TForm2::SaveButtonClick() {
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
          : SavePlotPicture(*Ui_->Plot, FileNameBytes(choice.Path), choice.Format,
                            Ui_->Plot->size());
  if (!reason.isEmpty()) {
    const std::string message =
        ("Не удалось сохранить «" + choice.Path + "»: " + reason).toStdString();
    ReportError_(message);
  }
}

// The plot window module's one object, which the main window finds through
// its interface.
class TPlotWindowPlugin : public QObject, public TPlotWindowModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ROOTFINDER_PLOT_WINDOW_MODULE_IID)
  Q_INTERFACES(TPlotWindowModule)

 public:
  TPlotWindow CreatePlotWindow(window::TSeparatorSource separatorSource,
                               window::TErrorReporter reportError, QWidget* parent) override {
    auto* form = new TForm2(std::move(separatorSource), std::move(reportError), parent);
    return {form, [form](const rootfinder::TIterationRecord& record) { form->ShowPress(record); }};
  }
};

#include "PlotUnit.moc"
