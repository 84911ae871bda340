#!/usr/bin/env bash
# Runs a whole-process benchmark (startup_bench, first_plot_bench) under a
# fresh Xvfb with no window manager:
#   startup_bench.sh BENCH [ARGUMENTS...]
# The programs get the environment a user's session would: the xcb platform,
# the C.UTF-8 locale and a private runtime directory.
set -euo pipefail
bench=$1
shift
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
mkdir -m 700 "$work/runtime"

env -u LC_ALL -u LC_NUMERIC -u QT_QPA_PLATFORM LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
  DISPLAY=":$(cat "$work/display")" "$bench" "$@"
