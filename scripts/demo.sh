#!/usr/bin/env bash
# Runs the demo: a whole session on the simulated desktop, from a scenario file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >/dev/null
scripts/build.sh >/dev/null
build/tools/zeruru-sim "${1:-scenarios/demo.json}"
