#pragma once

#include <string>

#include "rootfinder/iteration.h"
#include "rootfinder/number_text.h"

namespace rootfinder {

// VIEW

// The four input fields, in the order the command reads them.
enum class TInputField { IntervalStart, IntervalEnd, Tolerance, StartValue };

// What the compute command needs of the window. All texts are UTF-8.
class TComputeView {
 public:
  virtual ~TComputeView() = default;

  // The current text of one input field, exactly as typed.
  [[nodiscard]] virtual std::string ReadField(TInputField field) const = 0;
  // Removes every line of the iteration report.
  virtual void ClearReport() = 0;
  // Adds one line at the end of the iteration report.
  virtual void AppendReportLine(const std::string& line) = 0;
  // Replaces the text of the result label.
  virtual void SetResultText(const std::string& text) = 0;

 protected:
  TComputeView() = default;
  TComputeView(const TComputeView&) = default;
  TComputeView& operator=(const TComputeView&) = default;
};

// TEXTS

// "Итерация 1 x0=5; x1=5.2; погрешность 0.2"
std::string FormatStepLine(const TIterationStep& step, const TDecimalSeparator& separator);

// "x=5.984703" when a root was found, otherwise "На заданном интервале корня нет".
std::string FormatResultText(const TIterationOutcome& outcome, const TDecimalSeparator& separator);

// COMMAND

// What pressing the compute button does: clears the report, reads and parses
// the four fields in order, runs the solver appending one report line per
// step as it happens, and finally sets the result text. Throws the first
// error of the parse or the run; the report keeps the lines written before
// it and the result text is left as it was.
void ExecuteComputeCommand(TComputeView& view, const TDecimalSeparator& separator);

}  // namespace rootfinder
