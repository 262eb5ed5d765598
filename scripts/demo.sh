#!/usr/bin/env bash
# The demo: an exam on the simulated desktop against the reference assessment server.
# It builds the scenario runner and the server's toolkit (plain optimised build), starts
# `zeruru-admin serve` on loopback with the exam in pages/exam, takes the launch link it prints,
# and runs scenarios/demo.json with that link: the candidate confirms the warning, answers,
# tries to switch away, opens the reference material and hands in. It prints the session's
# story, the server's log (every request checked) and where the transcript and pictures are.
#
# With --engine=chromium the pages are Chromium's (installed with the demo's packages), and
# the pictures show them as Chromium rendered them. Chromium sends one value per header name, so
# the server refuses the exam's upload (the form's own Content-Type, without the form type the
# server's check asks for): that refusal, and no other, is expected, and the candidate leaves
# through Exit instead of handing in.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
say() { printf '%s\n' "$*"; }

engine=sim
for argument in "$@"; do
    case "$argument" in
        --engine=sim | --engine=chromium) engine=${argument#--engine=} ;;
        *)
            say "usage: scripts/demo.sh [--engine=sim|chromium]" >&2
            exit 2
            ;;
    esac
done

say "== Setting up (dependencies, then the optimised build of zeruru-sim and zeruru-admin)"
if [ "$engine" = chromium ]; then
    scripts/install-deps.sh demo chromium >/dev/null
else
    scripts/install-deps.sh demo >/dev/null
fi
# The compiler's own notes are no part of the demo: they go to a file, shown only on failure.
buildLog=$(mktemp /tmp/zeruru-demo-build.XXXXXX)
if ! scripts/build-release.sh zeruru-sim zeruru-admin >"$buildLog" 2>&1; then
    tail -n 60 "$buildLog"
    say "the build failed (its whole output: $buildLog)"
    exit 1
fi
rm -f "$buildLog"
say "   ready after $((SECONDS - started)) s"

out=build-release/demo
session="scenarios/demo.json on the simulated desktop"
if [ "$engine" = chromium ]; then
    out=build-release/demo-chromium
    session="scenarios/demo.json on the simulated desktop, the pages in Chromium"
fi
rm -rf "$out"
mkdir -p "$out"
serverLog="$out/server.log"

build-release/tools/zeruru-admin serve --pages pages/exam --launch /start.htm \
    --banner "Physics, paper 1. Candidate 4711: 60 minutes, two questions." >"$serverLog" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
link=""
for _ in $(seq 1 100); do
    link=$(sed -n 's/^Launch link: //p' "$serverLog")
    [ -n "$link" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$link" ]; then
    say "zeruru-admin serve did not start:"
    cat "$serverLog"
    exit 1
fi
say "== The assessment server"
sed -n 's/^Serving /   serving /p' "$serverLog"
say "   launch link: $link"

say ""
say "== The session ($session)"
status=0
build-release/tools/zeruru-sim --engine="$engine" --story --launch "$link" --start-now \
    --transcript "$out/transcript.txt" --transcript "$out/transcript.json" \
    --pictures "$out/pictures" scenarios/demo.json || status=$?
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true

# The one refusal Chromium is known for: a multipart upload (its files listed after the
# verdict) refused for its Content-Type alone.
uploadRefusal='^POST [^ ]+ REFUSED: the Content-Type header is not application/x-www-form-urlencoded( \[[^]]+: [^]]+, [0-9]+ bytes\])+$'
say ""
say "== The server's log (each request's headers and security code checked)"
requests=$(grep -c '^\(GET\|POST\) ' "$serverLog" || true)
refused=$(grep -c ' REFUSED' "$serverLog" || true)
expected=0
while IFS= read -r line; do
    if [ "$engine" = chromium ] && [[ $line =~ $uploadRefusal ]]; then
        expected=$((expected + 1))
        line="$line   <- expected on Chromium"
    fi
    say "   $line"
done < <(grep -v '^Serving \|^Launch link: ' "$serverLog")
say "   $requests requests, $((requests - refused)) verified, $refused refused"
if [ "$expected" -gt 0 ]; then
    say "   $expected of the refusals expected on Chromium: it sends one value per header name, so the"
    say "   upload keeps the form's own Content-Type (with its boundary) and lacks the form type the"
    say "   server's check asks for; the candidate then leaves through Exit"
fi

say ""
say "== Where to look"
say "   full transcript: $out/transcript.txt (JSON: $out/transcript.json)"
say "   pictures of the desktop: $out/pictures/"
say "   the demo took $((SECONDS - started)) s; the browser's exit code was $status"
[ "$status" -eq 0 ] && [ "$((refused - expected))" -eq 0 ]
