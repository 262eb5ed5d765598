#!/usr/bin/env bash
# Runs the conformance suite's Windows build (made by scripts/build-windows.sh) under Wine, in a
# Wine session of its own (scripts/wine-env.sh: a fresh prefix and display, gone afterwards).
# Wine's output goes to files, never through a pipe; the suite's own report is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
suite="$PWD/build-windows/tests/conformance/zr-conformance-tests.exe"
if [ ! -f "$suite" ]; then
    echo "conformance-wine: $suite is missing (run scripts/build-windows.sh first)" >&2
    exit 1
fi
logs=$(mktemp -d /tmp/zr-conformance.XXXXXX)
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
finish() {
    wine_env_stop
    rm -rf "$logs"
}
trap finish EXIT

wine_env_start "$logs"
# A crash ends the suite instead of waiting in Wine's debugger.
wine_env_run aedebug reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /d "" /f
status=0
timeout 600 wine "$suite" --gtest_color=no >"$logs/suite.out" 2>"$logs/suite.err" || status=$?
cat "$logs/suite.out"
if [ "$status" -ne 0 ]; then
    echo "conformance-wine: the suite failed under Wine (exit $status); Wine's own output:" >&2
    tail -n 40 "$logs/suite.err" >&2 || true
fi
exit "$status"
