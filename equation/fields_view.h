#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "rootfinder/compute_command.h"

namespace equation {

// A view that gives stored texts of the four fields (START, END, TOLERANCE,
// X0 in the order of rootfinder::TInputField) and shows nothing: for a press
// made again from a press's fields, and for the runs whose output is not the
// report.
class TStoredFieldsView final : public rootfinder::TComputeView {
 public:
  explicit TStoredFieldsView(std::array<std::string, 4> fields) : Fields_(std::move(fields)) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override {}
  void AppendReportLine(const std::string& /*line*/) override {}
  void SetResultText(const std::string& /*text*/) override {}

 private:
  std::array<std::string, 4> Fields_;
};

}  // namespace equation
