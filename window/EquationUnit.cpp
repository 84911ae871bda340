#include "window/EquationUnit.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "equation/analysis.h"
#include "equation/comparison.h"
#include "equation/equation_command.h"
#include "equation/fields_view.h"
#include "equation/methods.h"
#include "equation/press.h"
#include "ui_EquationUnit.h"
#include "window/CompareUnit.h"
#include "window/HistoryUnit.h"
#include "window/form_view.h"
#include "window/qt_text.h"
#include "window/window_action.h"
#include "window/window_placement.h"

namespace {

using window::ToQString;

// The method box holds the table of methods' entries, in its order.
void FillMethodBox(QComboBox& box) {
  for (const equation::TMethodRow& row : equation::Methods()) {
    box.addItem(
        QString::fromUtf8(row.BoxEntry.data(), static_cast<qsizetype>(row.BoxEntry.size())));
  }
}

// The index of a method's entry in the method box.
int IndexOf(equation::TMethod method) {
  const auto methods = equation::Methods();
  for (std::size_t i = 0; i < methods.size(); ++i) {
    if (methods[i].Method == method) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

// The method of the box's entry at index; the first while none is chosen.
equation::TMethod MethodAt(int index) {
  const auto methods = equation::Methods();
  const bool entry = index >= 0 && static_cast<std::size_t>(index) < methods.size();
  return methods[entry ? static_cast<std::size_t>(index) : 0].Method;
}

// The form writes its default numbers with "."; the fields show them with
// the separator they are read with, so that the first press computes.
void WriteDefaultsWith(const rootfinder::TDecimalSeparator& separator,
                       std::initializer_list<QLineEdit*> edits) {
  const QString text = ToQString(separator.Utf8());
  for (QLineEdit* edit : edits) {
    edit->setText(edit->text().replace(u'.', text));
  }
}

// The formula field's hint while it is empty, and its tooltip.
void DescribeFormulaField(QLineEdit& edit) {
  edit.setPlaceholderText(QStringLiteral("например, cos(x) или 10 - 24/x"));
  edit.setToolTip(QStringLiteral(
      "<p>Функция φ уравнения x = φ(x), записанная через x.</p>"
      "<p>Примеры: <code>cos(x)</code>, <code>sqrt(x + 2)</code>, <code>10 - 24/x</code>, "
      "<code>exp(-x)</code>, <code>0,5*(x + 2/x)</code>, <code>(x^3 + 1)/3</code>.</p>"
      "<p>Умножение пишется «*» (<code>2*x</code>), степень «^», аргумент функции — "
      "в скобках (<code>sin(x)</code>), углы — в радианах. Все имена и правила — в "
      "справке (F1).</p>"));
}

// The index in UTF-16 units of text of the code point at a 1-based
// position, or the text's end for a position past it. A pair of surrogates
// is one code point, and so is a lone surrogate (UTF-8 has it as U+FFFD).
qsizetype Utf16Index(const QString& text, int position) {
  qsizetype index = 0;
  for (int point = 1; point < position && index < text.size(); ++point) {
    const bool pair = text.at(index).isHighSurrogate() && index + 1 < text.size() &&
                      text.at(index + 1).isLowSurrogate();
    index += pair ? 2 : 1;
  }
  return index;
}

// Selects the characters of the field a formula error is about, or puts
// the cursor at its place when it is about none (the end of the text).
void SelectFormulaPlace(QLineEdit& edit, const equation::TFormulaPlace& place) {
  const QString text = edit.text();
  const qsizetype begin = Utf16Index(text, place.Position);
  const qsizetype end = Utf16Index(text, place.Position + place.Length);
  edit.setFocus(Qt::OtherFocusReason);
  if (end > begin) {
    edit.setSelection(static_cast<int>(begin), static_cast<int>(end - begin));
  } else {
    edit.setCursorPosition(static_cast<int>(begin));
  }
}

}  // namespace

TForm3::TForm3(window::TEquationWindowHost& host, QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm3>()),
      Host_(host),
      History_([&host] { return host.OpenSettings(); }) {
  Ui_->setupUi(this);
  FillMethodBox(*Ui_->MethodBox);
  WriteDefaultsWith(Host_.Separator(), {Ui_->StartEdit, Ui_->EndEdit, Ui_->ToleranceEdit,
                                        Ui_->StartValueEdit, Ui_->LambdaEdit});
  // A window of its own beside the main one, which closing the main window
  // closes too.
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_QuitOnClose, false);
  connect(Ui_->ComputeButton, &QPushButton::clicked, this, &TForm3::ComputeButtonClick);
  // Enter in a field computes, as the button does.
  for (QLineEdit* edit : {Ui_->FormulaEdit, Ui_->StartEdit, Ui_->EndEdit, Ui_->ToleranceEdit,
                          Ui_->StartValueEdit, Ui_->MaxStepsEdit, Ui_->LambdaEdit}) {
    connect(edit, &QLineEdit::returnPressed, this, &TForm3::ComputeButtonClick);
  }
  // λ is read by the methods that read it only.
  const auto enableLambda = [this](int index) {
    const bool readsLambda = equation::MethodRow(MethodAt(index)).ReadsLambda;
    Ui_->LambdaLabel->setEnabled(readsLambda);
    Ui_->LambdaEdit->setEnabled(readsLambda);
  };
  connect(Ui_->MethodBox, &QComboBox::currentIndexChanged, this, enableLambda);
  enableLambda(Ui_->MethodBox->currentIndex());

  DescribeFormulaField(*Ui_->FormulaEdit);

  AddActions();
  BindToolButtons();
}

void TForm3::AddActions() {
  window::AddWindowAction(*this, "PlotAction", QStringLiteral("График итераций"),
                          {QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] { ShowPlot(); });
  window::AddWindowAction(*this, "TableAction", QStringLiteral("Таблица итераций"),
                          {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { Host_.OpenTable(); });
  window::AddWindowAction(*this, "HistoryAction", QStringLiteral("История"),
                          {QKeySequence(Qt::CTRL | Qt::Key_H)}, [this] { ShowHistory(); });
  window::AddWindowAction(*this, "HelpAction", QStringLiteral("Справка"),
                          {QKeySequence(Qt::Key_F1)},
                          [this] { Host_.OpenHelp(window::THelpTopic::EquationWindow); });
  // The lab report of the latest press of either window.
  window::AddWindowAction(*this, "ReportAction", QStringLiteral("Отчёт…"),
                          {QKeySequence(Qt::CTRL | Qt::Key_R)},
                          [this] { Host_.SaveReport(*this); });
  window::AddWindowAction(*this, "PrintAction", QStringLiteral("Печать…"),
                          {QKeySequence(Qt::CTRL | Qt::Key_P)},
                          [this] { Host_.PrintReport(*this); });
  window::AddWindowAction(*this, "CompareAction", QStringLiteral("Сравнить методы"),
                          {QKeySequence(Qt::CTRL | Qt::Key_M)}, [this] { CompareMethods(); });
}

// The row of buttons under the report: each triggers the window's action
// and shows its key, so that what the keys do is found by sight too.
void TForm3::BindToolButtons() {
  const std::pair<QPushButton*, const char*> buttons[] = {
      {Ui_->PlotButton, "PlotAction"},       {Ui_->TableButton, "TableAction"},
      {Ui_->CompareButton, "CompareAction"}, {Ui_->ReportButton, "ReportAction"},
      {Ui_->PrintButton, "PrintAction"},     {Ui_->HistoryButton, "HistoryAction"},
      {Ui_->HelpButton, "HelpAction"}};
  for (const auto& [button, name] : buttons) {
    window::BindButtonToAction(*this, *button, name);
  }
}

// The history window goes first, while the list it shows is still there.
TForm3::~TForm3() { delete Form4_; }

void TForm3::ComputeButtonClick() {
  const rootfinder::TDecimalSeparator separator = Host_.Separator();
  equation::THistoryInputs inputs = TypedInputs();
  const equation::TEquationChoice choice = Choice();
  window::TFormView view({Ui_->StartEdit, Ui_->EndEdit, Ui_->ToleranceEdit, Ui_->StartValueEdit},
                         *Ui_->ReportMemo, *Ui_->ResultLabel);
  // Held here too: the error box may run events that make another press.
  const window::TSharedPress press = std::make_shared<const equation::TPress>(
      equation::PressEquation(view, choice, separator, Host_.Analyser()));
  LastPress_ = press;
  // A press that failed leaves its lines; the result of an earlier press
  // goes (it would read as this one's). The analysis of what was read and
  // the plot of the steps made are shown before the error is reported.
  view.FlushReport();
  if (press->Run.Failed) {
    Ui_->ResultLabel->clear();
  }
  QStringList analysis;
  if (press->Analysis) {
    for (const std::string& line : equation::FormatAnalysis(*press->Analysis, separator)) {
      analysis << QString::fromStdString(line);
    }
  }
  Ui_->AnalysisLabel->setText(analysis.join(u'\n'));
  Host_.ShowPressInPlot(press);
  const std::optional<std::string> writeError =
      History_.Add(equation::HistoryEntryOf(std::move(inputs), *press, separator));
  ShowHistoryList();
  // A formula that could not be read shows where, before the error box
  // (the field keeps its selection while the box is up).
  if (press->FormulaErrorPlace) {
    SelectFormulaPlace(*Ui_->FormulaEdit, *press->FormulaErrorPlace);
  }
  if (press->Run.Failed) {
    Host_.ReportError(press->Run.Ending);
  }
  if (writeError) {
    Host_.ReportError(*writeError);
  }
}

void TForm3::ShowPlot() { Host_.OpenPlot(LastPress_); }

equation::TEquationChoice TForm3::Choice() const {
  return {Ui_->FormulaEdit->text().toStdString(), MethodAt(Ui_->MethodBox->currentIndex()),
          Ui_->MaxStepsEdit->text().toStdString(), Ui_->LambdaEdit->text().toStdString()};
}

void TForm3::CompareMethods() {
  const rootfinder::TDecimalSeparator separator = Host_.Separator();
  const equation::TEquationChoice choice = Choice();
  // The fields as typed, in a view that shows nothing: the report and the
  // result stay the last press's.
  const equation::THistoryInputs typed = TypedInputs();
  const std::array<std::string, 4> fields{typed.Start, typed.End, typed.Tolerance,
                                          typed.StartValue};
  const equation::TStoredFieldsView view(fields);
  const equation::TComparison comparison =
      equation::CompareMethods(view, choice, separator, Host_.Analyser());
  if (Compare_ == nullptr) {
    Compare_ = new TCompareForm(this);
  }
  Compare_->ShowComparison(equation::FormatComparisonHeading(choice, fields), comparison,
                           separator);
  Compare_->show();
  Compare_->raise();
  Compare_->activateWindow();
}

equation::THistoryInputs TForm3::TypedInputs() const {
  const auto typed = [](const QLineEdit* edit) { return edit->text().toStdString(); };
  return {typed(Ui_->FormulaEdit),    typed(Ui_->StartEdit),
          typed(Ui_->EndEdit),        typed(Ui_->ToleranceEdit),
          typed(Ui_->StartValueEdit), MethodAt(Ui_->MethodBox->currentIndex()),
          typed(Ui_->MaxStepsEdit),   typed(Ui_->LambdaEdit)};
}

void TForm3::ShowHistory() {
  if (Form4_ == nullptr) {
    Form4_ = new TForm4([this](const equation::THistoryEntry& entry) { RunEntry(entry); },
                        [this] { ClearHistory(); }, this);
    window::PlaceBesideOwner(*Form4_, *this);
    Form4_->ShowHistory(History_.History().Entries());
  }
  Form4_->show();
  Form4_->raise();
  Form4_->activateWindow();
}

void TForm3::PressWithStart(const std::string& x0Text) {
  Ui_->StartValueEdit->setText(ToQString(x0Text));
  ComputeButtonClick();
}

void TForm3::RunEntry(const equation::THistoryEntry& entry) {
  const equation::THistoryInputs& in = entry.Inputs;
  const auto write = [](QLineEdit* edit, const std::string& text) {
    edit->setText(QString::fromStdString(text));
  };
  write(Ui_->FormulaEdit, in.Formula);
  write(Ui_->StartEdit, in.Start);
  write(Ui_->EndEdit, in.End);
  write(Ui_->ToleranceEdit, in.Tolerance);
  write(Ui_->StartValueEdit, in.StartValue);
  write(Ui_->MaxStepsEdit, in.MaxSteps);
  write(Ui_->LambdaEdit, in.Lambda);
  Ui_->MethodBox->setCurrentIndex(IndexOf(in.Method));
  show();
  raise();
  ComputeButtonClick();
}

void TForm3::ClearHistory() {
  const std::optional<std::string> writeError = History_.Clear();
  ShowHistoryList();
  if (writeError) {
    Host_.ReportError(*writeError);
  }
}

void TForm3::ShowHistoryList() {
  if (Form4_ != nullptr) {
    Form4_->ShowHistory(History_.History().Entries());
  }
}
