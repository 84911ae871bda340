// Costs of the core: a whole compute command through an in-memory view,
// filling the press's record as the windows have it filled, the two number
// conversions, a report line against std::to_chars, and the own equation's
// command and formula against the built-in ones.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <iterator>
#include <string>
#include <vector>

#include "equation/equation_command.h"
#include "equation/formula.h"
#include "equation/press.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"

namespace {

using namespace rootfinder;
using namespace equation;

const TDecimalSeparator Dot;

class TMemoryView final : public TComputeView {
 public:
  explicit TMemoryView(std::array<std::string, 4> fields) : Fields_(std::move(fields)) {}
  [[nodiscard]] std::string ReadField(TInputField field) const override {
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override { Lines.clear(); }
  void AppendReportLine(const std::string& line) override { Lines.push_back(line); }
  void SetResultText(const std::string& text) override { Result = text; }

  std::vector<std::string> Lines;
  std::string Result;

 private:
  std::array<std::string, 4> Fields_;
};

void BM_ComputeDefaultRun(benchmark::State& state) {
  TMemoryView view({"0", "10", "0.01", "5"});
  for (auto _ : state) {
    TIterationRecord record;
    ExecuteComputeCommand(view, Dot, record);
    benchmark::DoNotOptimize(view.Result.data());
  }
}
BENCHMARK(BM_ComputeDefaultRun);

void BM_ComputeCappedRun(benchmark::State& state) {
  TMemoryView view({"0", "10", "-1", "5"});
  for (auto _ : state) {
    TIterationRecord record;
    try {
      ExecuteComputeCommand(view, Dot, record);
    } catch (const TStepLimitError&) {
    }
    benchmark::DoNotOptimize(view.Lines.data());
  }
  state.SetItemsProcessed(state.iterations() * MaxStepCount);
}
BENCHMARK(BM_ComputeCappedRun)->Unit(benchmark::kMicrosecond);

// The same capped run through the equation command with the built-in
// formula, which evaluates the compiled formula at every step.
void BM_EquationCappedRun(benchmark::State& state) {
  TMemoryView view({"0", "10", "-1", "5"});
  const TEquationChoice choice{"10 - 24/x"};
  for (auto _ : state) {
    TPress press;
    try {
      ExecuteEquationCommand(view, choice, Dot, press);
    } catch (const TStepLimitError&) {
    }
    benchmark::DoNotOptimize(view.Lines.data());
  }
  state.SetItemsProcessed(state.iterations() * MaxStepCount);
}
BENCHMARK(BM_EquationCappedRun)->Unit(benchmark::kMicrosecond);

// The x values both evaluations of 10 - 24/x take in turn: the worked
// example's iterates and a few others of both signs.
constexpr double PhiArguments[] = {5,         5.2,       5.384615, 5.542857, 5.670103, 5.767273,
                                   5.838588,  5.889417,  5.924894, 5.949294, 5.965908, 5.977142,
                                   -3.703635, 0.0012345, 2.4,      1234.5};
constexpr std::size_t PhiArgumentCount = std::size(PhiArguments);

void BM_Phi(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Phi(PhiArguments[i]));
    i = (i + 1) % PhiArgumentCount;
  }
}
BENCHMARK(BM_Phi);

void BM_FormulaEvaluate(benchmark::State& state) {
  const TFormula phi = TFormula::Read("10 - 24/x", Dot);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(phi.Evaluate(PhiArguments[i]));
    i = (i + 1) % PhiArgumentCount;
  }
}
BENCHMARK(BM_FormulaEvaluate);

void BM_ParseNumberText(benchmark::State& state) {
  const std::string text = "5.984703";
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseNumberText(text, Dot));
  }
}
BENCHMARK(BM_ParseNumberText);

void BM_FormatGeneral(benchmark::State& state) {
  double value = 5.9847030436;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::string text = FormatGeneral(value, Dot);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_FormatGeneral);

// The three numbers of report line 12 of the default run.
constexpr TIterationStep Step{12, 5.977142443, 5.984703428, 0.007560985077};

void BM_FormatStepLine(benchmark::State& state) {
  TIterationStep step = Step;
  for (auto _ : state) {
    benchmark::DoNotOptimize(step);
    std::string line = FormatStepLine(step, Dot);
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_FormatStepLine);

// The floor a report line is measured against: the same three numbers with
// std::to_chars at 7 significant digits into a stack buffer.
void BM_ThreeToChars(benchmark::State& state) {
  TIterationStep step = Step;
  char buffer[96];
  for (auto _ : state) {
    benchmark::DoNotOptimize(step);
    char* end = buffer;
    for (const double value : {step.X0, step.X1, step.Deviation}) {
      end = std::to_chars(end, buffer + sizeof buffer, value, std::chars_format::general, 7).ptr;
    }
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ThreeToChars);

}  // namespace

BENCHMARK_MAIN();
