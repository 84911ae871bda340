#include "window/MainUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <utility>

#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"
#include "ui_MainUnit.h"
#include "window/EquationUnit.h"
#include "window/form_font.h"
#include "window/plot_window_loader.h"
#include "window/qt_text.h"
#include "window/report_buffer.h"
#include "window/window_placement.h"

namespace {

using window::ToQString;

// The compute command's view of the window. Report lines are gathered and
// handed to the memo in one step: nothing repaints during a click, and one
// insertion costs a fraction of appending line by line. The run's input and
// steps go to the window's record of the press, for the plot window.
class TFormView final : public rootfinder::TComputeView {
 public:
  TFormView(const Ui::TForm1& ui, rootfinder::TIterationRecord& record)
      : Ui_(ui), Record_(record) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    return Edit(field)->text().toStdString();
  }
  void ClearReport() override {
    Ui_.Memo1->clear();
    Report_.Clear();
  }
  void AppendReportLine(const std::string& line) override { Report_.Append(line); }
  void SetResultText(const std::string& text) override {
    FlushReport();
    Ui_.Label4->setText(ToQString(text));
    Ui_.Label4->adjustSize();
    Record_.Ending = text;
  }
  void BeginRun(const rootfinder::TIterationInput& input) override {
    Record_.Input = input;
    Record_.Begun = true;
  }
  void RecordStep(const rootfinder::TIterationStep& step) override {
    Record_.Steps.push_back(step);
  }

  void FlushReport() { Report_.FlushInto(*Ui_.Memo1); }

 private:
  [[nodiscard]] QLineEdit* Edit(rootfinder::TInputField field) const {
    switch (field) {
      case rootfinder::TInputField::IntervalStart:
        return Ui_.Edit1;
      case rootfinder::TInputField::IntervalEnd:
        return Ui_.Edit2;
      case rootfinder::TInputField::Tolerance:
        return Ui_.Edit3;
      case rootfinder::TInputField::StartValue:
        break;
    }
    return Ui_.Edit4;
  }

  const Ui::TForm1& Ui_;
  rootfinder::TIterationRecord& Record_;
  window::TReportBuffer Report_;
};

// Keeps a window shortcut from the text controls it is installed on. Under
// X11 and Wayland a text field takes Ctrl+E as "to the end of the line" and
// claims it before the window's shortcut is looked up.
class TShortcutKeeper final : public QObject {
 public:
  TShortcutKeeper(QKeySequence keys, QObject* parent) : QObject(parent), Keys_(std::move(keys)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride &&
        QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == Keys_) {
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QKeySequence Keys_;
};

}  // namespace

TForm1::TForm1(window::TSeparatorSource separatorSource, window::TErrorReporter reportError,
               QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm1>()),
      SeparatorSource_(std::move(separatorSource)),
      ReportError_(std::move(reportError)),
      PlotModuleFile_(window::DefaultPlotModuleFile()) {
  // A .ui font has no pixel size; the form is designed at 11 pixels. Set
  // before the controls exist, they are made with it instead of each being
  // told of a change.
  QFont font(window::FormFontFamily());
  font.setPixelSize(11);
  setFont(font);
  Ui_->setupUi(this);
  for (QLabel* label : {Ui_->Label1, Ui_->Label2, Ui_->Label3, Ui_->Label4, Ui_->Label5}) {
    label->adjustSize();
  }
  move(192, 109);
  connect(Ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

  // The plot window opens with Ctrl+G anywhere in the window and from the
  // first entry of the report's context menu, above the standard ones.
  PlotAction_ = new QAction(QStringLiteral("График итераций"), this);
  PlotAction_->setObjectName(QStringLiteral("PlotAction"));
  PlotAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  PlotAction_->setShortcutContext(Qt::WindowShortcut);
  addAction(PlotAction_);
  connect(PlotAction_, &QAction::triggered, this, &TForm1::ShowPlot);
  // The window of the user's own equation: Ctrl+E, and the menu's second
  // entry.
  EquationAction_ = new QAction(QStringLiteral("Своё уравнение…"), this);
  EquationAction_->setObjectName(QStringLiteral("EquationAction"));
  EquationAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  EquationAction_->setShortcutContext(Qt::WindowShortcut);
  addAction(EquationAction_);
  connect(EquationAction_, &QAction::triggered, this, &TForm1::ShowEquation);
  auto* keeper = new TShortcutKeeper(EquationAction_->shortcut(), this);
  for (QWidget* control : std::initializer_list<QWidget*>{Ui_->Edit1, Ui_->Edit2, Ui_->Edit3,
                                                          Ui_->Edit4, Ui_->Memo1}) {
    control->installEventFilter(keeper);
  }
  Ui_->Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Ui_->Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    QMenu* menu = Ui_->Memo1->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* first = menu->actions().value(0);
    menu->insertAction(first, PlotAction_);
    menu->insertAction(first, EquationAction_);
    menu->insertSeparator(first);
    menu->popup(Ui_->Memo1->viewport()->mapToGlobal(position));
  });
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
  // A fresh record that keeps the last one's storage: a capped press's steps
  // are not allocated anew at every press, unless the plot window holds the
  // last one, which is then left to it.
  if (!LastPress_ || LastPress_.use_count() > 1) {
    LastPress_ = std::make_shared<rootfinder::TIterationRecord>();
  }
  LastPress_->Input = {};
  LastPress_->Steps.clear();
  LastPress_->Begun = false;
  LastPress_->Ending.clear();
  LastPress_->Failed = false;
  TFormView view(*Ui_, *LastPress_);
  try {
    rootfinder::ExecuteComputeCommand(view, SeparatorSource_());
  } catch (const rootfinder::TComputeError& error) {
    // Qt's event and signal dispatch is not exception-safe, so no exception
    // may unwind through it: the error ends the command here and goes to the
    // reporter the window was given. The lines written before it stay, and
    // the plot shows their steps before the error is reported.
    view.FlushReport();
    LastPress_->Ending = error.Message();
    LastPress_->Failed = true;
    UpdatePlot();
    ReportError_(error.Message());
    return;
  }
  UpdatePlot();
}

void TForm1::SetPlotModuleFile(QString file) { PlotModuleFile_ = std::move(file); }

void TForm1::ShowPlot() { OpenPlot(LastPress_); }

void TForm1::OpenPlot(const std::shared_ptr<const rootfinder::TIterationRecord>& record) {
  if (Form2_ == nullptr) {
    const window::TPlotModuleLoad load = window::LoadPlotWindowModule(PlotModuleFile_);
    if (load.Module == nullptr) {
      ReportError_("Не удалось открыть окно графика: " + load.Error);
      return;
    }
    TPlotWindowModule::TPlotWindow plot =
        load.Module->CreatePlotWindow(SeparatorSource_, ReportError_, this);
    Form2_ = plot.Window;
    ShowPressInForm2_ = std::move(plot.ShowPress);
    window::PlaceBesideOwner(*Form2_, *this);
  }
  if (record != nullptr) {
    ShowPressInForm2_(record);
  }
  Form2_->show();
  Form2_->raise();
  Form2_->activateWindow();
}

void TForm1::UpdatePlot() {
  if (Form2_ != nullptr && Form2_->isVisible()) {
    ShowPressInForm2_(LastPress_);
  }
}

void TForm1::ShowEquation() {
  if (Form3_ == nullptr) {
    Form3_ = new TForm3(
        SeparatorSource_, ReportError_,
        [this](std::shared_ptr<const rootfinder::TIterationRecord> record) {
          if (Form2_ != nullptr && Form2_->isVisible()) {
            ShowPressInForm2_(std::move(record));
          }
        },
        [this](const std::shared_ptr<const rootfinder::TIterationRecord>& record) {
          OpenPlot(record);
        },
        this);
    window::PlaceBesideOwner(*Form3_, *this);
  }
  Form3_->show();
  Form3_->raise();
  Form3_->activateWindow();
}
