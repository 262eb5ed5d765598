#!/usr/bin/env bash
# Fails when a file outside src/platform/ includes an operating-system header, or when a folder of
# src/ includes from a layer above its own.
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

# What each folder may include from src/, besides itself. The four folders of the system reach
# each other's classes, except the lockdown, which stays beneath the other three.
declare -A allowed=(
    [platform]='resources'
    [engine]='platform'
    [framework]='engine platform resources'
    [common]='platform resources'
    [lockdown]='common framework engine platform resources'
    [app]='browser bridge lockdown common framework engine platform resources'
    [browser]='app bridge lockdown common framework engine platform resources'
    [bridge]='app browser lockdown common framework engine platform resources'
)
layers="${!allowed[*]}"
upward=""
for folder in "${!allowed[@]}"; do
    forbidden=""
    for layer in $layers; do
        [[ $layer == "$folder" || " ${allowed[$folder]} " == *" $layer "* ]] || forbidden+="${forbidden:+|}$layer"
    done
    [ -n "$forbidden" ] || continue
    upward+=$(grep -rnE "#[[:space:]]*include[[:space:]]*\"($forbidden)/" "src/$folder" || true)$'\n'
done
upward=$(printf '%s' "$upward" | sed '/^$/d')
if [ -n "$upward" ]; then
    echo "Includes from a layer above the including folder's own:"
    echo "$upward"
    exit 1
fi
echo "Layering: no operating-system header outside src/platform/, no include from a layer above."
