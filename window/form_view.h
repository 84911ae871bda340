#pragma once

#include <array>
#include <string>

#include "rootfinder/compute_command.h"
#include "window/report_buffer.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace window {

// The compute commands' view of a form: its four input fields (in the order
// of rootfinder::TInputField), its report memo and its result label; the
// main window and the window of the own equation differ only in the
// controls they hand it. Report lines are gathered and put into the memo in
// one step when the result is set, or by FlushReport after a press that
// ended without one: nothing repaints during a press. A result label that
// no layout places is fitted to its text.
class TFormView final : public rootfinder::TComputeView {
 public:
  TFormView(std::array<const QLineEdit*, 4> fields, QPlainTextEdit& report, QLabel& result);

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override;
  void ClearReport() override;
  void AppendReportLine(const std::string& line) override;
  void SetResultText(const std::string& text) override;

  // Puts the lines gathered and not yet shown into the memo.
  void FlushReport();

 private:
  std::array<const QLineEdit*, 4> Fields_;
  QPlainTextEdit& Report_;
  QLabel& Result_;
  TReportBuffer Pending_;
};

}  // namespace window
