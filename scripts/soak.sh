#!/usr/bin/env bash
# The soak: `scripts/soak.sh N SEED [--transcript]` runs N randomised sessions on the simulated
# desktop (seeds SEED to SEED+N-1), with faults injected, and checks after each what the design
# promises. The sessions are shared out over the cores. A failed session prints its seed and the
# command that replays it; one that crashes the program prints its seed too.
# ZR_SOAK_BUILD names the build to use (default build/, the sanitized one; scripts/build.sh
# makes it when it is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ] || ! [[ "$1" =~ ^[1-9][0-9]*$ ]] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/soak.sh N SEED [--transcript]" >&2
    exit 2
fi
count=$1 seed=$2
shift 2
build=${ZR_SOAK_BUILD:-build}
if [ "$build" = build ]; then
    scripts/build.sh >/dev/null
fi
program="$build/tests/zeruru-soak"
jobs=$(nproc)
[ "$count" -lt "$jobs" ] && jobs=$count
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Job j runs a contiguous share of the seeds.
for ((j = 0; j < jobs; j++)); do
    first=$((seed + count * j / jobs))
    share=$((seed + count * (j + 1) / jobs - first))
    "$program" --progress "$work/$j.seed" "$@" "$share" "$first" >"$work/$j.out" 2>&1 &
    echo $! >"$work/$j.pid"
done
failed=0
for ((j = 0; j < jobs; j++)); do
    if ! wait "$(cat "$work/$j.pid")"; then
        failed=1
    fi
    if ! grep -q '^Soak: ' "$work/$j.out"; then
        crashed=$(cat "$work/$j.seed" 2>/dev/null || echo "?")
        tail -30 "$work/$j.out"
        echo "CRASHED in session $crashed"
        echo "  replay: scripts/soak.sh 1 $crashed --transcript"
    else
        sed '/^Soak: /,$d' "$work/$j.out"
    fi
done
# One summary over the shares.
cat "$work"/*.out | python3 -c '
import re, sys
sessions = failed = 0
tallies = {}
summary = False
for line in sys.stdin:
    m = re.match(r"Soak: (\d+) sessions from seed \d+, (\d+) failed", line)
    if m:
        sessions += int(m.group(1)); failed += int(m.group(2)); summary = True; continue
    m = re.match(r"  ([a-z ]+): (.*)$", line)
    if not m:
        summary = False
    elif summary and m.group(2) != "none":
        tally = tallies.setdefault(m.group(1), {})
        for item in m.group(2).split(", "):
            name, _, number = item.rpartition(" ")
            if number.isdigit():
                tally[name] = tally.get(name, 0) + int(number)
print(f"Soak: {sessions} sessions, {failed} failed")
for title, tally in tallies.items():
    print(f"  {title}: " + ", ".join(f"{k} {v}" for k, v in sorted(tally.items())))
'
exit "$failed"
