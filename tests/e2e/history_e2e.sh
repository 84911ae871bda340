#!/usr/bin/env bash
# The history of «Своё уравнение» in the real program under Xvfb, in a
# Russian locale:
#   history_e2e.sh ROOTFINDER CLOSE_WINDOW [SCREENSHOT.png]
# two presses of cos(x) from x0 = 1 and from 0, made with Enter in the
# fields, are in the window «История» (Ctrl+H; a screenshot of it kept at
# SCREENSHOT.png when given) and in the user's settings file under
# XDG_CONFIG_HOME, newest first. After a restart the list is there again,
# and a click on its second entry and Enter run that one again: it comes
# first in the settings file. Closing the main window ends the program with
# status 0 each time.
set -euo pipefail
program=$1
close_window=$2
keep=${3:-}
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 2400x1000x24
settings="$work/config/rootfinder/rootfinder.ini"

# window_titled TITLE: the program's visible window of that title, waited
# for up to 10 s. Compared by the title xdotool reads back: in a Russian
# locale its --name does not match Cyrillic titles.
window_titled() {
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$app_pid" --name . 2>/dev/null || true); do
      [ "$(xdotool getwindowname "$id")" = "$1" ] && echo "$id" && return 0
    done
    sleep 0.1
  done
  return 1
}

# open_equation: the second entry of the report's context menu; sets
# equation.
open_equation() {
  click_report 3
  sleep 0.5
  xdotool key Down Down Return
  equation=$(window_titled 'Своё уравнение') ||
    fail "the menu did not open the equation window: $(cat "$work/app.log")"
  xdotool windowmove --sync "$equation" 520 40 || true
  sleep 0.5
}

# open_history: Ctrl+H in the equation window's formula field; sets history.
open_history() {
  xdotool mousemove --window "$equation" 400 21 click 1
  sleep 0.2
  xdotool key ctrl+h
  history=$(window_titled 'История') ||
    fail "Ctrl+H did not open the history window: $(cat "$work/app.log")"
  xdotool windowmove --sync "$history" 1500 40 || true
  sleep 0.5
}

# expect_kept COUNT X0: the settings keep COUNT entries, the newest from X0.
expect_kept() {
  [ -f "$settings" ] || fail "no settings file at $settings"
  grep -qx "size=$1" "$settings" || fail "expected $1 entries: $(cat "$settings")"
  grep -qxF "1\\startValue=$2" "$settings" || fail "the newest is not from x0 = $2: $(cat "$settings")"
  echo "the settings keep $1 entries, the newest from x0 = $2"
}

start_main_window "$program" ${history_locale:-LANG=ru_RU.UTF-8}
open_equation
# The formula along the top; Tab reaches the tolerance and x0, selecting
# what they hold; Enter in a field computes.
xdotool mousemove --window "$equation" 400 21 click 1
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 20 -- "cos(x)"
xdotool key Tab Tab Tab
xdotool type --delay 20 -- "1e-6"
xdotool key Tab
xdotool type --delay 20 -- "1"
xdotool key Return
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 -- "0"
xdotool key Return
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program died on a press: $(cat "$work/app.log")"
expect_kept 2 0
open_history
import -window "$history" "$work/history.png"
read -r width height colours < <(/usr/bin/identify -format '%w %h %k\n' "$work/history.png")
echo "screenshot ${width}x${height} with $colours colours"
[ "$colours" -gt 20 ] || fail "the history window looks blank: $colours colours"
if [ -n "$keep" ]; then
  cp "$work/history.png" "$keep"
  echo "kept $keep"
fi
close_main_window "$close_window" "$window"

start_main_window "$program" ${history_locale:-LANG=ru_RU.UTF-8}
open_equation
open_history
# The list's rows are 14 pixels high from about 32 down: the second's
# middle, then Enter.
xdotool mousemove --window "$history" 100 53 click 1
sleep 0.3
xdotool key Return
sleep 0.8
kill -0 "$app_pid" 2>/dev/null || fail "the program died on the chosen run: $(cat "$work/app.log")"
expect_kept 3 1
close_main_window "$close_window" "$window"
