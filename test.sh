#!/usr/bin/env bash
# Installs what the Linux build and its tests need and is missing, builds (or
# reuses) the static Arb of the proofs' module and the static libxlsxwriter
# of the spreadsheets, builds the release preset and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
ensure_packages build test
ensure_static_arb
ensure_static_xlsxwriter
build_preset release
# A failure is told again at the end, where a log's reader looks: the last
# lines of each failed test's output, then the failed tests run once more,
# alone (the status stays the first run's, whatever the second run gives).
status=0
ctest --preset release || status=$?
if [ "$status" -ne 0 ]; then
  awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3; n = 0; next }
       /^Test Failed/ { print "=== the end of " name "'"'"'s output:"; for (i = 0; i < n; ++i) print buf[i]; next }
       { if (n == 80) { for (i = 1; i < n; ++i) buf[i - 1] = buf[i]; n = 79 } buf[n++] = $0 }' \
    build/release/Testing/Temporary/LastTest.log || true
  echo "The failed tests, run again alone:"
  ctest --preset release --rerun-failed --output-on-failure -j 1 2>&1 | tail -n 120 || true
  exit "$status"
fi
