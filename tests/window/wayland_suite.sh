#!/usr/bin/env bash
# Runs a window test executable on Qt's wayland platform, against a headless
# weston that this script starts and stops itself:
#   wayland_suite.sh TEST_EXECUTABLE [GTEST_ARGUMENTS...]
# weston gets a private XDG_RUNTIME_DIR (mode 0700) and its own socket name,
# and DISPLAY is removed, so nothing can fall back to X11.
set -euo pipefail
tests=$1
shift
runtime=$(mktemp -d)
chmod 0700 "$runtime"
socket="rootfinder-wayland-$$"
weston_pid=""
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
# A time-out or Ctrl+C still stops what this script started.
trap 'exit 143' TERM INT

XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" \
  --idle-time=0 --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston did not start:" >&2
  cat "$runtime/weston.log" >&2
  exit 1
fi

# name_failed_tests STATUS LOG: after a failed run, the names of the tests
# that failed, read from googletest's lines in LOG, and the test that was
# running when the suite ended without finishing (a crash, an abort), and
# the command that runs just those again.
name_failed_tests() {
  local status=$1 log=$2 ending
  if [ "$status" -gt 128 ]; then
    ending="was ended by signal $((status - 128))"
  else
    ending="ended with status $status"
  fi
  echo
  echo "On the wayland platform the suite $(basename "$tests") $ending."
  awk -v again_alone="$0 $tests" '
    /^\[ RUN      \] / { running = $4; next }
    /^\[       OK \] / || /^\[  SKIPPED \] / { if ($4 == running) running = ""; next }
    /^\[  FAILED  \] / && $5 !~ /^tests?,$/ {
      name = $4
      sub(/,$/, "", name)
      if (!(name in seen)) { seen[name] = 1; failed[++count] = name }
      if (name == running) running = ""
    }
    END {
      if (count > 0) print "Failed (" count "):"
      for (i = 1; i <= count; ++i) print "  " failed[i]
      if (running != "") print "Running when the suite ended: " running
      if (count == 0 && running == "") print "No test failed or was left running: the suite failed outside its tests."
      again = running
      for (i = 1; i <= count; ++i) again = again (again == "" ? "" : ":") failed[i]
      if (again != "") print "Again: " again_alone " --gtest_filter=" again
    }' "$log"
}

# A headless weston has no seat (no keyboard, no pointer). Qt 6.4's Wayland
# text-input context reaches for the seat's text input when a field takes
# the focus and crashes without one, so the tests use the compose input
# context, as a desktop without an input method would. Keys reach the
# widgets directly through QTest either way.
# The suite's output is kept as well as shown, so that a failure can name
# the tests that failed at its end, where CTest's output shows it.
# run_suite LOG [GTEST_ARGUMENTS...]: the suite on the wayland platform.
run_suite() {
  local log=$1
  shift
  env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    QT_IM_MODULE=compose "$tests" "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

# finished_tests LOG: the tests that passed or were skipped, joined by ':'.
finished_tests() {
  awk '/^\[       OK \] / || /^\[  SKIPPED \] / { printf "%s%s", sep, $4; sep = ":" }' "$1"
}

set +e
run_suite "$runtime/tests.log" "$@"
status=$?
# Qt 6.4's Wayland client can free a window's frame callback on two threads
# at once when the window goes away, and libwayland then aborts on its
# assertion "proxy->refcount > 0". That toolkit race, and only that, with no
# test failed before it, gives the tests not yet finished one more run; the
# abort is told either way, and a second abort or any failure fails.
toolkit_race='wl_proxy_unref: Assertion `proxy->refcount > 0'"'"' failed'
if [ "$status" -eq 134 ] && grep -qF "$toolkit_race" "$runtime/tests.log" &&
  ! grep -q '^\[  FAILED  \] ' "$runtime/tests.log"; then
  echo
  echo "libwayland aborted on Qt's frame-callback race; the tests not yet finished run once more:"
  run_suite "$runtime/tests-again.log" "$@" --gtest_filter="-$(finished_tests "$runtime/tests.log")"
  status=$?
  cat "$runtime/tests-again.log" >>"$runtime/tests.log"
fi
set -e
kill -0 "$weston_pid" 2>/dev/null || { echo "weston ended during the tests:" >&2; cat "$runtime/weston.log" >&2; status=1; }
[ "$status" -eq 0 ] || name_failed_tests "$status" "$runtime/tests.log"
exit "$status"
