// Costs of the plot's geometry for a long run: the cobweb path and the
// deviations of a million steps of the logistic map, which never settles
// and fills its panel, computed and reduced to a panel's pixels.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "plot/geometry.h"
#include "plot/reduce.h"
#include "rootfinder/iteration.h"

namespace {

// The steps of x <- 4x(1 - x) from 0.3.
std::vector<rootfinder::TIterationStep> LogisticSteps(std::int64_t count) {
  std::vector<rootfinder::TIterationStep> steps;
  steps.reserve(static_cast<std::size_t>(count));
  double x = 0.3;
  for (std::int64_t i = 1; i <= count; ++i) {
    const double next = 4 * x * (1 - x);
    steps.push_back({static_cast<std::int32_t>(i), x, next, std::fabs(next - x)});
    x = next;
  }
  return steps;
}

// The panels of the plot window at its opening size, on a screen of one
// device pixel per pixel.
constexpr double PanelColumns = 420;
constexpr double PanelRows = 297;

void BM_CobwebPath(benchmark::State& state) {
  const auto steps = LogisticSteps(state.range(0));
  const plot::TBox box = plot::DrawingBox({-0.05, 1.05}, {-0.05, 1.05});
  for (auto _ : state) {
    benchmark::DoNotOptimize(plot::CobwebPath(steps, box));
  }
}
BENCHMARK(BM_CobwebPath)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000);

void BM_ReducePath(benchmark::State& state) {
  const auto steps = LogisticSteps(state.range(0));
  const plot::TBox box = plot::DrawingBox({-0.05, 1.05}, {-0.05, 1.05});
  const std::vector<plot::TPoint> path = plot::CobwebPath(steps, box);
  const plot::TPixelGrid grid{{-0.05, 1.05}, {-0.05, 1.05}, PanelColumns, PanelRows};
  for (auto _ : state) {
    benchmark::DoNotOptimize(plot::ReducePath(path, grid));
  }
}
BENCHMARK(BM_ReducePath)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000);

// The same path on the grid of a 3840 x 2160 picture's cobweb panel at 1x.
void BM_ReducePathLargePicture(benchmark::State& state) {
  const auto steps = LogisticSteps(state.range(0));
  const plot::TBox box = plot::DrawingBox({-0.05, 1.05}, {-0.05, 1.05});
  const std::vector<plot::TPoint> path = plot::CobwebPath(steps, box);
  const plot::TPixelGrid grid{{-0.05, 1.05}, {-0.05, 1.05}, 1851, 1967};
  for (auto _ : state) {
    benchmark::DoNotOptimize(plot::ReducePath(path, grid));
  }
}
BENCHMARK(BM_ReducePathLargePicture)->Unit(benchmark::kMillisecond)->Arg(1000000);

void BM_ConvergenceSeries(benchmark::State& state) {
  const auto steps = LogisticSteps(state.range(0));
  const plot::TConvergenceFit fit = plot::FitConvergence(steps);
  for (auto _ : state) {
    benchmark::DoNotOptimize(plot::ConvergenceSeries(steps, fit.Steps, fit.Deviations));
  }
}
BENCHMARK(BM_ConvergenceSeries)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000);

void BM_ReduceSeries(benchmark::State& state) {
  const auto steps = LogisticSteps(state.range(0));
  const plot::TConvergenceFit fit = plot::FitConvergence(steps);
  const std::vector<plot::TPoint> line =
      plot::ConvergenceSeries(steps, fit.Steps, fit.Deviations).Line;
  const plot::TPixelGrid grid{fit.Steps, fit.Deviations, PanelColumns, PanelRows, 8, true};
  for (auto _ : state) {
    benchmark::DoNotOptimize(plot::ReduceSeries(line, grid, 7));
  }
}
BENCHMARK(BM_ReduceSeries)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
