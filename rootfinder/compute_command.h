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

  // Returns the current text of one input field, exactly as typed.
  [[nodiscard]] virtual std::string ReadField(TInputField field) const = 0;
  // Removes every line of the iteration report.
  virtual void ClearReport() = 0;
  // Adds one line at the end of the iteration report.
  virtual void AppendReportLine(const std::string& line) = 0;
  // Replaces the text of the result label.
  virtual void SetResultText(const std::string& text) = 0;

  // The run's input, once all four fields are read and before the first step.
  // A view that has no use for it keeps this default, which does nothing.
  virtual void BeginRun(const TIterationInput& input);
  // Each step as the solver reports it, just before its report line is
  // appended; the default does nothing.
  virtual void RecordStep(const TIterationStep& step);

 protected:
  TComputeView() = default;
  TComputeView(const TComputeView&) = default;
  TComputeView& operator=(const TComputeView&) = default;
};

// TEXTS

// Returns the report line of one step: "Итерация ", the step number, " x0=",
// X0, "; x1=", X1, "; погрешность " and the deviation, the numbers written
// by FormatGeneral: {1, 5, 5.2, 0.2} -> "Итерация 1 x0=5; x1=5.2; погрешность 0.2".
// Throws nothing (the step's numbers are finite).
std::string FormatStepLine(const TIterationStep& step, const TDecimalSeparator& separator);

// Returns the result text: "x=" and LastX when a root was found ("x=5.984703"),
// otherwise "На заданном интервале корня нет". Throws nothing.
std::string FormatResultText(const TIterationOutcome& outcome, const TDecimalSeparator& separator);

// COMMAND

// Reads and parses the four fields in order, as the command does. Throws
// TConversionError or TOverflowError for the first field that is not a
// number, and reads no field after it.
TIterationInput ReadInput(const TComputeView& view, const TDecimalSeparator& separator);

// What pressing the compute button does: clears the report, reads and parses
// the four fields in order, runs the solver appending one report line per
// step as it happens, and finally sets the result text. The view is also
// handed the input (BeginRun) and each step (RecordStep) of the run it
// reports. Returns nothing; the view holds what the press leaves behind.
// Throws the first error that arises, and the command ends there:
//   TConversionError      a field's text is not a number (later fields are not read);
//   TOverflowError        a field's value is beyond the double range, or an
//                         iterate is (a start value of 0 < |x| < about 1.3e-307);
//   TDivisionByZeroError  an iterate of exactly 0;
//   TStepLimitError       MaxStepCount steps without meeting the tolerance.
// All of them derive from TComputeError. After an error the report keeps the
// lines written before it and the result text is left as it was.
void ExecuteComputeCommand(TComputeView& view, const TDecimalSeparator& separator);

}  // namespace rootfinder
