#!/usr/bin/env bash
# The companion's picture against a plain matplotlib script drawing the same
# two panels at the same size, side by side in one hyperfine run:
#   bench/plot_bench.sh [BUILD_DIR] [RUNS]      (default build/release, 30)
# Both write a 1200x640 PNG into a scratch directory; the sizes are checked
# after the run. Prints the medians and their ratio.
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
hyperfine -N --warmup 5 -r "$runs" --export-json "$work/plot.json" "$cli" "$reference" >/dev/null

"$python" - "$work" "$runs" <<'PY'
import json, struct, sys
work, runs = sys.argv[1], sys.argv[2]
for name in ("companion", "matplotlib"):
    with open(f"{work}/{name}.png", "rb") as picture:
        head = picture.read(24)
    size = struct.unpack(">II", head[16:24])
    if head[:8] != b"\x89PNG\r\n\x1a\n" or size != (1200, 640):
        sys.exit(f"{name}.png is not a 1200x640 PNG: {size}")
results = json.load(open(f"{work}/plot.json"))["results"]
(companion, matplotlib) = (r["median"] * 1000 for r in results)
print(f"hyperfine medians of {runs} runs each after 5 warm-up runs, 1200x640 PNG")
print(f"{'rootfinder-cli --plot FILE.png 0 10 0.01 5':<44} {companion:9.1f} ms")
print(f"{'python3 bench/matplotlib_plot.py FILE.png':<44} {matplotlib:9.1f} ms")
print(f"{'ratio':<44} {companion / matplotlib:9.3f}x   (goal <= 0.10x)")
PY
