#pragma once

#include <optional>
#include <string>
#include <vector>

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

 protected:
  TComputeView() = default;
  TComputeView(const TComputeView&) = default;
  TComputeView& operator=(const TComputeView&) = default;
};

// RECORD

// What one press did, as the command fills it: the input and the steps it
// made, those before an error that ended it included. Begun is false while no
// run has read all four fields (a field's error ends a press before its run
// begins). Outcome is how a run that did not fail ended. Ending says how the
// press ended as the user was told: the result text ("x=5.984703" or "На
// заданном интервале корня нет"), or, when Failed, the message of the error
// that ended it; empty until the press has ended. The command fills all but
// Ending and Failed of a failed press, which whoever catches its error sets.
struct TIterationRecord {
  TIterationInput Input;
  std::vector<TIterationStep> Steps;
  bool Begun = false;
  std::optional<TIterationOutcome> Outcome;
  std::string Ending;
  bool Failed = false;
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

// One step of a press: recorded, then its report line appended.
void ReportStep(TComputeView& view, const TDecimalSeparator& separator, TIterationRecord& record,
                const TIterationStep& step);

// How a press's run ended: recorded (Outcome, Ending), then the result text
// set.
void ReportOutcome(TComputeView& view, const TDecimalSeparator& separator, TIterationRecord& record,
                   const TIterationOutcome& outcome);

// Reads and parses the four fields in order, as the command does. Throws
// TConversionError or TOverflowError for the first field that is not a
// number, and reads no field after it.
TIterationInput ReadInput(const TComputeView& view, const TDecimalSeparator& separator);

// What pressing the compute button does: clears the report, reads and parses
// the four fields in order, runs the solver appending one report line per
// step as it happens, and finally sets the result text. The view sees nothing
// else. The record is emptied first and filled as the press goes: the input
// once the four fields are read (Begun), each step just before its line, the
// outcome and the result text just before the label is set.
// Throws the first error that arises, and the command ends there:
//   TConversionError      a field's text is not a number (later fields are not read);
//   TOverflowError        a field's value is beyond the double range, or an
//                         iterate is (a start value of 0 < |x| < about 1.3e-307);
//   TDivisionByZeroError  an iterate of exactly 0;
//   TStepLimitError       MaxStepCount steps without meeting the tolerance.
// All of them derive from TComputeError. After an error the report keeps the
// lines written before it and the result text is left as it was; the record
// holds what was done before it, its Ending empty and Failed false.
void ExecuteComputeCommand(TComputeView& view, const TDecimalSeparator& separator,
                           TIterationRecord& record);

}  // namespace rootfinder
