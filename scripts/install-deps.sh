#!/usr/bin/env bash
# Installs everything the build, the tests and the Windows cross-build need (Debian bookworm).
set -euo pipefail
packages=(
    cmake make g++ pkg-config python3
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcrypto++-dev nlohmann-json3-dev libcpp-httplib-dev libgumbo-dev duktape-dev
    g++-mingw-w64-x86-64 clang libclang-rt-14-dev dpkg-dev ccache
    wine wine64 xvfb nsis
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
