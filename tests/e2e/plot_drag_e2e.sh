#!/usr/bin/env bash
# Dragging the widest view of the plot in the real program under Xvfb:
#   plot_drag_e2e.sh ROOTFINDER CLOSE_WINDOW
# the fields -1E200, 1E200, 0.01 and 5 are typed and computed, Ctrl+G opens
# the plot, Home shows the whole interval, and the mouse drags slowly to the right inside the cobweb panel,
# three times 120 moves, which pans the view past its limit again and again.
# The program must live through it, draw, and end with 0 when closed.
set -euo pipefail
program=$1
close_window=$2
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1800x900x24

start_main_window "$program"
type_into_field 1 "-1E200"
type_into_field 2 "1E200"
type_into_field 3 "0.01"
type_into_field 4 "5"
press_compute
xdotool key ctrl+g
plot=$(timeout 10 xdotool search --sync --onlyvisible --name '^График итераций$' | head -n 1) ||
  fail "Ctrl+G did not open the plot window: $(cat "$work/app.log")"
xdotool windowmove --sync "$plot" 600 40 || true
sleep 0.5
# The view opens on the path; Home shows the whole interval.
xdotool windowactivate --sync "$plot" 2>/dev/null || xdotool windowfocus "$plot"
xdotool key Home
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$plot")"
# Inside the cobweb panel, left of its middle.
from_x=$((X + WIDTH / 5))
from_y=$((Y + HEIGHT / 2))
for round in 1 2 3; do
  xdotool mousemove "$from_x" "$from_y" mousedown 1
  for i in $(seq 1 120); do xdotool mousemove $((from_x + 2 * i)) "$from_y"; done
  xdotool mouseup 1
  kill -0 "$app_pid" 2>/dev/null || fail "the program died while dragging (round $round): $(cat "$work/app.log")"
done
echo "the program lived through 360 moves of dragging the widest view"

import -window "$plot" "$work/plot.png"
colours=$(/usr/bin/identify -format '%k' "$work/plot.png")
[ "$colours" -gt 50 ] || fail "the plot looks blank after the drag: $colours colours"
echo "the plot still draws: $colours colours"

close_main_window "$close_window" "$window"
