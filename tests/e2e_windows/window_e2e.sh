#!/usr/bin/env bash
# The Windows program under Wine, on its real "windows" platform, in X
# windows under Xvfb:
#   window_e2e.sh ROOTFINDER_EXE [SCREENSHOT.png]
# with the user's decimal symbol "." in the prefix's regional settings: the
# window maps as "Form1", a press computes the worked example (the report
# read back through the clipboard), a bad field brings up the modal error box
# titled "rootfinder" with its text, Ctrl+G opens the plot window and Ctrl+E
# «Своё уравнение», each wholly on the screen, and closing
# the main window ends the program with status 0. Then with the decimal
# symbol ",": the same press fails on "0.01", as the user's setting says. With
# SCREENSHOT, the worked example is pictured in a Wine virtual desktop, so
# the window has Windows' frame, and kept there.
set -euo pipefail
program=$1
keep=${2:-}
source "$(dirname "$0")/../e2e/xvfb_session.sh"
start_xvfb 1280x800x24
export WINEDEBUG=-all
# A Wine server that other tests started has no display; this test starts
# its own, on this one, and stops it whatever happens.
wineserver -k 2>/dev/null || true
trap 'cleanup; wineserver -k 2>/dev/null || true' EXIT
"$(dirname "$0")/../../cmake/wine-prefix.sh"
wine_run() { setarch "$(uname -m)" --addr-no-randomize wine "$@"; }

set_decimal_symbol() {
  wine_run reg add 'HKCU\Control Panel\International' /v sDecimal /d "$1" /f >/dev/null 2>&1
}

start_program() {
  wine_run "$program" 2>"$work/app.log" &
  app_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) ||
    fail "no window titled Form1 mapped: $(cat "$work/app.log")"
  sleep 1
}

# The error box: its text through its own Ctrl+C (which copies the caption,
# the text and the buttons, each between lines of dashes), then closed with
# Enter.
error_box_text() {
  local box
  box=$(timeout 20 xdotool search --sync --onlyvisible --name '^rootfinder$' | head -n 1) ||
    fail "no error box titled rootfinder"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  sleep 0.3
  printf '' | xclip -selection clipboard
  xdotool key --window "$box" ctrl+c
  sleep 0.5
  timeout 5 xclip -o -selection clipboard | tr -d '\r' |
    awk '/^-+$/ { part++; next } part == 2'
  xdotool key --window "$box" Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^rootfinder$' >/dev/null || return 0
    sleep 0.1
  done
  fail "Enter did not close the error box"
}

end_program() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" alt+F4
  expect_end_with_zero
}

set_decimal_symbol .
start_program
echo "window $window mapped: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"

press_compute
expect_worked_example

# expect_on_screen WINDOW NAME: the window lies wholly on the 1280x800 screen.
expect_on_screen() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 1280 ] || [ $((Y + HEIGHT)) -gt 800 ]; then
    fail "$2 opened at $X,$Y ${WIDTH}x$HEIGHT, not wholly on the 1280x800 screen"
  fi
  echo "$2 opened at $X,$Y ${WIDTH}x$HEIGHT"
}

xdotool key --window "$window" ctrl+g
plot=$(timeout 20 xdotool search --sync --onlyvisible --name '^График итераций$' | head -n 1) ||
  fail "Ctrl+G did not open the plot window: $(cat "$work/app.log")"
echo "Ctrl+G opened the plot window $plot"
sleep 0.5
expect_on_screen "$plot" "the plot window"
# Out of the main window's way: there is no window manager to place it.
xdotool windowmove --sync "$plot" 720 40 2>/dev/null || true
sleep 0.5

focus_field 1
xdotool key --window "$window" ctrl+e
equation=$(timeout 20 xdotool search --sync --onlyvisible --name '^Своё уравнение$' | head -n 1) ||
  fail "Ctrl+E did not open «Своё уравнение»: $(cat "$work/app.log")"
sleep 0.5
expect_on_screen "$equation" "«Своё уравнение»"
# Out of the main window's way, as the plot window.
xdotool windowmove --sync "$equation" 720 200 2>/dev/null || true
sleep 0.5

type_into_field 1 abc
press_compute
message=$(error_box_text)
[ "$message" = "'abc' is not a valid floating point value." ] || fail "error box says: $message"
echo "the error box said: $message"
end_program

set_decimal_symbol ,
start_program
press_compute
message=$(error_box_text)
[ "$message" = "'0.01' is not a valid floating point value." ] ||
  fail "with the decimal symbol \",\" the error box says: $message"
echo "with the decimal symbol \",\" the press says: $message"
end_program
set_decimal_symbol .

if [ -n "$keep" ]; then
  # The worked example in a Wine virtual desktop, which draws Windows' own
  # window frames; the press is a click where the button lies in it.
  wineserver -k 2>/dev/null || true
  wine_run explorer /desktop=rootfinder,760x560 "$program" 2>"$work/app.log" &
  app_pid=$!
  desktop=$(timeout 60 xdotool search --sync --onlyvisible --name '^rootfinder - Wine desktop$' |
    head -n 1) || fail "no Wine desktop mapped: $(cat "$work/app.log")"
  sleep 4
  xdotool mousemove --window "$desktop" 253 496 click 1
  sleep 3
  import -window "$desktop" "$work/windows.png"
  # The window with a little of the desktop around it: the form puts it at
  # 192,109.
  convert "$work/windows.png" -crop 540x446+170+94 +repage "$keep"
  echo "kept $keep: $(identify -format '%wx%h' "$keep")"
  xdotool key --window "$desktop" alt+F4
  sleep 1
  wineserver -k 2>/dev/null || true
  app_pid=""
fi
