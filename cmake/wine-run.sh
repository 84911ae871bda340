#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, for CMake and CTest. The C
# run time writes its text-mode output with "\r\n" line ends; they come out
# as "\n", so that CTest and GoogleTest's test discovery read the program's
# output as they read a Linux program's. The exit status is the program's.
set -o pipefail
"${ROOTFINDER_WINE:-wine}" "$@" | sed 's/\r$//'
