#!/usr/bin/env bash
# The smoke run of the real Windows browser under Wine: zeruru-admin serves a start page on
# loopback, the candidate program (tests/wine/smoke-candidate.exe) starts zeruru-smoke.exe with a
# link to it, answers the warning box, presses keys, reads the window list and the registry, and
# ends the session. Then: the first request that reached the server carries the five headers and
# a security code the server verified, every desktop change of the session was given back, and
# the log has its lines. Prints the checks made, and those only a Windows machine can make.
#
# Then the installer (build-windows/zeruru-setup.exe) installs and uninstalls silently.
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
check() {  # status (0: passed), text
    if [ "$1" = 0 ]; then
        echo "  ok    $2"
    else
        echo "  FAIL  $2"
        failures=$((failures + 1))
    fi
}
verify() {  # text, command...: the check passes when the command does
    local text=$1
    shift
    if "$@"; then check 0 "$text"; else check 1 "$text"; fi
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
verify "the server's first request: '$first' (five headers, verified security code)" \
    test "$first" = "GET /start.htm OK"

# The log, in the prefix's temporary folder.
log=$(find "$WINEPREFIX/drive_c/users" -name 'ASB_*.log' | head -n 1)
for expected in "Version " "IE version " "OS version " "Protocol launch: arsb:url=" \
    "User-Agent:  " "Navigating to: ${base}start.htm" "Exit "; do
    verify "the log has a line with '$expected'" grep -qF -- "$expected" "${log:-/dev/null}"
done

# The installer: a silent install registers the link protocol and the launch file, a silent
# uninstall takes it all away again.
installed="$WINEPREFIX/drive_c/Program Files/Ardentis Zeruru"
query() {  # key [value]: the value's line of "reg query", or nothing
    local args=("$1" /ve)
    [ $# -gt 1 ] && args=("$1" /v "$2")
    wine_env_run query reg query "${args[@]}" && tr -d '\r' <"$logs/query.out" | grep REG_
}
installed_files() { [ -f "$installed/zeruru.exe" ] && [ -f "$installed/uninstall.exe" ]; }
launch_file_registered() {
    query 'HKCR\.arsb' | grep -qF 'ArdentisZeruru.Launch' &&
        query 'HKCR\.arsb' 'Content Type' | grep -qF 'application/x-arsb' &&
        query 'HKCR\ArdentisZeruru.Launch\shell\open\command' | grep -qF 'zeruru.exe" "%1"'
}
all_removed() {
    [ ! -e "$installed" ] && ! query 'HKCR\arsb' >/dev/null && ! query 'HKCR\.arsb' >/dev/null &&
        ! query 'HKCR\ArdentisZeruru.Launch' >/dev/null &&
        ! query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ArdentisZeruru' \
            DisplayName >/dev/null
}
protocol_command() {
    query 'HKCR\arsb\shell\open\command' | grep -qF '\Ardentis Zeruru\zeruru.exe" "%1"'
}
cp "$windows/zeruru-setup.exe" "$program/"
# The installer and the uninstaller's copy of itself run to their end before wine returns; the
# uninstaller proper runs from a copy in the temporary folder, so its work is waited for.
wine_env_run install "$program/zeruru-setup.exe" /S || true
verify "the installer put zeruru.exe and its uninstaller under Program Files" installed_files
verify "the installer registered the arsb: protocol to start zeruru.exe with the link" \
    protocol_command
verify "the protocol key is marked as a URL protocol" query 'HKCR\arsb' 'URL Protocol'
verify "the installer registered the .arsb launch file (application/x-arsb) for zeruru.exe" \
    launch_file_registered
wine_env_run uninstall "$installed/uninstall.exe" /S || true
for _ in $(seq 120); do
    [ -e "$installed" ] || break
    sleep 0.5
done
verify "the uninstaller removed the program, its folder and every registration" all_removed

echo "Only a Windows machine can show (see tests/wine/wine-gaps.md):"
sed -n 's/^- \*\*\(.*\)\*\*.*/  - \1/p' tests/wine/wine-gaps.md
echo "Wine smoke run: $failures failed, $((SECONDS - started)) s."
if [ "$failures" -ne 0 ]; then
    echo "Logs: $logs (kept)"
    ZR_KEEP_SMOKE=1
    exit 1
fi
