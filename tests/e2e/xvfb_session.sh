# Sourced by the end-to-end scripts that drive the real program under Xvfb:
# a scratch directory, a clean-up that stops the program and the X server
# whatever happens, fail(), and start_xvfb SCREEN, which starts an X server
# on a free display and exports DISPLAY.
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

# close_main_window CLOSE_WINDOW WINDOW: closes the program's main window as
# a window manager would and checks that the program then ends with 0.
close_main_window() {
  "$1" "$2"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when its main window was closed"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/app.log")"
  echo "closing the main window ended the program with status 0"
}
