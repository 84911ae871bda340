#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
ensure_packages
build_preset release
ctest --preset release
