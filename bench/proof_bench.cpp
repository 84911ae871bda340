// Costs of the analysis's proofs over the table of textbook formulas: the
// proof on [a, b] of the map that is iterated, the certified root near the
// answer, and the whole analysis of a press, each with the default budget.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "equation/equation_command.h"
#include "equation/formula.h"
#include "equation/proof/analyse.h"
#include "equation/proof/ball_map.h"
#include "equation/proof/map_proof.h"
#include "equation/proof/root_proof.h"

namespace {

using equation::TMethod;

struct TRow {
  const char* Formula;
  TMethod Method;
  double Lambda;
  double A;
  double B;
  double Answer;  // near the root, as a run's answer
};

constexpr std::array Rows = {
    TRow{"10 - 24/x", TMethod::Simple, 1, 5, 7, 5.9847032044471247},
    TRow{"10 - 24/x", TMethod::Simple, 1, 0, 10, 5.9847032044471247},
    TRow{"cos(x)", TMethod::Simple, 1, 0, 1, 0.73908482291314126},
    TRow{"exp(-x)", TMethod::Simple, 1, 0.2, 1, 0.56714302895246338},
    TRow{"(x+2)^(1/3)", TMethod::Simple, 1, 1, 2, 1.5213796042392627},
    TRow{"sqrt(x+2)", TMethod::Simple, 1, 0, 3, 1.9999998529314358},
    TRow{"0.5*x+3", TMethod::Simple, 1, 0, 1, 3},
    TRow{"sin(x)", TMethod::Simple, 1, -1.5, 1.6, 0.18043958849403072},
    TRow{"10 - 24/x", TMethod::Relaxation, 0.05, 5, 7, 5.9420457545063346},
    TRow{"10 - 24/x", TMethod::Steffensen, 1, 5, 7, 6.0000000000000000},
    TRow{"0.5 + 0.1*th(1e6*(x-0.50025))", TMethod::Simple, 1, 0, 1, 0.6},
    TRow{"0.5 + 0.6*exp(-1e6*(x-0.3)^2)", TMethod::Simple, 1, 0, 1, 0.5},
};

const TRow& RowOf(const benchmark::State& state) {
  return Rows[static_cast<std::size_t>(state.range(0))];
}

void ProveMap(benchmark::State& state) {
  const TRow& row = RowOf(state);
  const equation::TFormula phi = equation::TFormula::Read(row.Formula, {});
  const auto g = equation::proof::MakeBallMap(phi, row.Method, row.Lambda);
  std::int64_t boxes = 0;
  for (auto _ : state) {
    const equation::proof::TMapProof proof = equation::proof::ProveMap(*g, row.A, row.B);
    boxes = proof.Boxes;
    benchmark::DoNotOptimize(proof);
  }
  char label[160];
  std::snprintf(label, sizeof label, "%s on [%g, %g], %lld boxes", row.Formula, row.A, row.B,
                static_cast<long long>(boxes));
  state.SetLabel(label);
}
BENCHMARK(ProveMap)->DenseRange(0, Rows.size() - 1)->Unit(benchmark::kMicrosecond);

void ProveRoot(benchmark::State& state) {
  const TRow& row = RowOf(state);
  const equation::TFormula phi = equation::TFormula::Read(row.Formula, {});
  for (auto _ : state) {
    benchmark::DoNotOptimize(equation::proof::ProveRoot(phi, row.Answer));
  }
  state.SetLabel(row.Formula);
}
BENCHMARK(ProveRoot)->DenseRange(0, Rows.size() - 1)->Unit(benchmark::kMicrosecond);

// The whole analysis of a press that ended at the answer: the map's proof,
// the estimates and the root.
void AnalyseRun(benchmark::State& state) {
  const TRow& row = RowOf(state);
  equation::TEquationRun equation{
      equation::TFormula::Read(row.Formula, {}), row.Method, {.Lambda = row.Lambda}};
  rootfinder::TIterationRecord run;
  run.Input = {row.A, row.B, 1e-6, row.Answer};
  run.Begun = true;
  run.Steps = {{1, row.Answer, equation.Next(row.Answer), 0}};
  run.Steps[0].Deviation = std::fabs(run.Steps[0].X1 - row.Answer);
  run.Outcome = rootfinder::TIterationOutcome{run.Steps[0].X1, 1, true};
  for (auto _ : state) {
    benchmark::DoNotOptimize(equation::proof::AnalyseRun(equation, run));
  }
  state.SetLabel(row.Formula);
}
BENCHMARK(AnalyseRun)->DenseRange(0, Rows.size() - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
