#!/usr/bin/env bash
# Installs what the build and the program need and is missing, builds (or
# reuses) the static Arb of the proofs' module and the static libxlsxwriter
# of the spreadsheets, builds the release preset and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
ensure_packages build
ensure_static_arb
ensure_static_xlsxwriter
build_preset release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open." >&2
  echo "The command-line companion prints the same report:" >&2
  echo "  build/release/cli/rootfinder-cli 0 10 0.01 5" >&2
  echo "The window can also run on a virtual X display (nothing shows; close it with Ctrl+C;" >&2
  echo "xvfb-run comes with the Debian packages xvfb and xauth):" >&2
  echo "  xvfb-run -a build/release/app/rootfinder" >&2
  exit 1
fi
exec build/release/app/rootfinder
