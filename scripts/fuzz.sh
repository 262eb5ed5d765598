#!/usr/bin/env bash
# Runs each fuzz target (built into build/ by scripts/build.sh): by default 20,000 inputs each
# (ZR_FUZZ_RUNS), which is what CI does; `scripts/fuzz.sh SECONDS` gives each target that much
# time instead. ZR_FUZZ_JOBS targets run at once (default: one per core). Each target starts from its seeds
# in fuzz/corpus/ and keeps what it finds in build/fuzz/corpus/, where the next run goes on
# from. Prints each target's executions.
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
jobs=${ZR_FUZZ_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "ZR_FUZZ_JOBS must be a positive number" >&2
    exit 2
fi
scripts/build.sh

# One target; its summary goes to build/fuzz/<name>.summary, its output to <name>.log.
fuzz_one() {
    local name=$1 corpus="fuzz/corpus/$1" log="build/fuzz/$1.log" seeds=()
    mkdir -p "build/fuzz/corpus/$name"
    [ -d "$corpus" ] && seeds=("$corpus")
    if ! "build/fuzz/$name" "${budget[@]}" -max_len=4096 -print_final_stats=1 \
        "build/fuzz/corpus/$name" "${seeds[@]}" >"$log" 2>&1; then
        echo "Fuzzing $name FAILED:" >"build/fuzz/$name.summary"
        tail -40 "$log" >>"build/fuzz/$name.summary"
        return 1
    fi
    local executions kept
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    kept=$(find "build/fuzz/corpus/$name" -type f | wc -l)
    echo "Fuzzed $name ($described): ${executions:-?} executions, $kept inputs kept" \
        >"build/fuzz/$name.summary"
}

shopt -s nullglob
names=()
for source in fuzz/*.cpp; do
    names+=("$(basename "$source" .cpp)")
done
failed=0
running=0
for name in "${names[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz_one "$name" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
for name in "${names[@]}"; do
    cat "build/fuzz/$name.summary"
done
exit "$failed"
