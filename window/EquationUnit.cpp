#include "window/EquationUnit.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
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
#include "equation/methods.h"
#include "equation/press.h"
#include "ui_EquationUnit.h"
#include "window/CompareUnit.h"
#include "window/form_view.h"
#include "window/qt_text.h"
#include "window/window_action.h"

namespace {

using window::ToQString;

// The method box holds the table of methods' entries, in its order.
void FillMethodBox(QComboBox& box) {
  for (const equation::TMethodRow& row : equation::Methods()) {
    box.addItem(
        QString::fromUtf8(row.BoxEntry.data(), static_cast<qsizetype>(row.BoxEntry.size())));
  }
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

}  // namespace

TForm3::TForm3(window::TEquationWindowHost& host, QWidget* parent)
    : QWidget(parent), Ui_(std::make_unique<Ui::TForm3>()), Host_(host) {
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

  window::AddWindowAction(*this, "PlotAction", QStringLiteral("График итераций"),
                          {QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] { ShowPlot(); });
  window::AddWindowAction(*this, "CompareAction", QStringLiteral("Сравнить методы"),
                          {QKeySequence(Qt::CTRL | Qt::Key_M)}, [this] { CompareMethods(); });
}

TForm3::~TForm3() = default;

equation::TEquationChoice TForm3::Choice() const {
  return {Ui_->FormulaEdit->text().toStdString(), MethodAt(Ui_->MethodBox->currentIndex()),
          Ui_->MaxStepsEdit->text().toStdString(), Ui_->LambdaEdit->text().toStdString()};
}

void TForm3::ComputeButtonClick() {
  const rootfinder::TDecimalSeparator separator = Host_.Separator();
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
  if (press->Run.Failed) {
    Host_.ReportError(press->Run.Ending);
  }
}

void TForm3::ShowPlot() { Host_.OpenPlot(LastPress_); }

void TForm3::CompareMethods() {
  const rootfinder::TDecimalSeparator separator = Host_.Separator();
  const equation::TEquationChoice choice = Choice();
  // The view only reads the fields: the report and the result stay the
  // last press's.
  window::TFormView view({Ui_->StartEdit, Ui_->EndEdit, Ui_->ToleranceEdit, Ui_->StartValueEdit},
                         *Ui_->ReportMemo, *Ui_->ResultLabel);
  std::array<std::string, 4> fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i] = view.ReadField(static_cast<rootfinder::TInputField>(i));
  }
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
