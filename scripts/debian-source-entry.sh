#!/usr/bin/env bash
# Prints a deb822 stanza for the source packages of Debian bookworm's main component, with the
# same archive and Signed-By as the system's own bookworm entry (the first one found).
# Usage: debian-source-entry.sh [sources-file...]
#   default: /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list
# A file named *.sources is read as deb822 stanzas, any other as one-line entries. Exits 1 when
# no file has an enabled "deb" entry for bookworm with the main component.
set -euo pipefail

files=("$@")
[ ${#files[@]} -eq 0 ] && files=(/etc/apt/sources.list.d/debian.sources /etc/apt/sources.list)

read_deb822='
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function has(list, word) { return (" " list " ") ~ (" " word " ") }
function reset() { types = ""; uris = ""; suites = ""; components = ""; signed = ""; enabled = "yes"; field = "" }
function flush() {
    if (!found && uris != "" && has(types, "deb") && has(suites, "bookworm") &&
        has(components, "main") && tolower(enabled) != "no") {
        print "Types: deb-src"
        print "URIs: " uris
        print "Suites: bookworm"
        print "Components: main"
        if (signed != "") print "Signed-By:" signed
        found = 1
    }
    reset()
}
BEGIN { found = 0; reset() }
/^#/ { next }
/^[ \t]*$/ { flush(); next }
/^[ \t]/ { if (field == "signed-by") signed = signed "\n" $0; next }
{
    colon = index($0, ":")
    field = tolower(trim(substr($0, 1, colon - 1)))
    value = substr($0, colon + 1)
    if (field == "types") types = trim(value)
    else if (field == "uris") { split(trim(value), parts, /[ \t]+/); uris = parts[1] }
    else if (field == "suites") suites = trim(value)
    else if (field == "components") components = trim(value)
    else if (field == "enabled") enabled = trim(value)
    else if (field == "signed-by") signed = value
}
END { flush(); exit found ? 0 : 1 }'

read_one_line='
/^[ \t]*deb[ \t]/ && !found {
    line = $0
    signed = ""
    if (match(line, /\[[^]]*\]/)) {
        count = split(substr(line, RSTART + 1, RLENGTH - 2), options, /[ \t]+/)
        for (i = 1; i <= count; i++)
            if (options[i] ~ /^signed-by=/) signed = substr(options[i], 11)
        line = substr(line, 1, RSTART - 1) " " substr(line, RSTART + RLENGTH)
    }
    $0 = line
    if ($3 != "bookworm") next
    for (i = 4; i <= NF; i++) {
        if ($i == "main") {
            print "Types: deb-src"
            print "URIs: " $2
            print "Suites: bookworm"
            print "Components: main"
            if (signed != "") print "Signed-By: " signed
            found = 1
            next
        }
    }
}
END { exit found ? 0 : 1 }'

for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    case "$file" in
        *.sources) program=$read_deb822 ;;
        *) program=$read_one_line ;;
    esac
    if awk "$program" "$file"; then
        exit 0
    fi
done
echo "No Debian bookworm entry with the main component in: ${files[*]}" >&2
exit 1
