#!/usr/bin/env bash
# The smoke run of the real Windows browser under Wine: zeruru-admin serves a start page on
# loopback, the candidate program (tests/wine/smoke-candidate.exe) starts zeruru-smoke.exe with a
# link to it, answers the warning box, presses keys, reads the window list and the registry, and
# ends the session. Then: the first request that reached the server carries the five headers and
# a security code the server verified, every desktop change of the session was given back, and
# the log has its lines. Prints the checks made, and those only a Windows machine can make.
#
# Needs the portable build (build/tools/zeruru-admin) and the Windows build (build-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
admin=${ZR_ADMIN:-build/tools/zeruru-admin}
windows=build-windows
work=$(mktemp -d /tmp/zr-wine-smoke.XXXXXX)
logs="$work/logs"
server_pid=

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
finish() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    wine_env_stop
    if [ "${ZR_KEEP_SMOKE:-0}" = 1 ]; then
        echo "Smoke run's files kept in $work"
    else
        rm -rf "$work"
    fi
}
trap finish EXIT

failures=0
check() {  # condition-status, text
    if [ "$1" = 0 ]; then
        echo "  ok    $2"
    else
        echo "  FAIL  $2"
        failures=$((failures + 1))
    fi
}

wine_env_start "$logs"
# Present on every Windows installation; a fresh Wine prefix lacks it.
wine_env_run reg-policy reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System' /f

# The start page and the reference server.
mkdir -p "$work/pages"
printf '<html><head><title>Smoke</title></head><body><p>Start</p></body></html>\n' \
    >"$work/pages/start.htm"
"$admin" serve --pages "$work/pages" --port 0 >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do
    grep -q "^Serving" "$work/server.out" && break
    sleep 0.1
done
base=$(sed -n 's/^Serving .* on \(http:[^ ]*\)$/\1/p' "$work/server.out")
link=$("$admin" link --form url --url "${base}start.htm")

# The programs, with the machine facts of an ordinary PC beside the smoke browser.
program="$WINEPREFIX/drive_c/zeruru"
mkdir -p "$program"
cp "$windows/tests/wine/zeruru-smoke.exe" "$windows/tests/wine/smoke-candidate.exe" "$program/"
printf 'firmware.SystemManufacturer=Smoke Test Board\r\nfirmware.BIOSVendor=Smoke Firmware\r\n' \
    >"$program/zeruru-smoke-facts.txt"

candidate_status=0
timeout 300 wine "$program/smoke-candidate.exe" 'C:\zeruru\zeruru-smoke.exe' "$link" \
    'C:\zeruru\report.txt' >"$logs/candidate.out" 2>"$logs/candidate.err" ||
    candidate_status=$?
wineserver -w

echo "Checks made under Wine:"
report="$program/report.txt"
if [ -f "$report" ]; then
    while IFS= read -r line; do
        case "$line" in
            PASS*) check 0 "${line#PASS }" ;;
            FAIL*) check 1 "${line#FAIL }" ;;
            NOTE*) echo "  note  ${line#NOTE }" ;;
        esac
    done <"$report"
else
    check 1 "the candidate wrote its report (exit status $candidate_status)"
fi
check "$candidate_status" "the candidate program ended with 0 failed checks"

# The server: the first request carried the five headers and a code it verified.
first=$(grep -E '^(GET|POST) ' "$work/server.out" | head -n 1 || true)
[ "$first" = "GET /start.htm OK" ]
check $? "the server's first request: '$first' (five headers, verified security code)"

# The log, in the prefix's temporary folder.
log=$(find "$WINEPREFIX/drive_c/users" -name 'ASB_*.log' | head -n 1)
for expected in "Version " "IE version " "OS version " "Protocol launch: arsb:url=" \
    "User-Agent:  " "Navigating to: ${base}start.htm" "Exit "; do
    [ -n "$log" ] && grep -qF -- "$expected" "$log"
    check $? "the log has a line with '$expected'"
done

echo "Only a Windows machine can show (see tests/wine/wine-gaps.md):"
sed -n 's/^- \*\*\(.*\)\*\*.*/  - \1/p' tests/wine/wine-gaps.md
echo "Wine smoke run: $failures failed, $((SECONDS - started)) s."
if [ "$failures" -ne 0 ]; then
    echo "Logs: $logs (kept)"
    ZR_KEEP_SMOKE=1
    exit 1
fi
