#!/usr/bin/env bash
# The thread sanitizer over the test programs whose code runs on more than one thread: the
# simulated desktop (its timer-queue thread runs beside the program's), the conformance suite on
# it, and the lockdown (the process watch's ticks against the user-interface thread), then over a
# bounded soak (ZR_TSAN_SOAK sessions, default 60), where the hook thread, the watch and the
# page's scripts run beside the main thread through whole sessions. Only these are built, into
# build-tsan/; a race is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Line tables are all a race report needs; full debug information costs a quarter of the build.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DZR_TSAN=ON "${launcher[@]}" >/dev/null
programs=(zr_platform_tests zr_conformance_tests zr_lockdown_tests zeruru-soak)
cmake --build build-tsan -j"$(nproc)" --target "${programs[@]}"
# Every race is reported; any makes the program fail.
export TSAN_OPTIONS="second_deadlock_stack=1"
for path in tests/zr_platform_tests tests/conformance/zr_conformance_tests tests/zr_lockdown_tests; do
    ZR_SOURCE_DIR="$PWD" "build-tsan/$path" --gtest_shuffle --gtest_brief=1
done
ZR_SOAK_BUILD=build-tsan scripts/soak.sh "${ZR_TSAN_SOAK:-60}" 1
