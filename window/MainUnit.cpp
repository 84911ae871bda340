#include "window/MainUnit.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTextCursor>
#include <utility>

#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"
#include "ui_MainUnit.h"

namespace {

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The compute command's view of the window. Report lines are gathered and
// handed to the memo in one step: nothing repaints during a click, and one
// setPlainText costs a fraction of appending line by line.
class TFormView final : public rootfinder::TComputeView {
 public:
  explicit TFormView(const Ui::TForm1& ui) : Ui_(ui) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    return Edit(field)->text().toStdString();
  }
  void ClearReport() override {
    Ui_.Memo1->clear();
    Pending_.clear();
  }
  void AppendReportLine(const std::string& line) override {
    Pending_ += ToQString(line);
    Pending_ += u'\n';
  }
  void SetResultText(const std::string& text) override {
    FlushReport();
    Ui_.Label4->setText(ToQString(text));
    Ui_.Label4->adjustSize();
  }

  // Puts the gathered lines into the memo, leaving the caret and the view at
  // the end of the report, where appending line by line would leave them.
  void FlushReport() {
    if (Pending_.isEmpty()) {
      return;
    }
    Ui_.Memo1->setPlainText(Pending_);
    Pending_.clear();
    Ui_.Memo1->moveCursor(QTextCursor::End);
    Ui_.Memo1->ensureCursorVisible();
  }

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
  QString Pending_;
};

}  // namespace

TForm1::TForm1(TSeparatorSource separatorSource, TErrorReporter reportError, QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm1>()),
      SeparatorSource_(std::move(separatorSource)),
      ReportError_(std::move(reportError)) {
  Ui_->setupUi(this);
  // A .ui font has no pixel size; the form is designed at 11 pixels.
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  for (QLabel* label : {Ui_->Label1, Ui_->Label2, Ui_->Label3, Ui_->Label4, Ui_->Label5}) {
    label->adjustSize();
  }
  move(192, 109);
  connect(Ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
  TFormView view(*Ui_);
  try {
    rootfinder::ExecuteComputeCommand(view, SeparatorSource_());
  } catch (const rootfinder::TComputeError& error) {
    // Qt's event and signal dispatch is not exception-safe, so no exception
    // may unwind through it: the error ends the command here and goes to the
    // reporter the window was given. The lines written before it stay.
    view.FlushReport();
    ReportError_(error.Message());
  }
}
