#pragma once

#include <array>
#include <string>
#include <vector>

#include "rootfinder/compute_command.h"

// A view that keeps the report and the result label in memory and records
// every call in order, so tests can check the order of the effects. Given
// the record the press fills, it also notes what the record held at each
// line and at the result, so tests can check that it is filled as it goes.
class TRecordingView final : public rootfinder::TComputeView {
 public:
  explicit TRecordingView(std::array<std::string, 4> fields) : Fields(std::move(fields)) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    const auto index = static_cast<std::size_t>(field);
    Calls.push_back("read " + std::to_string(index));
    return Fields[index];
  }
  void ClearReport() override {
    Calls.emplace_back("clear");
    Report.clear();
  }
  void AppendReportLine(const std::string& line) override {
    Calls.emplace_back("append");
    Report.push_back(line);
    if (Record != nullptr) {
      StepsAtLine.push_back(Record->Steps.size());
    }
  }
  void SetResultText(const std::string& text) override {
    Calls.emplace_back("result");
    Result = text;
    if (Record != nullptr) {
      EndingAtResult = Record->Ending;
    }
  }

  std::array<std::string, 4> Fields;
  std::vector<std::string> Report;
  std::string Result = "Label4";
  mutable std::vector<std::string> Calls;
  const rootfinder::TIterationRecord* Record = nullptr;
  std::vector<std::size_t> StepsAtLine;  // the record's steps as each line was appended
  std::string EndingAtResult;            // the record's ending as the result was set
};
