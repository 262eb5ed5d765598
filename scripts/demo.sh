#!/usr/bin/env bash
# Runs the demo: a whole session on the simulated desktop, from a scenario file. It needs only
# the scenario runner, from the plain optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >/dev/null
scripts/build-release.sh zeruru-sim >/dev/null
build-release/tools/zeruru-sim "${1:-scenarios/demo.json}"
