#!/usr/bin/env bash
# The companion's picture against a plain matplotlib script drawing the same
# two panels at the same size, side by side:
#   bench/plot_bench.sh [BUILD_DIR] [RUNS]      (default build/release, 30)
# or, with --long first, the picture of a long run (100000 steps of the
# logistic map 4x(1 - x), whose path fills its panel) against the worked
# example's picture from the same companion:
#   bench/plot_bench.sh --long [BUILD_DIR] [RUNS]
# Both write a 1200x640 PNG into a scratch directory; the sizes are checked
# after the run. The machine is shared and its load shifts within seconds,
# so the two go in 10 short rounds of RUNS/10 runs each (at least 3), each in
# turn first; prints the medians of all runs and the median of the rounds'
# ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
long=false
if [[ ${1:-} == --long ]]; then
  long=true
  shift
fi
build=${1:-build/release}
runs=${2:-30}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive whole number: $runs" >&2; exit 2; }
# Debian's interpreter, the one python3-matplotlib is installed for.
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if $long; then
  measured="$build/cli/rootfinder-cli --phi 4*x*(1-x) --max-steps 100000 --plot $work/measured.png 0 1 -1 0.3"
  reference="$build/cli/rootfinder-cli --plot $work/reference.png 0 10 0.01 5"
  names=("rootfinder-cli --phi '4*x*(1-x)' --max-steps 100000 --plot FILE.png 0 1 -1 0.3"
         "rootfinder-cli --plot FILE.png 0 10 0.01 5" 3.0)
else
  measured="$build/cli/rootfinder-cli --plot $work/measured.png 0 10 0.01 5"
  reference="$python bench/matplotlib_plot.py $work/reference.png"
  names=("rootfinder-cli --plot FILE.png 0 10 0.01 5" "python3 bench/matplotlib_plot.py FILE.png" 0.10)
fi
per_round=$(((runs + 9) / 10))
((per_round >= 3)) || per_round=3
for round in $(seq 0 9); do
  if ((round % 2 == 0)); then order=("$measured" "$reference"); else order=("$reference" "$measured"); fi
  # The long run ends at its step bound, with status 1.
  hyperfine -N -i --warmup 1 -r "$per_round" --export-json "$work/round$round.json" "${order[@]}" \
    >/dev/null 2>"$work/hyperfine.txt" || { cat "$work/hyperfine.txt" >&2; exit 1; }
done

"$python" - "$work" "$measured" "${names[@]}" <<'PY'
import json, statistics, struct, sys
work, measured_command, measured_name, reference_name, goal = sys.argv[1:6]
for name in ("measured", "reference"):
    with open(f"{work}/{name}.png", "rb") as picture:
        head = picture.read(24)
    size = struct.unpack(">II", head[16:24])
    if head[:8] != b"\x89PNG\r\n\x1a\n" or size != (1200, 640):
        sys.exit(f"{name}.png is not a 1200x640 PNG: {size}")
measured_times, reference_times, ratios = [], [], []
for round in range(10):
    results = json.load(open(f"{work}/round{round}.json"))["results"]
    times = {("measured" if r["command"] == measured_command else "reference"): r["times"]
             for r in results}
    measured_times += times["measured"]
    reference_times += times["reference"]
    ratios.append(statistics.median(times["measured"]) / statistics.median(times["reference"]))
measured = statistics.median(measured_times) * 1000
reference = statistics.median(reference_times) * 1000
width = max(len(measured_name), len(reference_name), 28)
print(f"medians of {len(measured_times)} runs each in 10 alternating rounds, 1200x640 PNG")
print(f"{measured_name:<{width}} {measured:9.1f} ms")
print(f"{reference_name:<{width}} {reference:9.1f} ms")
print(f"{'ratio, median of the rounds':<{width}} {statistics.median(ratios):9.3f}x   (goal <= {float(goal):.2f}x)")
print(f"{'rounds':<{width}} " + " ".join(f"{r:.3f}" for r in ratios))
PY
