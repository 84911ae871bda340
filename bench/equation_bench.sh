#!/usr/bin/env bash
# The own equation's costs against the built-in equation's, printed as a table:
#   bench/equation_bench.sh [BUILD_DIR] [RUNS]    (default build/release, 200)
# the companion's capped run (10000 lines, then the step-bound error) with
# --phi '10 - 24/x' and with --phi '0 + 10 - 24/x' (the same values, one
# instruction more, both through the formula's evaluator)
# against the plain capped run, side by side with hyperfine, and in Google
# Benchmark (15 repetitions interleaved) the
# compiled formula's evaluation against Phi on the same x values and the two
# capped compute commands in memory. Only the ratios of the medians mean
# anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cli="$build/cli/rootfinder-cli"
commands=("$cli --phi '10 - 24/x' 0 10 -1 5" "$cli --phi '0 + 10 - 24/x' 0 10 -1 5"
          "$cli 0 10 -1 5")
# The machine is shared and its load shifts within seconds, while hyperfine
# times one command's runs after another's; so the commands go in 20 short
# rounds, each in turn first, and the ratio is the median of the rounds'
# ratios of medians (the times are the medians of all runs). Every run fails
# with the step bound (status 1), which hyperfine is told to accept; the
# reports go to /dev/null.
for round in $(seq 0 19); do
  order=()
  for i in 0 1 2; do order+=("${commands[$(((i + round) % 3))]}"); done
  hyperfine -N -i --warmup 3 -r "$(((runs + 19) / 20))" --export-json "$work/cli$round.json" \
    "${order[@]}" >/dev/null 2>&1
done
"$build/bench/rootfinder_bench" --benchmark_repetitions=15 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_filter='BM_Phi$|BM_FormulaEvaluate$|BM_ComputeCappedRun$|BM_EquationCappedRun$' \
  --benchmark_format=json >"$work/core.json"

python3 - "$work" "${commands[@]}" <<'PY'
import json, sys
work = sys.argv[1]
import glob, statistics
times, ratios = {}, {}
for name in glob.glob(f"{work}/cli*.json"):
    medians = {}
    for r in json.load(open(name))["results"]:
        times.setdefault(r["command"], []).extend(r["times"])
        medians[r["command"]] = r["median"]
    plain = medians[sys.argv[-1]]
    for command, median in medians.items():
        ratios.setdefault(command, []).append(median / plain)
cli = [statistics.median(times[c]) * 1000 for c in sys.argv[2:]]
cli_ratio = [statistics.median(ratios[c]) for c in sys.argv[2:]]
core = {r["run_name"]: (r["real_time"], r["time_unit"])
        for r in json.load(open(f"{work}/core.json"))["benchmarks"]
        if r["aggregate_name"] == "median"}

def row(what, a, b, unit, goal=None, ratio=None):
    ratio = a / b if ratio is None else ratio
    verdict = "" if goal is None else \
        f"≤ {goal:.2f}× ({'met' if ratio <= goal else '**not met**'})"
    print(f"| {what} | {a:.3g} {unit} | {b:.3g} {unit} | {ratio:.3f}× | {verdict} |")

print("| ratio | measured | against | ratio | goal |")
print("|---|---|---|---|---|")
row("companion capped run, `--phi '10 - 24/x'` / plain (hyperfine)", cli[0], cli[2], "ms", 1.2,
    cli_ratio[0])
row("the same, `--phi '0 + 10 - 24/x'` (interpreted) / plain", cli[1], cli[2], "ms", None,
    cli_ratio[1])
(evaluate, unit), (phi, _) = core["BM_FormulaEvaluate"], core["BM_Phi"]
row("one step's φ: `TFormula::Evaluate` / `Phi`", evaluate, phi, unit)
(own, unit), (builtin, _) = core["BM_EquationCappedRun"], core["BM_ComputeCappedRun"]
row("capped command in memory: equation / built-in", own, builtin, unit)
PY
