#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${ZR_FUZZ_RUNS:-20000}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_FUZZ=ON \
    -DZR_TESTS=OFF -DZR_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"
shopt -s nullglob
for source in fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    corpus="fuzz/corpus/$name"
    mkdir -p "build-fuzz/corpus/$name"
    seeds=()
    [ -d "$corpus" ] && seeds=("$corpus")
    echo "Fuzzing $name ($runs runs)"
    "build-fuzz/fuzz/$name" -runs="$runs" -max_len=4096 "build-fuzz/corpus/$name" "${seeds[@]}" \
        >"build-fuzz/$name.log" 2>&1 || { tail -40 "build-fuzz/$name.log"; exit 1; }
done
