#include "equation/press.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "equation/errors.h"
#include "equation/fields_view.h"
#include "rootfinder/errors.h"

namespace equation {

namespace {

// Runs a command that fills the press; the one place where the error that
// ends a press is caught and becomes how the press ended.
template <typename TCommand>
TPress Press(const TCommand& command) {
  TPress press;
  try {
    command(press);
  } catch (const rootfinder::TComputeError& error) {
    press.Run.Ending = error.Message();
    press.Run.Failed = true;
    const auto* formula = dynamic_cast<const TFormulaError*>(&error);
    if (formula != nullptr && formula->Position() != 0) {
      press.FormulaErrorPlace = formula->Place();
    }
  }
  return press;
}

// The view as the command sees it, keeping each field's text as the view
// gave it; the view sees nothing else of it.
class TKeepingView final : public rootfinder::TComputeView {
 public:
  explicit TKeepingView(rootfinder::TComputeView& view) : View_(view) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    std::string text = View_.ReadField(field);
    Fields_[static_cast<std::size_t>(field)] = text;
    return text;
  }
  void ClearReport() override { View_.ClearReport(); }
  void AppendReportLine(const std::string& line) override { View_.AppendReportLine(line); }
  void SetResultText(const std::string& text) override { View_.SetResultText(text); }

  [[nodiscard]] const std::array<std::optional<std::string>, 4>& Fields() const { return Fields_; }

 private:
  rootfinder::TComputeView& View_;
  mutable std::array<std::optional<std::string>, 4> Fields_;
};

// The press a command makes on the view, with the fields as the command
// read them.
template <typename TCommand>
TPress PressKeepingFields(rootfinder::TComputeView& view, const TCommand& command) {
  TKeepingView keeping(view);
  TPress press = Press([&](TPress& filled) { command(keeping, filled); });
  press.Fields = keeping.Fields();
  return press;
}

// A press of the own equation, not analysed.
TPress PressUnanalysed(rootfinder::TComputeView& view, const TEquationChoice& choice,
                       const rootfinder::TDecimalSeparator& separator) {
  TPress press = PressKeepingFields(view, [&](rootfinder::TComputeView& keeping, TPress& filled) {
    ExecuteEquationCommand(keeping, choice, separator, filled);
  });
  press.Choice = choice;
  return press;
}

void Analyse(TPress& press, const TAnalyser& analyser) {
  if (press.Equation != nullptr && press.Run.Begun) {
    press.Analysis = analyser.Analyse(*press.Equation, press.Run);
  }
}

}  // namespace

TPress PressBuiltIn(rootfinder::TComputeView& view,
                    const rootfinder::TDecimalSeparator& separator) {
  return PressKeepingFields(view, [&](rootfinder::TComputeView& keeping, TPress& filled) {
    rootfinder::ExecuteComputeCommand(keeping, separator, filled.Run);
  });
}

TPress PressEquation(rootfinder::TComputeView& view, const TEquationChoice& choice,
                     const rootfinder::TDecimalSeparator& separator, const TAnalyser& analyser) {
  TPress press = PressUnanalysed(view, choice, separator);
  Analyse(press, analyser);
  return press;
}

TPress PressWithStart(const TPress& from, std::string x0Text,
                      const rootfinder::TDecimalSeparator& separator, const TAnalyser* analyser) {
  std::array<std::string, 4> fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i] = from.Fields[i].value_or(std::string());
  }
  fields[static_cast<std::size_t>(rootfinder::TInputField::StartValue)] = std::move(x0Text);
  TStoredFieldsView view(std::move(fields));
  if (!from.Choice) {
    return PressBuiltIn(view, separator);
  }
  TPress press = PressUnanalysed(view, *from.Choice, separator);
  if (analyser != nullptr) {
    Analyse(press, *analyser);
  }
  return press;
}

}  // namespace equation
