#!/usr/bin/env bash
# The whole test run on a fresh machine: dependencies, the layering check, the sanitized clang
# build with every test and the fuzz targets, a soak of 500 randomised sessions with injected
# faults, the thread sanitizer over the threaded tests and a shorter soak, the
# plain Release build (GCC, as a user builds it) with every test, short fuzz runs, the Windows
# cross-build with its installer, the smoke run of the Windows program under Wine, and the
# conformance suite under Wine. Each phase prints its time.
set -euo pipefail
cd "$(dirname "$0")/.."

run_started=$SECONDS
phase() {
    local name=$1 started=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - started)) s"
}

phase "Dependencies" scripts/install-deps.sh
phase "Layering" scripts/check-layering.sh
phase "Sanitized build" scripts/build.sh
phase "Tests" bash -c 'cd build && ctest --output-on-failure -j"$(nproc)"'
phase "Soak" scripts/soak.sh 500 1
phase "Thread sanitizer" scripts/tsan.sh
phase "Release build" scripts/build-release.sh
phase "Release tests" bash -c 'cd build-release && ctest --output-on-failure -j"$(nproc)"'
phase "Fuzz runs" scripts/fuzz.sh
phase "Windows build" scripts/build-windows.sh
phase "Wine smoke run" scripts/wine-smoke.sh
phase "Conformance under Wine" scripts/conformance-wine.sh
echo "All checks passed in $((SECONDS - run_started)) s."
