#!/usr/bin/env bash
# Installs everything the build, the tests (Chromium for the Chromium engine's) and the Windows
# cross-build need (Debian bookworm). With "demo", only what the demo's optimised build needs:
# the compiler, the libraries (the test libraries too, which the configuration looks for),
# cairo and a font for the desktop's pictures, and ccache; "demo chromium" adds Chromium.
set -euo pipefail
demo=(
    cmake make g++ g++-12 pkg-config python3 dpkg-dev ccache
    libcrypto++-dev nlohmann-json3-dev libcpp-httplib-dev libgumbo-dev duktape-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev fonts-dejavu-core
)
packages=("${demo[@]}")
if [ "${1:-}" = "demo" ]; then
    if [ "${2:-}" = "chromium" ]; then
        packages+=(chromium)
    fi
else
    packages+=(
        g++-mingw-w64-x86-64 clang-16 libclang-rt-16-dev
        wine wine64 xvfb nsis
        chromium
    )
fi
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
