#!/usr/bin/env bash
# The first Ctrl+G's plot paint against the main window's start-up, in one
# run under a fresh Xvfb (first_plot_bench):
#   bench/first_plot.sh [BUILD_DIR] [--runs N] [--warmup N]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
if [ $# -gt 0 ] && [[ $1 != --* ]]; then
  build=$1
  shift
fi
exec bench/startup_bench.sh "$build/bench/first_plot_bench" "$@" \
  "$build/bench/first_plot_probe" "$build/libexec/rootfinder/librootfinder-plotwindow.so" \
  "$build/app/rootfinder"
