#!/usr/bin/env python3
"""Prints each operation's time beside its floor's, from zr_bench's JSON output.

A floor is the least the operation could cost: the raw work it wraps, timed in the same run.
An operation or floor missing from the output fails the run, so that a renamed benchmark is
noticed here rather than silently dropped from the table.
"""
import json
import sys

# Operation, its floor, the aim for the ratio (None: no aim), and what the floor is.
PAIRS = [
    ("BuildRequestHeaders/32780", "RawHmacOfRequestHeaders", 3.0,
     "one HMAC-SHA-256 (Crypto++) over the same bytes"),
    ("KeyedSecurityCode", "RawHmacOfSecurityCode", 3.0,
     "one HMAC-SHA-256 (Crypto++) over the same bytes"),
    ("KeyboardFilterDecision", "EmptyHookCall", 25.0,
     "an empty hook procedure called through its pointer"),
    # The decision with the focus read while the page's thread stores it without a pause: the
    # mean, and in the note the worst single decision, which must stay far under the system's
    # hook time-out (300 ms unless the machine sets another).
    ("KeyboardFilterDecisionWhilePageBusy", "EmptyHookCall", None,
     "as above; the page's thread storing the focus without a pause"),
    # The simulated file functions look at the file three times (the opening's checks, the move
    # to its end, the write) where the floor opens it once.
    ("DiagnosticLogLine", "RawAppendLine", 5.0,
     "fopen(\"ab\"), fwrite, fclose of the same line in the same real file"),
    ("ProcessWatchTickCrowded", "EnumWindowsCrowded", None,
     "one EnumWindows pass over the same desktop"),
    ("FullSession", "DesktopLifetime", None,
     "a simulated desktop made and destroyed, the bare floor of any run (its parts are set up"
     " on first use)"),
]

TO_NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def find(benchmarks, name):
    """The run called `name`, or `name` with arguments ("KeyboardFilterDecision/real_time")."""
    for run in benchmarks:
        if run.get("run_type", "iteration") != "iteration":
            continue
        if run["name"] == name or run["name"].startswith(name + "/"):
            return run
    return None


def nanoseconds(run):
    """The CPU time of the benchmark's thread, which other programs on the machine disturb
    least; the real time for a benchmark that asks for it (one that waits for other threads)."""
    time = run["real_time"] if run["name"].endswith("/real_time") else run["cpu_time"]
    return time * TO_NANOSECONDS[run["time_unit"]]


def readable(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= size:
            return f"{ns / size:.3g} {unit}"
    return f"{ns:.3g} ns"


def main(path):
    with open(path, encoding="utf-8") as file:
        benchmarks = json.load(file)["benchmarks"]
    rows = [("operation", "time", "floor", "time", "ratio", "aim", "")]
    notes = []
    missing = []
    for operation, floor, aim, about in PAIRS:
        run, base = find(benchmarks, operation), find(benchmarks, floor)
        if run is None or base is None:
            missing.append(operation if run is None else floor)
            continue
        if "error_occurred" in run or "error_occurred" in base:
            rows.append((operation, "failed", floor, "", "", "", ""))
            continue
        ratio = nanoseconds(run) / nanoseconds(base)
        verdict = "" if aim is None else ("ok" if ratio <= aim else "OVER")
        rows.append((operation, readable(nanoseconds(run)), floor, readable(nanoseconds(base)),
                     f"{ratio:.1f}x", "-" if aim is None else f"{aim:g}x", verdict))
        note = f"{floor}: {about}"
        if "worst_us" in run:
            worst_ns = run["worst_us"] * 1e3
            note += (f"; worst single decision {readable(worst_ns)}"
                     f" ({worst_ns / nanoseconds(base):.0f}x the floor)")
        notes.append(note)
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for row in rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    print()
    for note in notes:
        print(note)
    if missing:
        print("missing from the run: " + ", ".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: floors.py <zr_bench --benchmark_out JSON>", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
