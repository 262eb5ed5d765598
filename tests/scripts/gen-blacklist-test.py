#!/usr/bin/env python3
"""scripts/gen-blacklist.py must scramble exactly as the program does and refuse a list the
program could not use: upper-case or repeated image names, names too short to scramble, a
missing header, a field too many."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "gen-blacklist.py")


def load_generator():
    loader_spec = importlib.util.spec_from_file_location("gen_blacklist", SCRIPT)
    module = importlib.util.module_from_spec(loader_spec)
    loader_spec.loader.exec_module(module)
    return module


class GenBlacklistTest(unittest.TestCase):
    def run_generator(self, text):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "list.csv")
            output = os.path.join(folder, "out.cpp")
            with open(source, "w", encoding="utf-8") as out:
                out.write(text)
            result = subprocess.run([sys.executable, SCRIPT, "--input", source, "--output",
                                     output], capture_output=True, text=True)
            generated = ""
            if os.path.exists(output):
                with open(output, encoding="utf-8") as made:
                    generated = made.read()
            return result, generated

    def test_scramble_matches_the_programs_values(self):
        generator = load_generator()
        # The same values the program's own scramble test pins.
        self.assertEqual(generator.scramble(b"notepad.exe"), "nK%3C50%25Cic0W")
        self.assertEqual(generator.scramble(b"Process Explorer"), "Pb%2F%2B%277DgE0B%3C%279S7")
        self.assertIsNone(generator.scramble(b"abc"))

    def test_a_good_list_becomes_a_table_in_file_order(self):
        result, generated = self.run_generator(
            "# comment\nimage,display name\nnotepad.exe,Process Explorer\nnoname.exe,\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('{"nK%3C50%25Cic0W", "Pb%2F%2B%277DgE0B%3C%279S7"},', generated)
        self.assertLess(generated.index("nK%3C50"), generated.index(', ""},'))

    def test_lists_the_program_cannot_use_are_refused_with_their_lines(self):
        bad_lists = {
            "upper case": "image,display name\nNotepad.exe,Editor\n",
            "repeated": "image,display name\nnotepad.exe,Editor\nnotepad.exe,Other\n",
            "short image": "image,display name\nab.exe,Editor\nabc,Editor\n",
            "short display": "image,display name\nnotepad.exe,Ed\n",
            "extra field": "image,display name\nnotepad.exe,Editor,Inc\n",
            "no header": "notepad.exe,Editor\n",
        }
        for name, text in bad_lists.items():
            result, generated = self.run_generator(text)
            self.assertNotEqual(result.returncode, 0, name)
            self.assertIn("list.csv", result.stderr, name)
            self.assertEqual(generated, "", name)


if __name__ == "__main__":
    unittest.main()
