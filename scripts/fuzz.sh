#!/usr/bin/env bash
# Runs each fuzz target (built into build/ by scripts/build.sh) for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${ZR_FUZZ_RUNS:-20000}"
scripts/build.sh
shopt -s nullglob
for source in fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    corpus="fuzz/corpus/$name"
    mkdir -p "build/fuzz/corpus/$name"
    seeds=()
    [ -d "$corpus" ] && seeds=("$corpus")
    echo "Fuzzing $name ($runs runs)"
    "build/fuzz/$name" -runs="$runs" -max_len=4096 "build/fuzz/corpus/$name" "${seeds[@]}" \
        >"build/fuzz/$name.log" 2>&1 || { tail -40 "build/fuzz/$name.log"; exit 1; }
done
