#!/usr/bin/env bash
# A lecture in the real program under Xvfb, as a teacher gives it:
#   lecture_e2e.sh ROOTFINDER CLOSE_WINDOW [SHOTS_DIR]
# the worked example is computed and its plot opened; Ctrl+Home goes to step
# 0 and Space plays the path step by step (more of it is drawn as time
# passes, checked on screenshots); the start marker is dragged to the right
# with the mouse, and the main window's x0 field and report follow the drop;
# P pins that run, a press from another start draws over it, and the pinned
# run stays in its own colour. The screenshots are kept in SHOTS_DIR when
# given.
set -euo pipefail
program=$1
close_window=$2
keep=${3:-}
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1800x900x24
convert=/usr/bin/convert

# pixels_of SHOT COLOUR [CROP]: how many pixels of SHOT (inside CROP, a
# geometry WxH+X+Y) have COLOUR exactly.
pixels_of() {
  "$convert" "$1" ${3:+-crop "$3" +repage} -alpha off -fill black +opaque "$2" -fill white \
    -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
shot() {
  import -window "$plot" "$work/$1.png"
  [ -z "$keep" ] || cp "$work/$1.png" "$keep/$1.png"
}
field_text() {
  focus_field "$1"
  xdotool key --window "$window" ctrl+a ctrl+c
  sleep 0.3
  clipboard_text
}

start_main_window "$program"
type_into_field 1 0
type_into_field 2 10
type_into_field 3 0.01
type_into_field 4 5
press_compute
expect_worked_example
xdotool key ctrl+g
plot=$(timeout 10 xdotool search --sync --onlyvisible --name '^График итераций$' | head -n 1) ||
  fail "Ctrl+G did not open the plot window: $(cat "$work/app.log")"
xdotool windowsize --sync "$plot" 1000 640 || true
xdotool windowmove --sync "$plot" 600 40 || true
sleep 0.5
xdotool windowactivate --sync "$plot" 2>/dev/null || xdotool windowfocus "$plot"

# Playing: from step 0 the path grows by itself, two steps a second.
path='rgb(213,94,0)'
xdotool key ctrl+Home
sleep 0.5
shot step0
xdotool key space
sleep 2.2
shot playing
sleep 5
shot played
at0=$(pixels_of "$work/step0.png" "$path")
at2=$(pixels_of "$work/playing.png" "$path")
at7=$(pixels_of "$work/played.png" "$path")
echo "the path's pixels: $at0 at step 0, $at2 after 2 s of playing, $at7 after 7 s"
[ "$at0" -lt "$at2" ] && [ "$at2" -lt "$at7" ] || fail "playing did not draw more of the path"

# Dragging the start: the marker (bluish green) at the left of the cobweb
# panel, where the view of the path from 5 begins and no legend stands, is
# taken 80 pixels to the right.
start='rgb(0,158,115)'
cobweb=500x400+0+40
left=200x400+0+40
read -r w h x y < <("$convert" "$work/played.png" -crop "$left" +repage -alpha off -fill black \
  +opaque "$start" -trim -format '%w %h %X %Y\n' info: | tr -d '+')
[ "$w" -lt 40 ] && [ "$h" -lt 40 ] || fail "no start marker found in the cobweb: ${w}x${h}"
eval "$(xdotool getwindowgeometry --shell "$plot")"
from_x=$((X + x + w / 2))
from_y=$((Y + 40 + y + h / 2))
echo "the start marker at $from_x,$from_y on the screen"
xdotool mousemove "$from_x" "$from_y" mousedown 1
for i in $(seq 1 16); do xdotool mousemove $((from_x + 5 * i)) "$from_y"; sleep 0.02; done
xdotool mouseup 1
sleep 1
shot dragged
x0=$(field_text 4)
echo "after the drop x0 reads \"$x0\""
case "$x0" in 5 | "" | *[!0-9.]*) fail "the drop did not write a new x0: \"$x0\"" ;; esac
awk -v x="$x0" 'BEGIN { exit !(x > 5 && x < 7) }' || fail "x0 $x0 is not right of 5"
click_report
xdotool key --window "$window" ctrl+a ctrl+c
sleep 0.5
clipboard_text | head -n 1 | grep -q "^Итерация 1 x0=$x0;" ||
  fail "the report does not start at the dropped x0: $(clipboard_text | head -n 1)"
echo "the main window pressed from the dropped start"

# Pinning: P keeps the run, a press from 4.5 draws over it.
xdotool windowactivate --sync "$plot" 2>/dev/null || xdotool windowfocus "$plot"
xdotool key p
sleep 0.3
type_into_field 4 4.5
press_compute
sleep 1
shot pinned
[ -n "${PIN_COLOUR:-}" ] || PIN_COLOUR='rgb(230,159,0)'
pinned=$(pixels_of "$work/pinned.png" "$PIN_COLOUR" "$cobweb")
echo "the pinned run's pixels in the cobweb: $pinned"
[ "$pinned" -gt 50 ] || fail "the pinned run is not drawn"

close_main_window "$close_window" "$window"
