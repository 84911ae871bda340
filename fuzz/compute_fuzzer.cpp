// The compute command on four fuzzed field texts (separated by newlines)
// through an in-memory view: it ends, every report line has the report-line
// shape and follows on from the one before, the result or the error fits the
// last line, and the press's record holds the steps of the lines and the
// result.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"

namespace {

using namespace rootfinder;

// One separator serves the command, the shape checks and the parsing back, so texts can be
// compared byte for byte.
const TDecimalSeparator Dot;
// The one successful result that is not "x=" followed by a number; it is matched as a whole.
const std::string NoRoot = "На заданном интервале корня нет";

// Stands in for the window and enforces the order of calls as they arrive: one ClearReport, then
// the lines, then at most one result. A call out of turn aborts at once, so the harness afterwards
// only has to compare contents.
class TMemoryView final : public TComputeView {
 public:
  explicit TMemoryView(const std::array<std::string, 4>& fields) : Fields_(fields) {}
  [[nodiscard]] std::string ReadField(TInputField field) const override {
    // The enumerator is the index, so the values of TInputField have to stay within 0 to 3 and in
    // the order of the input's lines.
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override {
    fuzz::Check(!Cleared && Lines.empty() && !HasResult, "the report was not cleared first");
    Cleared = true;
  }
  void AppendReportLine(const std::string& line) override {
    fuzz::Check(Cleared && !HasResult, "a line was written outside the run", line);
    Lines.push_back(line);
  }
  void SetResultText(const std::string& text) override {
    fuzz::Check(!HasResult, "the result was written twice", text);
    HasResult = true;
    Result = text;
  }

  bool Cleared = false;
  bool HasResult = false;
  std::vector<std::string> Lines;
  std::string Result;

 private:
  // Held by reference: the array must outlive the view.
  const std::array<std::string, 4>& Fields_;
};

// The numbers stay as text, so that comparing two lines is exact and brings in no rounding.
struct TLine {
  std::string X0, X1, Deviation;
};

// Cuts the number before until off the front of rest and moves rest past the delimiter: "1.5;
// x1=2" with "; x1=" gives "1.5" and leaves "2". An empty until takes all that remains; it needs
// its own case because find("") would match at 0 and give an empty number.
std::string_view TakeNumber(std::string_view& rest, std::string_view until) {
  const std::size_t end = until.empty() ? rest.size() : rest.find(until);
  fuzz::Check(end != std::string_view::npos, "a report line lacks a part", rest);
  const std::string_view number = rest.substr(0, end);
  fuzz::Check(fuzz::GeneralShapeExponent(number, Dot.Utf8()).has_value(),
              "a report number is not in the general format", number);
  rest.remove_prefix(end + until.size());
  return number;
}

// Numbers count from 1. The fixed words are matched exactly, so a change to the report's wording
// has to be made here too.
TLine ReadLine(std::string_view line, int number) {
  const std::string head = "Итерация " + std::to_string(number) + " x0=";
  fuzz::Check(line.starts_with(head), "a report line does not start with its number", line);
  line.remove_prefix(head.size());
  TLine parts;
  parts.X0 = TakeNumber(line, "; x1=");
  parts.X1 = TakeNumber(line, "; погрешность ");
  parts.Deviation = TakeNumber(line, "");
  return parts;
}

double Value(const std::string& text) { return ParseNumberText(text, Dot); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::array<std::string, 4> fields;
  std::size_t from = 0;
  // The first three fields end at a newline, and missing ones come out empty: "1\n2" gives "1",
  // "2", "" and "". from never exceeds input.size(), which keeps substr from throwing.
  for (std::size_t f = 0; f < 3; ++f) {
    const std::size_t end = input.find('\n', from);
    if (end == std::string::npos) {
      fields[f] = input.substr(from);
      from = input.size();
      continue;
    }
    fields[f] = input.substr(from, end - from);
    from = end + 1;
  }
  // The last field takes everything left, further newlines included.
  fields[3] = input.substr(std::min(from, input.size()));

  TMemoryView view(fields);
  TIterationRecord record;
  std::string error;
  bool stepLimit = false;
  // From here on an empty error means success, so each failure must carry a message. An exception
  // of another type is not caught and ends the run as a crash.
  try {
    ExecuteComputeCommand(view, Dot, record);
  } catch (const TStepLimitError& limit) {
    stepLimit = true;
    error = limit.Message();
  } catch (const TComputeError& failure) {
    error = failure.Message();
  }

  std::vector<TLine> lines;
  for (std::size_t i = 0; i < view.Lines.size(); ++i) {
    lines.push_back(ReadLine(view.Lines[i], static_cast<int>(i) + 1));
    if (i > 0) {
      fuzz::Check(lines[i].X0 == lines[i - 1].X1, "a line does not start where the last ended",
                  view.Lines[i]);
    }
  }
  fuzz::Check(view.Lines.size() <= static_cast<std::size_t>(MaxStepCount), "the step bound broke");
  fuzz::Check(record.Steps.size() == view.Lines.size(), "the record's steps are not the lines'");
  // The sizes were found equal just above, so the index is valid for both.
  for (std::size_t i = 0; i < record.Steps.size(); ++i) {
    fuzz::Check(FormatStepLine(record.Steps[i], Dot) == view.Lines[i],
                "a recorded step is not its line", view.Lines[i]);
  }
  fuzz::Check(record.Begun || record.Steps.empty(), "steps of a run that did not begin");
  // An outcome is recorded exactly when nothing was thrown. After a failure Ending must equal the
  // view's untouched, empty Result, and Failed stays false even then.
  fuzz::Check(
      record.Outcome.has_value() == error.empty() && record.Ending == view.Result && !record.Failed,
      "the record's outcome is not the press's", view.Result);

  if (error.empty()) {
    fuzz::Check(view.HasResult && !lines.empty(), "a run ended without a result or a line");
    if (view.Result != NoRoot) {
      fuzz::Check(view.Result == "x=" + lines.back().X1, "the root is not the last iterate",
                  view.Result);
    }
    return 0;
  }
  // Lines written before the failure may remain; only a result is ruled out.
  fuzz::Check(!view.HasResult, "a failed run wrote a result", error);
  if (stepLimit) {
    fuzz::Check(lines.size() == static_cast<std::size_t>(MaxStepCount),
                "the step limit struck before the bound", error);
  } else if (error == "Floating point division by zero") {
    // Only an iterate of exactly 0 divides by zero.
    fuzz::Check(lines.empty() ? Value(fields[3]) == 0 : lines.back().X1 == "0",
                "division by zero without a zero iterate", error);
  } else if (error == "Floating point overflow") {
    // A field beyond the double range, or an iterate below ~1.3E-307.
    fuzz::Check(lines.empty() || std::abs(Value(lines.back().X1)) < 1.4e-307,
                "an overflow after an ordinary iterate", error);
  } else {
    fuzz::Check(lines.empty(), "a conversion error after the run began", error);
    bool quoted = false;
    // The message must quote one of the fields whole, byte for byte; which of them is not checked.
    for (const std::string& field : fields) {
      quoted = quoted || error == "'" + field + "' is not a valid floating point value";
    }
    fuzz::Check(quoted, "a conversion error names no field", error);
  }
  return 0;
}
