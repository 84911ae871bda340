#!/usr/bin/env bash
# The real program under Xvfb, read over AT-SPI as a screen reader reads it:
#   screen_reader_e2e.sh ROOTFINDER
# first the main window's fields and report, then, after a press of the
# button and Ctrl+G, the plot window's chart and its two panels.
# Runs itself again inside a private D-Bus session, where the accessibility
# bus starts on demand, so nothing of the caller's desktop is touched.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ROOTFINDER_PRIVATE_BUS:-}" ]; then
  log=$(mktemp)
  status=0
  ROOTFINDER_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@" 2>"$log" || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL (status $status); the session's log:" >&2; cat "$log" >&2; }
  rm -f "$log"
  exit "$status"
fi

source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1024x768x24

# Qt's AT-SPI bridge normally waits for a screen reader to announce itself;
# this makes it serve the tree at once.
start_main_window "$program" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/bin/python3 "$here/screen_reader_names.py" main ||
  fail "the names read over AT-SPI differ: $(cat "$work/app.log")"
press_compute
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" ctrl+g
/usr/bin/python3 "$here/screen_reader_names.py" plot ||
  fail "the plot read over AT-SPI differs: $(cat "$work/app.log")"
