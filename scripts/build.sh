#!/usr/bin/env bash
# Configures and builds the portable (simulated-desktop) build into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_SANITIZE=ON >/dev/null
cmake --build build -j"$(nproc)"
