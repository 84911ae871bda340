#!/usr/bin/env bash
# The companion's animated GIF of the worked example against its still
# picture at the same size, side by side:
#   bench/animate_bench.sh [BUILD_DIR] [RUNS] [SIZE]   (default build/release, 30, 1200x640)
# --animate draws a frame for each of the run's 12 steps and the start (13
# pictures) and encodes them; --plot draws one and writes its PNG. Both go
# into a scratch directory; the files are checked after the run (the GIF by
# its screen and frame count, through gifsicle when it is installed) and
# their sizes printed. The machine is shared and its load shifts within
# seconds, so the two go in 10 short rounds of RUNS/10 runs each (at least
# 3), each in turn first; prints the medians of all runs, the median of the
# rounds' ratios and the load before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-30}
size=${3:-1200x640}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive whole number: $runs" >&2; exit 2; }
[[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "SIZE must be WxH: $size" >&2; exit 2; }
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cli="$build/cli/rootfinder-cli"
measured="$cli --animate $work/measured.gif --size $size 0 10 0.01 5"
reference="$cli --plot $work/reference.png --size $size 0 10 0.01 5"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
per_round=$(((runs + 9) / 10))
((per_round >= 3)) || per_round=3
for round in $(seq 0 9); do
  if ((round % 2 == 0)); then order=("$measured" "$reference"); else order=("$reference" "$measured"); fi
  hyperfine -N --warmup 1 -r "$per_round" --export-json "$work/round$round.json" "${order[@]}" \
    >/dev/null 2>"$work/hyperfine.txt" || { cat "$work/hyperfine.txt" >&2; exit 1; }
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
if command -v gifsicle >/dev/null; then
  gifsicle --info "$work/measured.gif" >"$work/info.txt"
  grep -q "^\* .* 13 images$" "$work/info.txt" && grep -q "logical screen ${size}$" "$work/info.txt" &&
    grep -q "loop forever" "$work/info.txt" ||
    { echo "measured.gif is not 13 looping frames of $size:" >&2; cat "$work/info.txt" >&2; exit 1; }
fi

"$python" - "$work" "$measured" "$size" "$load_before" "$load_after" <<'PY'
import json, os, statistics, struct, sys
work, measured_command, size, load_before, load_after = sys.argv[1:6]
width, height = map(int, size.split("x"))
with open(f"{work}/measured.gif", "rb") as gif:
    head = gif.read(10)
if head[:6] != b"GIF89a" or struct.unpack("<HH", head[6:10]) != (width, height):
    sys.exit(f"measured.gif is not a {size} GIF89a")
with open(f"{work}/reference.png", "rb") as png:
    head = png.read(24)
if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (width, height):
    sys.exit(f"reference.png is not a {size} PNG")
measured_times, reference_times, ratios = [], [], []
for round in range(10):
    results = json.load(open(f"{work}/round{round}.json"))["results"]
    times = {("measured" if r["command"] == measured_command else "reference"): r["times"]
             for r in results}
    measured_times += times["measured"]
    reference_times += times["reference"]
    ratios.append(statistics.median(times["measured"]) / statistics.median(times["reference"]))
names = (f"rootfinder-cli --animate FILE.gif --size {size} 0 10 0.01 5",
         f"rootfinder-cli --plot FILE.png --size {size} 0 10 0.01 5")
w = max(len(n) for n in names)
print(f"medians of {len(measured_times)} runs each in 10 alternating rounds, {size}")
print(f"{names[0]:<{w}} {statistics.median(measured_times) * 1000:9.1f} ms"
      f"   {os.path.getsize(f'{work}/measured.gif') / 1000:.1f} KB")
print(f"{names[1]:<{w}} {statistics.median(reference_times) * 1000:9.1f} ms"
      f"   {os.path.getsize(f'{work}/reference.png') / 1000:.1f} KB")
print(f"{'ratio, median of the rounds':<{w}} {statistics.median(ratios):9.3f}x   (goal <= 5x)")
print(f"{'rounds':<{w}} " + " ".join(f"{r:.3f}" for r in ratios))
print(f"{'load average before, after':<{w}} {load_before}; {load_after}")
PY
