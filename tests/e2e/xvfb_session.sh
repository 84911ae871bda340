# Sourced by the end-to-end scripts that drive the real program under Xvfb:
# a scratch directory, a clean-up that stops the program and the X server
# whatever happens, fail(), start_xvfb SCREEN, which starts an X server on a
# free display and exports DISPLAY, the program's start and end, a click in
# its window, its controls by name (the button, the report, the fields) and
# the check of the worked example's report.
work=$(mktemp -d)
app_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A time-out or Ctrl+C still stops what the script started.
trap 'exit 143' TERM INT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
}

# start_main_window PROGRAM [NAME=VALUE...]: starts the program on xcb in the
# C.UTF-8 locale whatever the caller's, with the settings given, its stderr
# in $work/app.log and its own settings (the history of its runs) under
# $work/config, and waits for its main window "Form1" to map; sets app_pid
# and window.
start_main_window() {
  local program=$1
  shift
  env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" "$@" \
    "$program" 2>"$work/app.log" &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) ||
    fail "no window titled Form1 mapped: $(cat "$work/app.log")"
}

# click X Y [BUTTON]: a click (the left button unless told) at X,Y in the
# main window ($window).
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; sleep 0.4; }

# Where the main window's controls lie, as the form places them in its
# client area (498 x 391): a point well inside each.
#   the button «Считать»: 24,352, 75 x 25; its middle
#   the report: 8,112, 481 x 225
#   the fields 1 to 4 (start, end, tolerance, x0): 8,30, 144,30, 8,86 and
#   144,86, each 121 x 21
compute_button_at=(61 364)
report_at=(240 200)
field_at=("" "60 40" "200 40" "60 96" "200 96")

# press_compute: a click on the button «Считать».
press_compute() { click "${compute_button_at[@]}"; }

# click_report [BUTTON]: a click in the report (the right button opens its
# context menu at the pointer).
click_report() { click "${report_at[@]}" "${1:-1}"; }

# focus_field N: a click into field N (1 start, 2 end, 3 tolerance, 4 x0).
focus_field() {
  local at
  read -r -a at <<<"${field_at[$1]}"
  click "${at[@]}"
}

# type_into_field N TEXT: TEXT typed over what field N holds.
type_into_field() {
  focus_field "$1"
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" -- "$2"
}

# clipboard_text: the clipboard's text without carriage returns, or nothing
# when the clipboard holds no text (an empty report copies none), so that
# the check that follows says what it found.
clipboard_text() { { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; } | tr -d '\r'; }

# expect_worked_example: the press just made, read back from the report
# (selected and copied to the clipboard), is the worked example's twelve
# steps.
expect_worked_example() {
  local text lines
  click_report
  xdotool key --window "$window" ctrl+a ctrl+c
  sleep 0.5
  text=$(clipboard_text)
  lines=$(printf '%s\n' "$text" | grep -c '^Итерация ' || true)
  [ "$lines" -eq 12 ] || fail "expected 12 report lines, got $lines: $text"
  printf '%s\n' "$text" | head -n 1 | grep -qx 'Итерация 1 x0=5; x1=5.2; погрешность 0.2' ||
    fail "first line: $(printf '%s\n' "$text" | head -n 1)"
  echo "the press computed $lines lines"
}

# close_main_window CLOSE_WINDOW WINDOW: closes the program's main window as
# a window manager would and checks that the program then ends with 0.
close_main_window() {
  "$1" "$2"
  expect_end_with_zero
}

# expect_end_with_zero: the program ends, soon, with status 0.
expect_end_with_zero() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when its main window was closed"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/app.log")"
  echo "closing the main window ended the program with status 0"
}
