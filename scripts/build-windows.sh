#!/usr/bin/env bash
# Cross-compiles the Windows target with mingw-w64 (it must compile and link), checks the programs
# as they ship and builds the installer; with the conformance suite that scripts/conformance-wine.sh
# runs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-cryptopp-mingw.sh build-windows/cryptopp-mingw
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DZR_TESTS=OFF -DZR_WARNINGS_AS_ERRORS=ON -DZR_CONFORMANCE=ON \
    -DZR_CRYPTOPP_MINGW_DIR="$PWD/build-windows/cryptopp-mingw" >/dev/null
cmake --build build-windows -j"$(nproc)"
# Every function the seam declares must have its forwarder in the adapter.
python3 scripts/check-seam-coverage.py x86_64-w64-mingw32-nm build-windows/src/libzr_platform.a
# The programs as they ship: manifest, icon, stripped with symbols beside, no MinGW runtime DLL,
# no trace of the smoke build.
python3 scripts/check-windows-binaries.py build-windows
# The installer.
makensis -V2 -WX -DVERSION="$(tr -d '[:space:]' <VERSION)" -DPROGRAM="$PWD/build-windows/tools/zeruru.exe" \
    -DOUTFILE="$PWD/build-windows/zeruru-setup.exe" installer/zeruru.nsi
