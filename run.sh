#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
ensure_packages
build_preset release
exec build/release/cli/rootfinder-cli 0 10 0.01 5
