#!/usr/bin/env bash
# The whole test run on a fresh machine: dependencies, the portable build with every test, the
# layering check, the fuzz targets, and the Windows cross-build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layering.sh
scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/fuzz.sh
scripts/build-windows.sh
echo "All checks passed."
