#!/usr/bin/env bash
# Fails when a file outside src/platform/ includes an operating-system header. Two folders are
# allowed exactly what they need: the Windows HTML engine (src/engine/webbrowser/) the SDK's
# windows.h with the component-runtime and HTML control headers, and the Windows programs that
# drive the smoke run (tests/wine/) windows.h.
set -euo pipefail
cd "$(dirname "$0")/.."
system='[Ww]indows|winuser|winbase|windef|wininet|wtsapi32|tlhelp32|psapi|shellapi|commctrl|unistd|pthread|dlfcn|fcntl|sys/[a-z_]+'
com='objbase|ole2|oleacc|oleauto|oaidl|ocidl|olectl|unknwn|initguid|mshtml|mshtmhst|mshtmdid|mshtmcid|exdisp|exdispid|docobj|servprov|urlmon'
pattern="#[[:space:]]*include[[:space:]]*[<\"](${system}|${com})\\.h[>\"]"
allowed() {  # file, header
    case "$1" in
        src/engine/webbrowser/*) [[ "$2" =~ ^(windows|${com})$ ]] ;;
        tests/wine/*) [[ "$2" == windows ]] ;;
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
echo "Layering: no operating-system header outside src/platform/ (but the Windows engine's and the smoke run's own)."
