#!/usr/bin/env bash
# The program picks its display platform by itself, with no variable set:
#   platform_choice.sh ROOTFINDER
# under a Wayland session (WAYLAND_DISPLAY, no DISPLAY: a headless weston) it
# loads Qt's wayland plugin and stays up; under X11 (DISPLAY only: Xvfb) it
# loads the xcb plugin. Which plugin a running process loaded is read from
# its memory map.
set -euo pipefail
program=$1
work=$(mktemp -d)
chmod 0700 "$work"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# A time-out or Ctrl+C still stops what this script started.
trap 'exit 143' TERM INT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the program with the given environment (and nothing of the
# caller's display), waits until it has loaded a platform plugin and puts
# that plugin's file name in $plugin; the program must still be running a
# second later.
plugin=""
start_and_read_platform() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
    LANG=C.UTF-8 "$program" >>"$work/app.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  plugin=""
  for _ in $(seq 100); do
    plugin=$(grep -o 'qt6/plugins/platforms/lib[a-z-]*\.so' "/proc/$pid/maps" 2>/dev/null |
      sort -u | head -n 1) || true
    [ -n "$plugin" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/app.log")"
  plugin=$(basename "$plugin")
}

# A Wayland session: weston's socket in a private XDG_RUNTIME_DIR.
socket=platform-choice-$$
XDG_RUNTIME_DIR="$work" weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  --no-config >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/$socket" ] && break; sleep 0.1; done
[ -S "$work/$socket" ] || fail "weston did not start: $(cat "$work/weston.log")"
start_and_read_platform XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY="$socket"
[ "$plugin" = libqwayland-generic.so ] || fail "under Wayland the program loaded '$plugin'"
echo "WAYLAND_DISPLAY only: $plugin, the window stays up"

# An X11 session.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
start_and_read_platform DISPLAY=":$(cat "$work/display")"
[ "$plugin" = libqxcb.so ] || fail "under X11 the program loaded '$plugin'"
echo "DISPLAY only: $plugin, the window stays up"
