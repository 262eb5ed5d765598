#!/usr/bin/env python3
"""Fails when a function the seam declares (src/platform/*.h) has no definition in a built
platform library: run on the Windows adapter, it catches a seam function added without its
forwarder. Usage: check-seam-coverage.py <nm> <library.a> [<header>...]"""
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
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    nm, library = sys.argv[1], sys.argv[2]
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    headers = sys.argv[3:] or sorted(glob.glob(os.path.join(root, "src", "platform", "*.h")))
    declared = declared_functions(headers)
    missing = sorted(declared - defined_functions(nm, library))
    if missing:
        print(f"{library} lacks {len(missing)} seam function(s): " + ", ".join(missing))
        return 1
    print(f"Seam coverage: all {len(declared)} seam functions are defined in "
          f"{os.path.basename(library)}.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
