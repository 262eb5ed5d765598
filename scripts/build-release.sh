#!/usr/bin/env bash
# Builds the plain optimised configuration into build-release/, as a user or packager on Debian
# builds it: GCC 12, Debian's default compiler and linker flags (dpkg-buildflags), CMake's Release
# type, no sanitizers, and warnings left as warnings. The given targets, or all. Debug information
# (-g) is left out: it changes neither the warnings nor what the tests see, and slows the build.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags() { dpkg-buildflags --get "$1" | sed -E 's/(^| )-g( |$)/ /'; }
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER=g++-12 \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" \
    "${launcher[@]}" >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build-release -j"$(nproc)" "${targets[@]}"
