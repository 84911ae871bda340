#include "rootfinder/compute_command.h"

#include <charconv>

namespace rootfinder {

void TComputeView::BeginRun(const TIterationInput& /*input*/) {}

void TComputeView::RecordStep(const TIterationStep& /*step*/) {}

std::string FormatStepLine(const TIterationStep& step, const TDecimalSeparator& separator) {
  std::string line;
  line.reserve(112);
  line += "Итерация ";
  char number[16];
  const auto end = std::to_chars(number, number + sizeof number, step.Number);
  line.append(number, end.ptr);
  line += " x0=";
  AppendGeneral(line, step.X0, separator);
  line += "; x1=";
  AppendGeneral(line, step.X1, separator);
  line += "; погрешность ";
  AppendGeneral(line, step.Deviation, separator);
  return line;
}

std::string FormatResultText(const TIterationOutcome& outcome, const TDecimalSeparator& separator) {
  if (!outcome.RootFound) {
    return "На заданном интервале корня нет";
  }
  std::string text = "x=";
  AppendGeneral(text, outcome.LastX, separator);
  return text;
}

void ExecuteComputeCommand(TComputeView& view, const TDecimalSeparator& separator) {
  view.ClearReport();
  const auto readField = [&](TInputField field) {
    return ParseNumberText(view.ReadField(field), separator);
  };
  TIterationInput input;
  input.IntervalStart = readField(TInputField::IntervalStart);
  input.IntervalEnd = readField(TInputField::IntervalEnd);
  input.Tolerance = readField(TInputField::Tolerance);
  input.StartValue = readField(TInputField::StartValue);
  view.BeginRun(input);
  const TIterationOutcome outcome = RunSimpleIteration(input, [&](const TIterationStep& step) {
    view.RecordStep(step);
    view.AppendReportLine(FormatStepLine(step, separator));
  });
  view.SetResultText(FormatResultText(outcome, separator));
}

}  // namespace rootfinder
