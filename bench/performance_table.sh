#!/usr/bin/env bash
# One run of every ratio in the first performance table of HACKING.md, printed
# as that table:
#   bench/performance_table.sh [BUILD_DIR]     (default build/release)
# the report line against three std::to_chars, the capped press against one
# setPlainText, the start-up against a bare Qt window (time and memory) and
# the companion against a plain Python loop. Each pair is measured side by
# side in this one run; only the ratios of the medians mean anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

aggregate=(--benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
           --benchmark_report_aggregates_only=true --benchmark_format=json)
"$build/bench/rootfinder_bench" "${aggregate[@]}" >"$work/core.json"
# The plot window's benchmarks leave repaints behind that the next press
# would pay for; they have their own table.
"$build/bench/window_bench" "${aggregate[@]}" \
  --benchmark_filter='PressDefaultRun|PressCappedRun$|SetPlainText|AppendLineByLine' \
  >"$work/window.json"
bench/startup_bench.sh "$build/bench/startup_bench" --runs 100 \
  "$build/app/rootfinder" "$build/bench/bare_window" >"$work/startup.txt"
hyperfine -N --warmup 20 -r 200 --export-json "$work/cli.json" \
  "$build/cli/rootfinder-cli 0 10 0.01 5" "/usr/bin/python3 bench/default_run.py" >/dev/null

python3 - "$work" <<'PY'
import json, re, sys
work = sys.argv[1]

def medians(name):
    runs = json.load(open(f"{work}/{name}.json"))["benchmarks"]
    return {r["run_name"]: r["real_time"] for r in runs if r["aggregate_name"] == "median"}, \
           {r["run_name"]: r["time_unit"] for r in runs if r["aggregate_name"] == "median"}

core, core_unit = medians("core")
window, window_unit = medians("window")
startup = open(f"{work}/startup.txt").read()
rows = re.findall(r"^(program|baseline)\s+([\d.]+) ms\s+([\d.]+) MiB", startup, re.M)
(_, app_ms, app_mib), (_, bare_ms, bare_mib) = rows
cli = {r["command"]: r["median"] * 1000 for r in json.load(open(f"{work}/cli.json"))["results"]}
(cli_ms, py_ms) = cli.values()

def row(what, a, b, unit, goal):
    ratio = a / b
    verdict = "met" if ratio <= goal else "**not met**"
    print(f"| {what} | {a:.3g} {unit} | {b:.3g} {unit} | {ratio:.3f}× | ≤ {goal:.2f}× ({verdict}) |")

print("| ratio | measured | against | ratio | goal |")
print("|---|---|---|---|---|")
row("start-up: spawn to the window mapped, `rootfinder` / bare Qt window",
    float(app_ms), float(bare_ms), "ms", 1.05)
row("peak resident memory once shown, `rootfinder` / bare Qt window",
    float(app_mib), float(bare_mib), "MiB", 1.02)
row("report line: `FormatStepLine` / three `std::to_chars`",
    core["BM_FormatStepLine"], core["BM_ThreeToChars"], core_unit["BM_FormatStepLine"], 1.0)
row("capped press (10000 lines) / one `setPlainText` of its report",
    window["BM_PressCappedRun"], window["BM_SetPlainText10000Lines"],
    window_unit["BM_PressCappedRun"], 1.1)
row("companion default run / plain Python 3 loop (hyperfine)", cli_ms, py_ms, "ms", 0.20)

print()
print("| benchmark | median |")
print("|---|---|")
for results, units in ((core, core_unit), (window, window_unit)):
    for name, value in results.items():
        print(f"| `{name}` | {value:.3g} {units[name]} |")
PY
