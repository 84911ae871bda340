#!/usr/bin/env bash
# bench/performance_table.sh run several times, one run after another, and
# the median of every figure it prints, as its tables:
#   bench/performance_median.sh [BUILD_DIR] [RUNS]   (default build/release, 5)
# The ratio rows give the median of each run's ratio (not the ratio of the
# medians) with the goal judged on it, and the ratios of every run in turn.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive whole number: $runs" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in $(seq "$runs"); do
  echo "run $i of $runs: $(uptime)" >&2
  bench/performance_table.sh "$build" >"$work/run-$i.md"
done

python3 - "$work" "$runs" <<'PY'
import re, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
ratio_rows = {}   # what -> [(measured, against, unit, ratio)], goal
medians = {}      # benchmark -> [value], unit
order, bench_order = [], []
number = r"([\d.]+(?:e[+-]?\d+)?)"
for i in range(1, runs + 1):
    for line in open(f"{work}/run-{i}.md", encoding="utf-8"):
        row = re.match(rf"^\| (.+?) \| {number} (\S+) \| {number} \S+ \| {number}× \| ≤ ([\d.]+)× ", line)
        if row:
            what, a, unit, b, ratio, goal = row.groups()
            if what not in ratio_rows:
                order.append(what)
                ratio_rows[what] = ([], float(goal))
            ratio_rows[what][0].append((float(a), float(b), unit, float(ratio)))
            continue
        row = re.match(rf"^\| (`.+?`) \| {number} (\S+) \|$", line)
        if row:
            name, value, unit = row.groups()
            if name not in medians:
                bench_order.append(name)
                medians[name] = ([], unit)
            medians[name][0].append(float(value))

print(f"medians of {runs} runs of bench/performance_table.sh")
print()
print("| ratio | measured | against | ratio | goal | every run |")
print("|---|---|---|---|---|---|")
for what in order:
    samples, goal = ratio_rows[what]
    unit = samples[0][2]
    a = statistics.median(s[0] for s in samples)
    b = statistics.median(s[1] for s in samples)
    ratio = statistics.median(s[3] for s in samples)
    verdict = "met" if ratio <= goal else "**not met**"
    every = ", ".join(f"{s[3]:.3f}" for s in samples)
    print(f"| {what} | {a:.3g} {unit} | {b:.3g} {unit} | {ratio:.3f}× | ≤ {goal:.2f}× ({verdict}) | {every} |")
print()
print("| benchmark | median |")
print("|---|---|")
for name in bench_order:
    values, unit = medians[name]
    print(f"| {name} | {statistics.median(values):.3g} {unit} |")
PY
