#!/usr/bin/env bash
# Builds the part of Crypto++ that HMAC<SHA256> needs for the Windows target, from Debian's own
# source package, with the mingw-w64 compiler:
#     <outdir>/libcryptopp-hmac.a and the headers under <outdir>/include/cryptopp.
# No Debian package carries Crypto++ for mingw-w64, hence this. Nothing of the source lands in
# the repository: it is fetched into a temporary folder and removed afterwards.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <outdir>" >&2
    exit 2
fi
mkdir -p "$1"
outdir=$(cd "$1" && pwd)
library="$outdir/libcryptopp-hmac.a"
if [ -f "$library" ] && [ -f "$outdir/include/cryptopp/hmac.h" ]; then
    exit 0
fi

cxx=x86_64-w64-mingw32-g++-posix
ar=x86_64-w64-mingw32-ar
here=$(cd "$(dirname "$0")" && pwd)/cryptopp-mingw
# Only the translation units HMAC<SHA256> pulls in (found by linking check.cpp: each one left
# out fails the link), and support.cpp for the little they need from the rest of the library.
units=(cryptlib misc allocate sha hmac iterhash algparam queue filters fips140 mqueue)
# Plain C++ only: the assembly and intrinsic paths are not needed for one short digest per
# request, and some of them do not build with mingw-w64. Without the int-to-Integer parameter
# conversion the big-integer arithmetic stays out. cmake/Dependencies.cmake gives users of the
# library the same definitions, so that both sides see the same classes.
defines=(-DCRYPTOPP_DISABLE_ASM -DCRYPTOPP_NO_ASSIGN_TO_INTEGER)
flags=(-O2 -std=c++17 -DNDEBUG "${defines[@]}" -w)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The source entry lives in its own file and carries the same archive and key as the system's own
# bookworm entry.
entry=/etc/apt/sources.list.d/zeruru-src.sources
if [ ! -f "$entry" ]; then
    stanza=$("$(dirname "$0")/debian-source-entry.sh")
    $sudo tee "$entry" >/dev/null <<<"$stanza"
fi
$sudo apt-get update -qq

work=$(mktemp -d "${TMPDIR:-/tmp}/zeruru-cryptopp.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Run as root, apt would hand the download to its sandbox user, who cannot write this folder.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
(cd "$work" && apt-get source -qq "${sandbox[@]}" libcrypto++ >/dev/null)
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libcrypto++-*' | head -1)
if [ -z "$source_dir" ]; then
    echo "apt-get source libcrypto++ left no source folder" >&2
    exit 1
fi

# Two compilers at a time: the machine's cores are shared.
sources=()
for unit in "${units[@]}"; do
    sources+=("$source_dir/$unit.cpp")
done
sources+=("$here/support.cpp")
objects=()
for source in "${sources[@]}"; do
    object="$work/$(basename "$source" .cpp).o"
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do
        wait -n
    done
    "$cxx" "${flags[@]}" -I"$source_dir" -c "$source" -o "$object" &
    objects+=("$object")
done
for job in $(jobs -p); do
    wait "$job"
done
"$ar" rcs "$work/libcryptopp-hmac.a" "${objects[@]}"

# Prove the subset links (running it needs Windows).
mkdir -p "$work/include"
ln -s "$source_dir" "$work/include/cryptopp"
"$cxx" "${flags[@]}" -I"$work/include" "$here/check.cpp" "$work/libcryptopp-hmac.a" -static \
    -o "$work/check.exe"

# Install: headers first, the library last, so that a half-finished run is redone next time.
mkdir -p "$outdir/include/cryptopp"
cp "$source_dir"/*.h "$outdir/include/cryptopp/"
cp "$work/libcryptopp-hmac.a" "$library.tmp"
mv "$library.tmp" "$library"
echo "Crypto++ (HMAC-SHA-256 only) for mingw-w64: $library"
