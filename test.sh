#!/usr/bin/env bash
# Installs what the Linux build and its tests need and is missing, builds (or
# reuses) the static Arb of the proofs' module, builds the release preset
# and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
ensure_packages build test
ensure_static_arb
build_preset release
ctest --preset release
