#!/usr/bin/env bash
# The plot window of the real program in a real X window under Xvfb:
#   plot_e2e.sh ROOTFINDER CLOSE_WINDOW [SCREENSHOT.png]
# a click computes, the mouse opens the report's context menu and picks its
# first entry, the window "График итераций" maps and draws the run (checked
# on a screenshot, kept at SCREENSHOT.png when given), and closing the main
# window ends the program with status 0 although the plot is still open. The
# plotting libraries come into the process with the plot window only.
set -euo pipefail
program=$1
close_window=$2
keep=${3:-}
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1800x900x24

start_main_window "$program"

plotting='librootfinder-plotwindow|libQCustomPlot[^ /]*|libQt6Svg|libQt6PrintSupport'
mapped() { grep -oE "$plotting" "/proc/$app_pid/maps" | sort -u | tr '\n' ' ' || true; }

press_compute
echo "the click computed the default run"
loaded=$(mapped)
[ -z "$loaded" ] || fail "the plotting libraries are loaded before the plot is asked for: $loaded"

# A right click in the report opens its menu at the pointer; the first entry
# is the one just below and to the right of it.
click_report 3
xdotool mousemove_relative 40 12 click 1
plot=$(timeout 10 xdotool search --sync --onlyvisible --name '^График итераций$' | head -n 1) ||
  fail "the context menu's first entry did not open the plot window: $(cat "$work/app.log")"
echo "plot window $plot mapped: $(xdotool getwindowgeometry "$plot" | tr '\n' ' ')"
xdotool windowmove --sync "$plot" 720 40 || true
loaded=$(mapped)
for library in librootfinder-plotwindow libQCustomPlot libQt6Svg; do
  grep -q "$library" <<<"$loaded" || fail "$library is not loaded with the plot window: $loaded"
done
echo "loaded with the plot window: $loaded"
sleep 1

import -window "$plot" "$work/plot.png"
read -r width height colours < <(/usr/bin/identify -format '%w %h %k\n' "$work/plot.png")
echo "screenshot ${width}x${height} with $colours colours"
[ "$width" -ge 640 ] && [ "$height" -ge 420 ] || fail "the plot window is ${width}x${height}"
[ "$colours" -gt 200 ] || fail "the plot looks blank: $colours colours"
if [ -n "$keep" ]; then
  cp "$work/plot.png" "$keep"
  echo "kept $keep"
fi

close_main_window "$close_window" "$window"
