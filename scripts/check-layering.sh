#!/usr/bin/env bash
# Fails when a file outside src/platform/ includes an operating-system header, or when a folder of
# src/ includes from a layer above its own. Four places are allowed exactly the operating-system
# headers they need: the Windows HTML engine (src/engine/webbrowser/) the SDK's windows.h with the
# component-runtime and HTML control headers, the Chromium engine (src/engine/chromium/) the POSIX
# headers that start its browser process and read its pipe, the Windows programs that drive the
# smoke run (tests/wine/) windows.h, and the tests' raw HTTP server (which drops connections
# mid-answer) the POSIX socket headers.
set -euo pipefail
cd "$(dirname "$0")/.."
posix='unistd|pthread|dlfcn|fcntl|poll|signal|spawn|sys/[a-z_]+'
system="[Ww]indows|winuser|winbase|windef|wininet|wtsapi32|tlhelp32|psapi|shellapi|commctrl|${posix}"
com='objbase|ole2|oleacc|oleauto|oaidl|ocidl|olectl|unknwn|initguid|mshtml|mshtmhst|mshtmdid|mshtmcid|exdisp|exdispid|docobj|servprov|urlmon'
pattern="#[[:space:]]*include[[:space:]]*[<\"](${system}|${com})\\.h[>\"]"
allowed() {  # file, header
    case "$1" in
        src/engine/webbrowser/*) [[ "$2" =~ ^(windows|${com})$ ]] ;;
        src/engine/chromium/*) [[ "$2" =~ ^(${posix})$ ]] ;;
        tests/wine/*) [[ "$2" == windows ]] ;;
        tests/support/RawHttpServer.cpp) [[ "$2" =~ ^(${posix})$ ]] ;;
        *) false ;;
    esac
}
violations=""
while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    header=$(sed -E 's/.*include[[:space:]]*[<"]([^>"]+)\.h[>"].*/\1/' <<<"${hit#*:*:}")
    allowed "$file" "$header" || violations+="$hit"$'\n'
done < <(grep -rnE "$pattern" --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
             src tools tests bench fuzz resources 2>/dev/null | grep -v '^src/platform/' || true)
if [ -n "$violations" ]; then
    echo "Operating-system headers outside src/platform/:"
    printf '%s' "$violations"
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
echo "Layering: no operating-system header outside src/platform/ (but the Windows engine's, the Chromium engine's and the smoke run's own), no include from a layer above."
