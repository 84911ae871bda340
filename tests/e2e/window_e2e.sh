#!/usr/bin/env bash
# The real program in a real X window under Xvfb:
#   window_e2e.sh ROOTFINDER CLOSE_WINDOW
# the window maps as "Form1", a click computes, a bad field brings up the
# error box titled "rootfinder", and closing the window ends with status 0.
set -euo pipefail
program=$1
close_window=$2
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1024x768x24

start_main_window "$program"
echo "window $window mapped: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"
xdotool getwindowgeometry "$window" | grep -q "Geometry: 498x391" || fail "window is not 498x391"

press_compute
expect_worked_example

type_into_field 1 abc
press_compute
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^rootfinder$' | head -n 1) ||
  fail "no error box titled rootfinder"
echo "error box $box shown"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^rootfinder$' >/dev/null || break
  sleep 0.1
done
! xdotool search --onlyvisible --name '^rootfinder$' >/dev/null || fail "Enter did not close the box"
echo "Enter closed the box"

close_main_window "$close_window" "$window"
