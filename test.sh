#!/usr/bin/env bash
# Installs what the Linux build and its tests need and is missing, builds the
# release preset and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
ensure_packages build test
build_preset release
ctest --preset release
