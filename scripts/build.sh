#!/usr/bin/env bash
# Configures and builds the sanitized portable (simulated-desktop) build into build/: clang with
# the address and undefined-behaviour sanitizers, every test, and the fuzz targets in the same
# tree (everything carries the fuzzer's coverage instrumentation, so one build serves both).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZR_SANITIZE=ON -DZR_FUZZ=ON -DZR_WARNINGS_AS_ERRORS=ON "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)"
