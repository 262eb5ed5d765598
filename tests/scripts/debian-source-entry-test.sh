#!/usr/bin/env bash
# scripts/debian-source-entry.sh must find the system's bookworm entry among others and carry
# its archive and key over, whichever way the sources are written.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/debian-source-entry.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME EXPECTED-OUTPUT FILE... : the script's output must be exactly EXPECTED-OUTPUT.
expect() {
    local name=$1 expected=$2
    shift 2
    local actual
    actual=$("$script" "$@" 2>/dev/null)
    if [ "$actual" != "$expected" ]; then
        printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$name" "$expected" "$actual"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

# expect_none NAME FILE... : the script must fail and print nothing on standard output.
expect_none() {
    local name=$1
    shift
    local actual
    if actual=$("$script" "$@" 2>/dev/null) || [ -n "$actual" ]; then
        printf 'FAIL %s: expected no entry, got\n%s\n' "$name" "$actual"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

stanza() {
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\n' "$1"
    [ $# -gt 1 ] && printf 'Signed-By:%s\n' "$2"
}

# The security archive comes first and its suite merely starts with "bookworm"; comments sit
# inside the stanza; several archives are listed on the URIs line.
cat >"$work/security-first.sources" <<'X'
Types: deb
# a mirror note
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main
Signed-By: /keys/security.gpg

Types: deb
URIs: http://archive.example/debian http://mirror.example/debian
Suites: bookworm bookworm-updates
# another note
Components: main contrib
Signed-By: /keys/archive.gpg
X
expect "deb822: the bookworm stanza, not bookworm-security" \
    "$(stanza http://archive.example/debian ' /keys/archive.gpg')" "$work/security-first.sources"

# Disabled stanzas, source-only stanzas and stanzas without main do not count.
cat >"$work/skipped.sources" <<'X'
Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb-src
URIs: http://source.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://nonfree.example/debian
Suites: bookworm
Components: non-free

Types: deb
URIs: http://chosen.example/debian
Suites: bookworm
Components: main
X
expect "deb822: disabled, source-only and main-less stanzas are skipped" \
    "$(stanza http://chosen.example/debian)" "$work/skipped.sources"

# A key written inline spans continuation lines; it must come over whole.
cat >"$work/inline-key.sources" <<'X'
Types: deb
URIs: http://archive.example/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZ
 -----END PGP PUBLIC KEY BLOCK-----
X
expect "deb822: an inline key keeps its continuation lines" \
    "$(stanza http://archive.example/debian $'\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mDMEZ\n -----END PGP PUBLIC KEY BLOCK-----')" \
    "$work/inline-key.sources"

# One-line entries, with and without options.
cat >"$work/sources.list" <<'X'
# deb http://commented.example/debian bookworm main
deb-src http://source.example/debian bookworm main
deb [arch=amd64 signed-by=/keys/archive.gpg] http://archive.example/debian bookworm main contrib
deb http://plain.example/debian bookworm main
X
expect "one-line: options are read, signed-by kept" \
    "$(stanza http://archive.example/debian ' /keys/archive.gpg')" "$work/sources.list"

printf 'deb http://plain.example/debian bookworm contrib main\n' >"$work/plain.list"
expect "one-line: no options, main not first" "$(stanza http://plain.example/debian)" \
    "$work/plain.list"

# The first file with an entry wins; a missing file is passed over.
expect "files: the first with an entry wins" "$(stanza http://chosen.example/debian)" \
    "$work/missing.sources" "$work/skipped.sources" "$work/sources.list"

printf 'deb http://archive.example/debian bullseye main\n' >"$work/bullseye.list"
expect_none "no bookworm entry at all" "$work/bullseye.list" "$work/missing.sources"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
