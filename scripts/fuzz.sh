#!/usr/bin/env bash
# Runs each fuzz target (built into build/ by scripts/build.sh): by default 20,000 inputs each
# (ZR_FUZZ_RUNS), which is what CI does; `scripts/fuzz.sh SECONDS` gives each target that much
# time instead. Each target starts from its seeds in fuzz/corpus/ and keeps what it finds in
# build/fuzz/corpus/, where the next run goes on from. Prints each target's executions.
set -euo pipefail
cd "$(dirname "$0")/.."
budget=(-runs="${ZR_FUZZ_RUNS:-20000}")
described="${ZR_FUZZ_RUNS:-20000} runs"
if [ $# -gt 0 ]; then
    if ! [[ "$1" =~ ^[1-9][0-9]*$ ]]; then
        echo "usage: scripts/fuzz.sh [SECONDS per target]" >&2
        exit 2
    fi
    budget=(-max_total_time="$1")
    described="$1 s"
fi
scripts/build.sh
shopt -s nullglob
for source in fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    corpus="fuzz/corpus/$name"
    mkdir -p "build/fuzz/corpus/$name"
    seeds=()
    [ -d "$corpus" ] && seeds=("$corpus")
    log="build/fuzz/$name.log"
    "build/fuzz/$name" "${budget[@]}" -max_len=4096 -print_final_stats=1 \
        "build/fuzz/corpus/$name" "${seeds[@]}" >"$log" 2>&1 || { tail -40 "$log"; exit 1; }
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    kept=$(find "build/fuzz/corpus/$name" -type f | wc -l)
    echo "Fuzzed $name ($described): ${executions:-?} executions, $kept inputs kept"
done
