#!/usr/bin/env bash
# Builds the plain optimised configuration into build-release/, as a user or packager builds it:
# CMake's Release type and nothing else (warnings stay warnings). The given targets, or all.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build-release -j"$(nproc)" "${targets[@]}"
