#!/usr/bin/env bash
# What --analyse costs the companion, printed as a table:
#   bench/analysis_bench.sh [BUILD_DIR] [RUNS]    (default build/release, 200)
# three runs of the own equation, each plain and with --analyse, side by side
# with hyperfine: cos(x) on [0, 1] from 1, 10 - 24/x on [5, 7] from 5 (both
# with eps = 1E-6) and the worked example. A plain run loads no proofs; with
# --analyse the companion loads the module of the proofs, and with it Arb,
# FLINT, MPFR and GMP (equation/module), and proves. Only the ratios of the
# medians mean anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cli="$build/cli/rootfinder-cli"
names=("cos(x) on [0, 1] from 1" "10 - 24/x on [5, 7] from 5" "the worked example")
plain=("$cli --phi 'cos(x)' 0 1 1e-6 1" "$cli --phi '10 - 24/x' 5 7 1e-6 5" "$cli 0 10 0.01 5")
analysed=("$cli --analyse --phi 'cos(x)' 0 1 1e-6 1" "$cli --analyse --phi '10 - 24/x' 5 7 1e-6 5"
          "$cli --analyse 0 10 0.01 5")
# The machine is shared and its load shifts within seconds, while hyperfine
# times one command's runs after another's; so each pair goes in 20 short
# rounds, each of its two commands first in turn, and the ratio is the
# median of the rounds' ratios of medians (the times are the medians of all
# runs). The output goes to /dev/null.
for pair in 0 1 2; do
  for round in $(seq 0 19); do
    if ((round % 2)); then
      order=("${analysed[$pair]}" "${plain[$pair]}")
    else
      order=("${plain[$pair]}" "${analysed[$pair]}")
    fi
    hyperfine -N --warmup 3 -r "$(((runs + 19) / 20))" --export-json "$work/pair$pair-$round.json" \
      "${order[@]}" >/dev/null 2>&1
  done
done

python3 - "$work" "${names[@]}" -- "${plain[@]}" -- "${analysed[@]}" <<'PY'
import glob, json, statistics, sys
work = sys.argv[1]
rest = sys.argv[2:]
first, second = rest.index("--"), len(rest) - 1 - rest[::-1].index("--")
names, plain, analysed = rest[:first], rest[first + 1:second], rest[second + 1:]
print("| run | plain | --analyse | ratio | goal |")
print("|---|---|---|---|---|")
for pair, name in enumerate(names):
    times, ratios = {}, []
    for file in glob.glob(f"{work}/pair{pair}-*.json"):
        medians = {}
        for r in json.load(open(file))["results"]:
            times.setdefault(r["command"], []).extend(r["times"])
            medians[r["command"]] = r["median"]
        ratios.append(medians[analysed[pair]] / medians[plain[pair]])
    a = statistics.median(times[plain[pair]]) * 1000
    b = statistics.median(times[analysed[pair]]) * 1000
    ratio = statistics.median(ratios)
    verdict = "met" if ratio <= 2 else "**not met**"
    print(f"| {name} | {a:.3g} ms | {b:.3g} ms | {ratio:.3f}× | ≤ 2.00× ({verdict}) |")
PY
