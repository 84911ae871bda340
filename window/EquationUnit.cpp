#include "window/EquationUnit.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "equation/analysis.h"
#include "equation/equation_command.h"
#include "equation/methods.h"
#include "rootfinder/errors.h"
#include "ui_EquationUnit.h"
#include "window/qt_text.h"
#include "window/report_buffer.h"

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

// The own-equation command's view of the window. As in the main window,
// the report's lines are gathered and put into the memo in one step, and
// the run's equation, input and steps go to the record of the press, for
// the plot window.
class TEquationFormView final : public equation::TEquationView {
 public:
  TEquationFormView(const Ui::TForm3& ui, rootfinder::TIterationRecord& record)
      : Ui_(ui), Record_(record) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    switch (field) {
      case rootfinder::TInputField::IntervalStart:
        return Ui_.StartEdit->text().toStdString();
      case rootfinder::TInputField::IntervalEnd:
        return Ui_.EndEdit->text().toStdString();
      case rootfinder::TInputField::Tolerance:
        return Ui_.ToleranceEdit->text().toStdString();
      case rootfinder::TInputField::StartValue:
        break;
    }
    return Ui_.StartValueEdit->text().toStdString();
  }
  void ClearReport() override {
    Ui_.ReportMemo->clear();
    Report_.Clear();
  }
  void AppendReportLine(const std::string& line) override { Report_.Append(line); }
  void SetResultText(const std::string& text) override {
    FlushReport();
    Ui_.ResultLabel->setText(ToQString(text));
    Record_.Ending = text;
  }
  void BeginEquation(const std::shared_ptr<const equation::TEquationRun>& equation) override {
    Record_.Equation = equation;
  }
  void BeginRun(const rootfinder::TIterationInput& input) override {
    Record_.Input = input;
    Record_.Begun = true;
  }
  void RecordStep(const rootfinder::TIterationStep& step) override {
    Record_.Steps.push_back(step);
  }

  void FlushReport() { Report_.FlushInto(*Ui_.ReportMemo); }

 private:
  const Ui::TForm3& Ui_;
  rootfinder::TIterationRecord& Record_;
  window::TReportBuffer Report_;
};

}  // namespace

TForm3::TForm3(window::TSeparatorSource separatorSource, window::TErrorReporter reportError,
               window::TPressHandOver showPress, TPlotOpener openPlot, QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm3>()),
      SeparatorSource_(std::move(separatorSource)),
      ReportError_(std::move(reportError)),
      ShowPress_(std::move(showPress)),
      OpenPlot_(std::move(openPlot)) {
  Ui_->setupUi(this);
  FillMethodBox(*Ui_->MethodBox);
  WriteDefaultsWith(SeparatorSource_(), {Ui_->StartEdit, Ui_->EndEdit, Ui_->ToleranceEdit,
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

  auto* plotAction = new QAction(QStringLiteral("График итераций"), this);
  plotAction->setObjectName(QStringLiteral("PlotAction"));
  plotAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  plotAction->setShortcutContext(Qt::WindowShortcut);
  addAction(plotAction);
  connect(plotAction, &QAction::triggered, this, &TForm3::ShowPlot);
}

TForm3::~TForm3() = default;

void TForm3::ComputeButtonClick() {
  LastPress_ = std::make_shared<rootfinder::TIterationRecord>();
  const rootfinder::TDecimalSeparator separator = SeparatorSource_();
  const equation::TEquationChoice choice{
      Ui_->FormulaEdit->text().toStdString(), MethodAt(Ui_->MethodBox->currentIndex()),
      Ui_->MaxStepsEdit->text().toStdString(), Ui_->LambdaEdit->text().toStdString()};
  TEquationFormView view(*Ui_, *LastPress_);
  try {
    equation::ExecuteEquationCommand(view, choice, separator);
  } catch (const rootfinder::TComputeError& error) {
    // No exception may unwind through Qt's dispatch: the error ends the
    // command here. The lines written before it stay, the result of an
    // earlier press goes (it would read as this press's), the analysis of
    // what was read and the plot of the steps made are shown, then the error
    // is reported.
    view.FlushReport();
    Ui_->ResultLabel->clear();
    LastPress_->Ending = error.Message();
    LastPress_->Failed = true;
    ShowAnalysis(separator);
    ShowPress_(LastPress_);
    ReportError_(error.Message());
    return;
  }
  ShowAnalysis(separator);
  ShowPress_(LastPress_);
}

void TForm3::ShowAnalysis(const rootfinder::TDecimalSeparator& separator) {
  if (!LastPress_ || LastPress_->Equation == nullptr || !LastPress_->Begun) {
    Ui_->AnalysisLabel->clear();
    return;
  }
  const std::vector<std::string> lines = equation::FormatAnalysis(
      equation::AnalyseConvergence(*LastPress_->Equation, LastPress_->Input, LastPress_->Steps),
      separator);
  QStringList text;
  for (const std::string& line : lines) {
    text << ToQString(line);
  }
  Ui_->AnalysisLabel->setText(text.join(u'\n'));
}

void TForm3::ShowPlot() { OpenPlot_(LastPress_); }
