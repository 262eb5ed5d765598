#!/usr/bin/env python3
"""scripts/check-seam-coverage.py must find every function and constant a seam header declares,
however it is written, and nothing else; and must fail exactly when one lacks its forwarder or
its comparison with the SDK."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-seam-coverage.py")

HEADER = textwrap.dedent("""\
    // A seam header written the ways ours are.
    #pragma once
    namespace zr {
    using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);  // a type, not a function
    using Proc = BOOL (*)(HANDLE process, HMODULE* modules, DWORD size,
                          DWORD* needed);
    inline constexpr UINT WM_CLOSE = 0x0010;
    inline constexpr char TOOLBARCLASSNAMEA[] = "ToolbarWindow32";
    inline HKEY const HKEY_CURRENT_USER =
        reinterpret_cast<HKEY>(static_cast<LONG_PTR>(-2147483647));
    enum WTS_INFO_CLASS : int {
        WTSUserName = 5,
    };
    constexpr WORD LOWORD(ULONG_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
    constexpr DWORD MAKELONG(WORD low,
                             WORD high) {
        return low | (high << 16);
    }
    struct MSG {
        HWND hwnd;
    };
    BOOL ShowWindow(HWND hwnd, int command);  // shows it
    HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                         int y, int width, int height, HWND parent, HMENU menu,
                         HINSTANCE instance, LPVOID param);
    [[noreturn]] void ExitProcess(UINT exitCode);
    std::u16string AnsiToWide(std::string_view text);
    std::tm* _gmtime64(const std::int64_t* time);
    }  // namespace zr
    """)

DECLARED = ["ShowWindow", "CreateWindowExA", "ExitProcess", "AnsiToWide", "_gmtime64"]
CONSTANTS = ["WM_CLOSE", "TOOLBARCLASSNAMEA", "HKEY_CURRENT_USER", "WTSUserName"]


class SeamCoverageTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.seam = os.path.join(self.folder.name, "platform")
        os.mkdir(self.seam)
        with open(os.path.join(self.seam, "User.h"), "w", encoding="utf-8") as f:
            f.write(HEADER)

    def run_check(self, defined, named):
        # A stand-in for nm: prints the library's symbols as nm -C does; a function returning a
        # std::string or std::u16string carries the ABI tag.
        nm = os.path.join(self.folder.name, "nm")
        lines = ["0000000000000000 T zr::AnsiToWide[abi:cxx11](std::basic_string_view<char>)"
                 if name == "AnsiToWide" else f"0000000000000000 T zr::{name}(int)"
                 for name in defined]
        lines.append("0000000000000000 T zr::sim::Desktop::Current()")
        with open(nm, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\ncat <<'X'\n" + "\n".join(lines) + "\nX\n")
        os.chmod(nm, 0o755)
        constants = os.path.join(self.folder.name, "SeamConstants.cpp")
        with open(constants, "w", encoding="utf-8") as f:
            f.write(" ".join(f"X({name})" for name in named))
        return subprocess.run([sys.executable, SCRIPT, nm, "library.a", self.seam, constants],
                              capture_output=True, text=True)

    def test_everything_forwarded_and_compared_passes(self):
        result = self.run_check(DECLARED, CONSTANTS)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("all 5 seam functions", result.stdout)
        self.assertIn("all 4 constants", result.stdout)

    def test_a_missing_forwarder_is_named(self):
        result = self.run_check([n for n in DECLARED if n != "CreateWindowExA"], CONSTANTS)
        self.assertEqual(result.returncode, 1)
        self.assertIn("lacks 1 seam function(s): CreateWindowExA", result.stdout)

    def test_types_inline_helpers_and_other_namespaces_are_not_functions_of_the_seam(self):
        result = self.run_check(DECLARED, CONSTANTS)
        self.assertEqual(result.returncode, 0, result.stdout)
        for name in ("WNDPROC", "Proc", "LOWORD", "MAKELONG", "Current"):
            self.assertNotIn(name, result.stdout)

    def test_an_unchecked_constant_of_any_form_is_named(self):
        for missing in CONSTANTS:
            with self.subTest(missing=missing):
                result = self.run_check(DECLARED, [n for n in CONSTANTS if n != missing])
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"does not name 1 seam constant(s): {missing}", result.stdout)


if __name__ == "__main__":
    unittest.main()
