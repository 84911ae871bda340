#!/usr/bin/env bash
# The companion's picture against a plain matplotlib script drawing the same
# two panels at the same size, side by side:
#   bench/plot_bench.sh [BUILD_DIR] [RUNS]      (default build/release, 30)
# Both write a 1200x640 PNG into a scratch directory; the sizes are checked
# after the run. The machine is shared and its load shifts within seconds,
# so the two go in 10 short rounds of RUNS/10 runs each (at least 3), each in
# turn first; prints the medians of all runs and the median of the rounds'
# ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-30}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive whole number: $runs" >&2; exit 2; }
# Debian's interpreter, the one python3-matplotlib is installed for.
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cli="$build/cli/rootfinder-cli --plot $work/companion.png 0 10 0.01 5"
reference="$python bench/matplotlib_plot.py $work/matplotlib.png"
per_round=$(((runs + 9) / 10))
((per_round >= 3)) || per_round=3
for round in $(seq 0 9); do
  if ((round % 2 == 0)); then order=("$cli" "$reference"); else order=("$reference" "$cli"); fi
  hyperfine -N --warmup 1 -r "$per_round" --export-json "$work/round$round.json" "${order[@]}" >/dev/null
done

"$python" - "$work" "$runs" <<'PY'
import json, struct, sys
work, runs = sys.argv[1], sys.argv[2]
for name in ("companion", "matplotlib"):
    with open(f"{work}/{name}.png", "rb") as picture:
        head = picture.read(24)
    size = struct.unpack(">II", head[16:24])
    if head[:8] != b"\x89PNG\r\n\x1a\n" or size != (1200, 640):
        sys.exit(f"{name}.png is not a 1200x640 PNG: {size}")
import statistics
companion_times, matplotlib_times, ratios = [], [], []
for round in range(10):
    results = json.load(open(f"{work}/round{round}.json"))["results"]
    times = {("companion" if "rootfinder-cli" in r["command"] else "matplotlib"): r["times"]
             for r in results}
    companion_times += times["companion"]
    matplotlib_times += times["matplotlib"]
    ratios.append(statistics.median(times["companion"]) / statistics.median(times["matplotlib"]))
companion = statistics.median(companion_times) * 1000
matplotlib = statistics.median(matplotlib_times) * 1000
print(f"medians of {len(companion_times)} runs each in 10 alternating rounds, 1200x640 PNG")
print(f"{'rootfinder-cli --plot FILE.png 0 10 0.01 5':<44} {companion:9.1f} ms")
print(f"{'python3 bench/matplotlib_plot.py FILE.png':<44} {matplotlib:9.1f} ms")
print(f"{'ratio, median of the rounds':<44} {statistics.median(ratios):9.3f}x   (goal <= 0.10x)")
print(f"{'rounds':<44} " + " ".join(f"{r:.3f}" for r in ratios))
PY
