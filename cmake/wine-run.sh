#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, for CMake and CTest. The C
# run time writes its text-mode output with "\r\n" line ends; they come out
# as "\n", so that CTest and GoogleTest's test discovery read the program's
# output as they read a Linux program's. The exit status is the program's.
#
# Address-space randomization is off for Wine: with it on, about one start
# in a few thousand fails before the program runs ("failed to map the shared
# user data: c0000018"), when a random mapping takes the fixed address Wine
# needs.
#
# The first program of a Wine server starts the server and Wine's own
# background processes (services.exe, explorer.exe, the device drivers),
# which live as long as the server and keep the standard error they
# inherited. Whoever reads that program's output (CTest, the test discovery)
# would then wait for the server to end, 3 s after the last program of the
# whole run: a trivial test took as long as the suite. So the server is
# started here on its own, kept for half a minute after its last program,
# and its background processes are started by a program of our own whose
# output goes nowhere; under a lock, so that of the programs started at
# once one does it and the others wait for it (the lock's descriptor
# is not theirs to keep).
"$(dirname "$0")/wine-prefix.sh"
wine=(setarch "$(uname -m)" --addr-no-randomize "${ROOTFINDER_WINE:-wine}")
prefix=${WINEPREFIX:-$HOME/.wine}
{
  flock 9
  if "${ROOTFINDER_WINESERVER:-wineserver}" -p30 </dev/null >/dev/null 2>&1 9>&-; then
    "${wine[@]}" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&-
  fi
} 9>"${prefix%/}.server-lock"
# Any other process that the program starts and that outlives it (a service
# Wine starts on first use) would keep a pipe open as well: the output goes
# to files, handed on when the program ends, even when it is killed.
scratch=$(mktemp -d)
hand_on() {
  sed 's/\r$//' "$scratch/out"
  cat "$scratch/err" >&2
  rm -rf "$scratch"
}
trap hand_on EXIT
trap 'exit 143' TERM INT
"${wine[@]}" "$@" >"$scratch/out" 2>"$scratch/err"
