#!/usr/bin/env python3
"""Checks the Windows programs as they ship: run by scripts/build-windows.sh.

  zeruru.exe        carries its manifest (common controls 6, per-monitor DPI awareness, the
                    supported-OS entries, asInvoker), its icon and its version resource; is
                    stripped, with its symbols in zeruru.exe.debug beside it, named by a debug
                    link; and contains no trace of the smoke build's machine facts
  every .exe        imports no DLL of the MinGW runtime (they run without the compiler's DLLs)
  zeruru-smoke.exe  does have the code that reads them (so the check above can fail)

Usage: check-windows-binaries.py <build-windows folder> [objdump] [nm]
"""
import os
import struct
import subprocess
import sys

MINGW_RUNTIME = ("libstdc++", "libgcc_s", "libwinpthread", "libssp", "libgomp")
MANIFEST_TEXTS = (b"Microsoft.Windows.Common-Controls", b'version="6.0.0.0"',
                  b'level="asInvoker"', b"PerMonitorV2", b"true/pm",
                  b"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                  b"{1f676c76-80e1-4239-95bb-83d0f6d0da78}")
SMOKE_FACTS_FILE = b"zeruru-smoke-facts.txt"
SMOKE_FACTS_SYMBOL = "LoadSmokeFacts"
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def resource_types(path):
    """The resource types (numeric ids) at the top of the program's resource directory."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("%s: not a PE file" % path)
    sections, optional_size = struct.unpack_from("<H", data, pe + 6)[0], \
        struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(sections):
        name, _, virtual, _, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            named, numbered = struct.unpack_from("<HH", data, raw + 12)
            entries = raw + 16
            return {struct.unpack_from("<I", data, entries + 8 * (named + j))[0]
                    for j in range(numbered)}
    return set()


def imported_dlls(objdump, path):
    output = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                            text=True).stdout
    return [line.split("DLL Name:")[1].strip() for line in output.splitlines()
            if "DLL Name:" in line]


def symbols(nm, path):
    result = subprocess.run([nm, path], capture_output=True, text=True)
    return [line for line in result.stdout.splitlines() if line.strip()]


def main():
    folder = sys.argv[1]
    objdump = sys.argv[2] if len(sys.argv) > 2 else "x86_64-w64-mingw32-objdump"
    nm = sys.argv[3] if len(sys.argv) > 3 else "x86_64-w64-mingw32-nm"
    shipped = os.path.join(folder, "tools", "zeruru.exe")
    smoke = os.path.join(folder, "tests", "wine", "zeruru-smoke.exe")
    candidate = os.path.join(folder, "tests", "wine", "smoke-candidate.exe")
    failures = []

    def check(condition, text):
        print(("ok    " if condition else "FAIL  ") + text)
        if not condition:
            failures.append(text)

    with open(shipped, "rb") as f:
        program = f.read()
    for text in MANIFEST_TEXTS:
        check(text in program, "zeruru.exe: its manifest says %s" % text.decode())
    types = resource_types(shipped)
    check({RT_ICON, RT_GROUP_ICON} <= types, "zeruru.exe: has its icon")
    check(RT_MANIFEST in types, "zeruru.exe: has its manifest resource")
    check(RT_VERSION in types, "zeruru.exe: has its version resource")
    check(not symbols(nm, shipped), "zeruru.exe: is stripped")
    debug = shipped + ".debug"
    kept = symbols(nm, debug) if os.path.exists(debug) else []
    check(len(kept) > 1000, "zeruru.exe.debug: holds the symbols (%d)" % len(kept))
    check(b"zeruru.exe.debug" in program, "zeruru.exe: names zeruru.exe.debug (debug link)")
    check(SMOKE_FACTS_FILE not in program,
          "zeruru.exe: no machine facts from a file (no %s)" % SMOKE_FACTS_FILE.decode())
    check(not any(SMOKE_FACTS_SYMBOL in line for line in kept),
          "zeruru.exe: none of the smoke build's code (%s)" % SMOKE_FACTS_SYMBOL)
    # The positive control: the smoke build (not stripped) has the code the shipped one lacks.
    check(any(SMOKE_FACTS_SYMBOL in line for line in symbols(nm, smoke)),
          "zeruru-smoke.exe: reads its machine facts from a file (%s)" % SMOKE_FACTS_SYMBOL)
    for path in (shipped, smoke, candidate):
        runtime = [dll for dll in imported_dlls(objdump, path)
                   if dll.lower().startswith(MINGW_RUNTIME)]
        check(not runtime, "%s: imports no MinGW runtime DLL %s" %
              (os.path.basename(path), runtime or ""))
    if failures:
        raise SystemExit("%d check(s) of the Windows programs failed" % len(failures))


if __name__ == "__main__":
    main()
