#!/usr/bin/env bash
# Runs the conformance suite's Windows build (made by scripts/build-windows.sh) under Wine, on a
# virtual X display, in a Wine prefix of its own that goes afterwards. Wine's output goes to
# files, never through a pipe; the suite's own report is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
suite="$PWD/build-windows/tests/conformance/zr-conformance-tests.exe"
if [ ! -f "$suite" ]; then
    echo "conformance-wine: $suite is missing (run scripts/build-windows.sh first)" >&2
    exit 1
fi
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
status=0
timeout 600 xvfb-run -a --server-args="-screen 0 1920x1080x24" bash -c '
    wineboot --init >"$1/wineboot.log" 2>&1 || exit 3
    # A crash ends the program instead of waiting in the debugger.
    wine reg add "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug" \
        /v Debugger /d "" /f >>"$1/wineboot.log" 2>&1
    wine "$2" --gtest_color=no >"$1/suite.log" 2>"$1/wine.log"
' bash "$work" "$suite" || status=$?
cat "$work/suite.log" 2>/dev/null || true
if [ "$status" -ne 0 ]; then
    echo "conformance-wine: the suite failed under Wine (exit $status); Wine's own output:" >&2
    tail -n 40 "$work/wine.log" "$work/wineboot.log" >&2 2>/dev/null || true
fi
exit "$status"
