#include "window/MainUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QString>
#include <utility>

#include "equation/module/module_analyser.h"
#include "equation/press.h"
#include "ui_MainUnit.h"
#include "window/EquationUnit.h"
#include "window/HelpUnit.h"
#include "window/TableUnit.h"
#include "window/form_font.h"
#include "window/form_view.h"
#include "window/history_store.h"
#include "window/plot_window_loader.h"
#include "window/qt_text.h"
#include "window/window_action.h"
#include "window/window_placement.h"

namespace {

using window::ToQString;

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

// The main window as the host of the windows it opens.
class TForm1::THost final : public window::TEquationWindowHost {
 public:
  explicit THost(TForm1& form) : Form_(form) {}

  [[nodiscard]] rootfinder::TDecimalSeparator Separator() const override {
    return Form_.SeparatorSource_();
  }
  void ReportError(std::string_view message) override { Form_.ReportError_(message); }
  [[nodiscard]] window::TSharedPress LatestPress() const override { return Form_.LatestPress_; }
  void ShowPressInPlot(window::TSharedPress press) override {
    Form_.ShowLatestPress(std::move(press));
  }
  void OpenTable() override { Form_.ShowTable(); }
  void OpenPlot(window::TSharedPress press) override { Form_.OpenPlot(press); }
  void OpenHelp(window::THelpTopic topic) override { Form_.OpenHelp(topic); }
  void PressWithStart(const window::TSharedPress& from, const std::string& x0Text) override {
    Form_.PressWithStart(*from, x0Text);
  }
  [[nodiscard]] const equation::TAnalyser& Analyser() const override { return *Form_.Analyser_; }
  [[nodiscard]] std::unique_ptr<QSettings> OpenSettings() const override {
    if (Form_.SettingsFile_.isEmpty()) {
      return window::OpenUserSettings();
    }
    return std::make_unique<QSettings>(Form_.SettingsFile_, QSettings::IniFormat);
  }
  void SaveReport(QWidget& over) override { Form_.SaveReport(over); }
  void PrintReport(QWidget& over) override { Form_.PrintReport(over); }

 private:
  TForm1& Form_;
};

TForm1::TForm1(window::TSeparatorSource separatorSource, window::TErrorReporter reportError,
               QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm1>()),
      SeparatorSource_(std::move(separatorSource)),
      ReportError_(std::move(reportError)),
      Host_(std::make_unique<THost>(*this)),
      PlotModuleFile_(window::DefaultPlotModuleFile()),
      Analyser_(std::in_place) {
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
  PlotAction_ =
      window::AddWindowAction(*this, "PlotAction", QStringLiteral("График итераций"),
                              {QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] { ShowPlot(); });
  // The window of the user's own equation: Ctrl+E, and the menu's second
  // entry.
  EquationAction_ =
      window::AddWindowAction(*this, "EquationAction", QStringLiteral("Своё уравнение…"),
                              {QKeySequence(Qt::CTRL | Qt::Key_E)}, [this] { ShowEquation(); });
  // The iteration table of the latest press: Ctrl+T.
  window::AddWindowAction(*this, "TableAction", QStringLiteral("Таблица итераций"),
                          {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { ShowTable(); });
  window::AddWindowAction(*this, "HelpAction", QStringLiteral("Справка"),
                          {QKeySequence(Qt::Key_F1)},
                          [this] { OpenHelp(window::THelpTopic::MainWindow); });
  // The lab report of the latest press: Ctrl+R saves it as a PDF, Ctrl+P
  // opens its print preview.
  window::AddWindowAction(*this, "ReportAction", QStringLiteral("Отчёт…"),
                          {QKeySequence(Qt::CTRL | Qt::Key_R)}, [this] { SaveReport(*this); });
  window::AddWindowAction(*this, "PrintAction", QStringLiteral("Печать…"),
                          {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { PrintReport(*this); });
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
    // Then the lab's views of the latest press and the help.
    for (const char* name : {"TableAction", "ReportAction", "PrintAction", "HelpAction"}) {
      menu->insertAction(
          first, findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly));
    }
    menu->insertSeparator(first);
    menu->popup(Ui_->Memo1->viewport()->mapToGlobal(position));
  });
}

TForm1::~TForm1() {
  // The windows it hosts go first, while their host is still there.
  delete Table_;
  delete Form3_;
  if (Form2_ != nullptr) {
    delete &Form2_->Widget();
  }
}

void TForm1::Button1Click() {
  window::TFormView view({Ui_->Edit1, Ui_->Edit2, Ui_->Edit3, Ui_->Edit4}, *Ui_->Memo1,
                         *Ui_->Label4);
  // Held here too: the error box may run events that make another press.
  const window::TSharedPress press =
      std::make_shared<const equation::TPress>(equation::PressBuiltIn(view, SeparatorSource_()));
  LastPress_ = press;
  // A press that failed leaves its lines, and the result label as it was.
  // The plot shows its steps before its error is reported: no exception
  // unwinds through Qt's dispatch, the error went into the press.
  view.FlushReport();
  ShowLatestPress(press);
  if (press->Run.Failed) {
    ReportError_(press->Run.Ending);
  }
}

void TForm1::PressWithStart(const equation::TPress& from, const std::string& x0Text) {
  if (from.Choice) {
    // Only the own equation's window makes such a press.
    if (Form3_ != nullptr) {
      Form3_->PressWithStart(x0Text);
    }
    return;
  }
  Ui_->Edit4->setText(ToQString(x0Text));
  Button1Click();
}

void TForm1::SetPlotModuleFile(QString file) { PlotModuleFile_ = std::move(file); }

void TForm1::SetAnalysisModuleFile(const QString& file) {
  Analyser_.emplace(QFile::encodeName(file).toStdString());
}

void TForm1::SetSettingsFile(QString file) { SettingsFile_ = std::move(file); }

void TForm1::ShowPlot() { OpenPlot(LastPress_); }

window::TPlotWindowModule* TForm1::PlotModule(std::string_view failure) {
  if (PlotModule_ == nullptr) {
    const window::TPlotModuleLoad load = window::LoadPlotWindowModule(PlotModuleFile_);
    if (load.Module == nullptr) {
      ReportError_(std::string(failure) + load.Error);
      return nullptr;
    }
    PlotModule_ = load.Module;
  }
  return PlotModule_;
}

void TForm1::SaveReport(QWidget& over) {
  if (window::TPlotWindowModule* module = PlotModule("Не удалось составить отчёт: ")) {
    module->SaveReport(*Host_, &over);
  }
}

void TForm1::PrintReport(QWidget& over) {
  if (window::TPlotWindowModule* module = PlotModule("Не удалось составить отчёт: ")) {
    module->PrintReport(*Host_, &over);
  }
}

void TForm1::OpenPlot(const window::TSharedPress& press) {
  if (Form2_ == nullptr) {
    window::TPlotWindowModule* module = PlotModule("Не удалось открыть окно графика: ");
    if (module == nullptr) {
      return;
    }
    Form2_ = &module->CreatePlotWindow(*Host_, this);
    window::PlaceBesideOwner(Form2_->Widget(), *this);
  }
  if (press != nullptr) {
    Form2_->ShowPress(press);
  }
  QWidget& plot = Form2_->Widget();
  plot.show();
  plot.raise();
  plot.activateWindow();
}

void TForm1::ShowLatestPress(window::TSharedPress press) {
  LatestPress_ = press;
  ShowPressInTable(press);
  ShowPressInPlot(std::move(press));
}

void TForm1::ShowPressInPlot(window::TSharedPress press) {
  if (Form2_ != nullptr && Form2_->Widget().isVisible()) {
    Form2_->ShowPress(std::move(press));
  }
}

void TForm1::ShowEquation() {
  if (Form3_ == nullptr) {
    Form3_ = new TForm3(*Host_, this);
    window::PlaceBesideOwner(*Form3_, *this);
  }
  Form3_->show();
  Form3_->raise();
  Form3_->activateWindow();
}

void TForm1::ShowTable() {
  if (Table_ == nullptr) {
    Table_ = new TTableForm(*Host_, this);
    window::PlaceBesideOwner(*Table_, *this);
  }
  Table_->ShowPress(LatestPress_);
  Table_->show();
  Table_->raise();
  Table_->activateWindow();
}

void TForm1::ShowPressInTable(const window::TSharedPress& press) {
  if (Table_ != nullptr && Table_->isVisible()) {
    Table_->ShowPress(press);
  }
}

void TForm1::OpenHelp(window::THelpTopic topic) {
  if (Help_ == nullptr) {
    Help_ = new THelpForm(this);
    window::PlaceBesideOwner(*Help_, *this);
  }
  Help_->ShowTopic(topic);
  Help_->show();
  Help_->raise();
  Help_->activateWindow();
}
