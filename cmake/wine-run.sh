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
set -o pipefail
"$(dirname "$0")/wine-prefix.sh"
setarch "$(uname -m)" --addr-no-randomize "${ROOTFINDER_WINE:-wine}" "$@" | sed 's/\r$//'
