#!/usr/bin/env python3
"""Fails when the Windows adapter has not grown with the seam (src/platform/*.h): when a function
the seam declares has no definition in the built platform library (a forwarder is missing), or
when a constant the seam defines is not named in src/platform/win32/SeamConstants.cpp (where
each is compared with the SDK's, or listed as not in the SDK).
Usage: check-seam-coverage.py <nm> <library.a> [<seam-folder> <constants-file>]
(the seam folder and the constants file default to the repository's)."""
import glob
import os
import re
import subprocess
import sys

DECLARATION = re.compile(
    r"(?:^|[;}\n])\s*(?:\[\[noreturn\]\]\s*)?"  # start of a statement
    r"(?!using\b|inline\b|constexpr\b|struct\b|enum\b|return\b|static_assert\b)"
    r"[A-Za-z_][\w:<>\s\*&]*?[\s\*&](\w+)\s*\(([^;{}()]*(?:\([^;{}()]*\)[^;{}()]*)*)\)\s*;")


def declared_functions(paths):
    names = set()
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = re.sub(r"//[^\n]*", "", text)
        text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
        text = re.sub(r"^\s*#[^\n]*", "", text, flags=re.M)
        for match in DECLARATION.finditer(text):
            names.add(match.group(1))
    return names


CONSTANT = re.compile(r"^inline (?:constexpr \w+|\w+ const) (\w+)(?:\[\])? =", re.M)
ENUMERATOR = re.compile(r"^\s+(\w+) = [^,;]+,$", re.M)


def declared_constants(paths):
    names = set()
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        names.update(CONSTANT.findall(text))
        names.update(ENUMERATOR.findall(text))
    return names


def defined_functions(nm, library):
    output = subprocess.run([nm, "--defined-only", "-C", library], check=True,
                            capture_output=True, text=True).stdout
    names = set()
    for line in output.splitlines():
        match = re.search(r" T zr::(\w+)(?:\[abi:\w+\])?\(", line)
        if match:
            names.add(match.group(1))
    return names


def main():
    if len(sys.argv) not in (3, 5):
        print(__doc__, file=sys.stderr)
        return 2
    nm, library = sys.argv[1], sys.argv[2]
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    seam = os.path.join(root, "src", "platform")
    constants_file = os.path.join(seam, "win32", "SeamConstants.cpp")
    if len(sys.argv) == 5:
        seam, constants_file = sys.argv[3], sys.argv[4]
    headers = sorted(glob.glob(os.path.join(seam, "*.h")))
    functions = declared_functions(headers)
    constants = declared_constants(headers)
    with open(constants_file, encoding="utf-8") as f:
        named = set(re.findall(r"\w+", f.read()))
    missing_functions = sorted(functions - defined_functions(nm, library))
    missing_constants = sorted(constants - named)
    if missing_functions:
        print(f"{library} lacks {len(missing_functions)} seam function(s): " +
              ", ".join(missing_functions))
    if missing_constants:
        print(f"SeamConstants.cpp does not name {len(missing_constants)} seam constant(s): " +
              ", ".join(missing_constants))
    if missing_functions or missing_constants:
        return 1
    print(f"Seam coverage: all {len(functions)} seam functions are defined in "
          f"{os.path.basename(library)}, all {len(constants)} constants are checked.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
