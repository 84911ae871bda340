/*
 * Runs one press of the compute command against a view and keeps a record of it.
 * ExecuteComputeCommand reads the input, then hands the solver a callback that passes each step to
 * ReportStep, and gives the returned outcome to ReportOutcome. Nothing here catches an exception,
 * so one leaves the record and the view as far as they had got.
 */
#include "rootfinder/compute_command.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace rootfinder {

namespace {

char* WriteText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

std::string FormatStepLine(const TIterationStep& step, const TDecimalSeparator& separator) {
  // The line is put together on the stack and copied into its string once.
  constexpr std::string_view Iteration = "Итерация ";
  constexpr std::string_view X0 = " x0=";
  constexpr std::string_view X1 = "; x1=";
  constexpr std::string_view Deviation = "; погрешность ";
  // Room for the fixed texts, 20 characters of step number, enough for any 64-bit integer, and
  // three numbers of at most MaxGeneralSize each; a text added to the line must be counted here
  // too.
  char line[Iteration.size() + 20 + X0.size() + X1.size() + Deviation.size() + 3 * MaxGeneralSize];
  char* end = WriteText(line, Iteration);
  end = std::to_chars(end, end + 20, step.Number).ptr;
  end = WriteText(end, X0);
  end = WriteGeneral(end, step.X0, separator);
  end = WriteText(end, X1);
  end = WriteGeneral(end, step.X1, separator);
  end = WriteText(end, Deviation);
  end = WriteGeneral(end, step.Deviation, separator);
  return {line, end};
}

std::string FormatResultText(const TIterationOutcome& outcome, const TDecimalSeparator& separator) {
  if (!outcome.RootFound) {
    return "На заданном интервале корня нет";
  }
  std::string text = "x=";
  AppendGeneral(text, outcome.LastX, separator);
  return text;
}

TIterationInput ReadInput(const TComputeView& view, const TDecimalSeparator& separator) {
  const auto readField = [&](TInputField field) {
    return ParseNumberText(view.ReadField(field), separator);
  };
  // Separate statements fix the reading order, and with it which field's error is thrown when
  // several are malformed.
  TIterationInput input;
  input.IntervalStart = readField(TInputField::IntervalStart);
  input.IntervalEnd = readField(TInputField::IntervalEnd);
  input.Tolerance = readField(TInputField::Tolerance);
  input.StartValue = readField(TInputField::StartValue);
  return input;
}

void ReportStep(TComputeView& view, const TDecimalSeparator& separator, TIterationRecord& record,
                const TIterationStep& step) {
  record.Steps.push_back(step);
  view.AppendReportLine(FormatStepLine(step, separator));
}

void ReportOutcome(TComputeView& view, const TDecimalSeparator& separator, TIterationRecord& record,
                   const TIterationOutcome& outcome) {
  record.Outcome = outcome;
  record.Ending = FormatResultText(outcome, separator);
  view.SetResultText(record.Ending);
}

void ExecuteComputeCommand(TComputeView& view, const TDecimalSeparator& separator,
                           TIterationRecord& record) {
  // Emptied before a field can fail to parse, so a failed press keeps no steps of the one before.
  record = {};
  view.ClearReport();
  record.Input = ReadInput(view, separator);
  // Set only after ReadInput has returned, so a field that fails to parse leaves Begun false.
  record.Begun = true;
  const TIterationOutcome outcome = RunSimpleIteration(
      record.Input, [&](const TIterationStep& step) { ReportStep(view, separator, record, step); });
  ReportOutcome(view, separator, record, outcome);
}

}  // namespace rootfinder
