#!/usr/bin/env bash
# Fails when a file outside src/platform/ includes an operating-system header.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='#[[:space:]]*include[[:space:]]*[<"]([Ww]indows|winuser|winbase|windef|wininet|wtsapi32|tlhelp32|psapi|shellapi|commctrl|objbase|ole2|oleacc|mshtml|exdisp|unistd|pthread|dlfcn|fcntl|sys/[a-z_]+)\.h[>"]'
hits=$(grep -rnE "$pattern" --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
       src tools tests bench fuzz resources 2>/dev/null | grep -v '^src/platform/' || true)
if [ -n "$hits" ]; then
    echo "Operating-system headers outside src/platform/:"
    echo "$hits"
    exit 1
fi
echo "Layering: no operating-system header outside src/platform/."
