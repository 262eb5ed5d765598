#!/usr/bin/env bash
# Configures and builds the portable (simulated-desktop) build into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_SANITIZE=ON -DZR_WARNINGS_AS_ERRORS=ON \
    "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)"
