#pragma once

#include <array>
#include <string>
#include <utility>

#include "rootfinder/compute_command.h"

// A view that gives the four fields and shows nothing: for the tests that
// need a press's value, not what the window shows of it.
class TFieldsView final : public rootfinder::TComputeView {
 public:
  explicit TFieldsView(std::array<std::string, 4> fields) : Fields_(std::move(fields)) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override {}
  void AppendReportLine(const std::string& /*line*/) override {}
  void SetResultText(const std::string& /*text*/) override {}

 private:
  std::array<std::string, 4> Fields_;
};
