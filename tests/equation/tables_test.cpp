// The table of the formula's names and the table of the methods against
// what reads them: the reader, the evaluator and MethodStep.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "equation/errors.h"
#include "equation/formula.h"
#include "equation/formula_failure.h"
#include "equation/formula_names.h"
#include "equation/general_iteration.h"
#include "equation/methods.h"
#include "exact_double.h"

namespace {

using equation::TFormula;
using equation::TFormulaName;
using equation::TFormulaOp;

const rootfinder::TDecimalSeparator Dot;

// Every spelling of every row reads, as what its row says it is, and no
// spelling belongs to two rows.
TEST(FormulaNames, EverySpellingReadsAsItsRow) {
  std::set<std::string_view> seen;
  for (const TFormulaName& name : equation::FormulaNames()) {
    ASSERT_FALSE(name.Names().empty());
    EXPECT_FALSE(name.Description.empty()) << name.Names()[0];
    EXPECT_EQ(name.Description.find('\n'), std::string_view::npos) << name.Names()[0];
    for (const std::string_view spelling : name.Names()) {
      EXPECT_TRUE(seen.insert(spelling).second) << spelling << " names two rows";
      EXPECT_EQ(equation::FindFormulaName(spelling), &name) << spelling;
      const bool function = name.Kind == TFormulaName::TKind::Function;
      const std::string text = std::string(spelling) + (function ? "(x)" : "");
      const std::vector<equation::TFormulaInstruction> program =
          TFormula::Read(text, Dot).Program();
      switch (name.Kind) {
        case TFormulaName::TKind::Variable:
          EXPECT_EQ(program,
                    (std::vector<equation::TFormulaInstruction>{{.Op = TFormulaOp::Variable}}))
              << text;
          break;
        case TFormulaName::TKind::Constant:
          EXPECT_EQ(program, (std::vector<equation::TFormulaInstruction>{
                                 {.Op = TFormulaOp::Constant, .Constant = name.Value}}))
              << text;
          break;
        case TFormulaName::TKind::Function:
          EXPECT_EQ(program, (std::vector<equation::TFormulaInstruction>{
                                 {.Op = TFormulaOp::Variable},
                                 {.Op = TFormulaOp::Function, .Function = name.Function}}))
              << text;
          break;
      }
    }
  }
  EXPECT_EQ(equation::FindFormulaName(""), nullptr);
  EXPECT_EQ(equation::FindFormulaName("Sin"), nullptr);
}

// Each function's derivative is its own: it agrees with a central
// difference of its values, so a function whose derivative case is missing
// or another's fails here.
TEST(FormulaNames, EveryFunctionHasItsDerivative) {
  std::set<equation::TFunction> functions;
  for (const TFormulaName& name : equation::FormulaNames()) {
    if (name.Kind != TFormulaName::TKind::Function) {
      continue;
    }
    EXPECT_TRUE(functions.insert(name.Function).second) << name.Names()[0] << ": a second row";
    const TFormula formula = TFormula::Read(std::string(name.Names()[0]) + "(x)", Dot);
    for (const double x : {-0.7, 0.3, 0.6}) {
      if (name.Function == equation::TFunction::Sqrt || name.Function == equation::TFunction::Ln ||
          name.Function == equation::TFunction::Lg) {
        if (x < 0) {
          continue;
        }
      }
      const double h = 1e-5;
      const double difference = (formula.Evaluate(x + h) - formula.Evaluate(x - h)) / (2 * h);
      const double derivative = formula.EvaluateWithDerivative(x).Derivative;
      EXPECT_NEAR(derivative, difference, 1e-7 * (1 + std::fabs(difference)))
          << name.Names()[0] << "'(" << ExactText(x) << ") is " << ExactText(derivative)
          << ", its values' slope " << ExactText(difference);
    }
  }
}

// A method's map as the formula language writes it, for phi = cos and
// lambda: its products given their "*" and its square a power.
std::string MapAsFormula(std::string_view map, std::string_view lambda) {
  std::string text(map);
  const auto replace = [&text](std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  };
  replace("φ′(x)", "(-sin(x))");  // cos'
  replace("λφ", "λ*φ");
  replace(")x", ")*x");
  replace("2φ", "2*φ");
  replace("²", "^2");
  replace("φ", "cos");
  replace("λ", lambda);
  return text;
}

// Each row is what its method does: its map is its step, it reads lambda
// exactly when its row says so, and its option and box entry are its own.
TEST(Methods, EveryRowIsItsMethod) {
  const TFormula cosine = TFormula::Read("cos(x)", Dot);
  const equation::TFormulaMap phi(cosine);
  std::set<std::string_view> options;
  std::set<std::string_view> entries;
  for (const equation::TMethodRow& row : equation::Methods()) {
    EXPECT_EQ(&equation::MethodRow(row.Method), &row);
    EXPECT_TRUE(entries.insert(row.BoxEntry).second) << row.BoxEntry;
    EXPECT_FALSE(row.Description.empty()) << row.BoxEntry;
    if (!row.Option.empty()) {
      EXPECT_TRUE(row.Option.starts_with("--")) << row.Option;
      EXPECT_TRUE(options.insert(row.Option).second) << row.Option;
    }
    for (const double x : {1.0, 0.25}) {
      const double step = equation::MethodStep(row.Method, phi, 0.5, x);
      const TFormula map = TFormula::Read(MapAsFormula(row.Map, "0.5"), Dot);
      EXPECT_NEAR(map.Evaluate(x), step, 1e-12)
          << row.Map << " at x = " << ExactText(x) << " is not the step to " << ExactText(step);
    }
    EXPECT_EQ(equation::MethodStep(row.Method, phi, 0.5, 1) !=
                  equation::MethodStep(row.Method, phi, 2, 1),
              row.ReadsLambda)
        << row.BoxEntry;
    bool lambdaRefused = false;
    try {
      equation::CheckMethodOptions(row.Method, {100, 0});
    } catch (const equation::TMethodOptionsError&) {
      lambdaRefused = true;
    }
    EXPECT_EQ(lambdaRefused, row.ReadsLambda) << row.BoxEntry;
  }
  // The simple iteration is the one chosen without an option.
  EXPECT_TRUE(equation::MethodRow(equation::TMethod::Simple).Option.empty());
  for (const equation::TMethod method :
       {equation::TMethod::Simple, equation::TMethod::Relaxation, equation::TMethod::Steffensen,
        equation::TMethod::Newton}) {
    EXPECT_EQ(equation::MethodRow(method).Method, method);
  }
}

}  // namespace
