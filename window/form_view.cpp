/*
 * Reads the input fields and buffers report lines in Pending_, from where they go to the memo in
 * one step just before the result text is set.
 */
#include "window/form_view.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

namespace window {

TFormView::TFormView(std::array<const QLineEdit*, 4> fields, QPlainTextEdit& report, QLabel& result)
    : Fields_(fields), Report_(report), Result_(result) {}

std::string TFormView::ReadField(rootfinder::TInputField field) const {
  return Fields_[static_cast<std::size_t>(field)]->text().toStdString();
}

void TFormView::ClearReport() {
  Report_.clear();
  // Lines gathered but not yet shown go too, or they would appear in the next report.
  Pending_.Clear();
}

void TFormView::AppendReportLine(const std::string& line) { Pending_.Append(line); }

void TFormView::SetResultText(const std::string& text) {
  FlushReport();
  Result_.setText(QString::fromStdString(text));
  const QWidget* form = Result_.parentWidget();
  // A layout would set the label's size itself.
  if (form == nullptr || form->layout() == nullptr) {
    Result_.adjustSize();
  }
}

void TFormView::FlushReport() { Pending_.FlushInto(Report_); }

}  // namespace window
