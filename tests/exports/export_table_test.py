#!/usr/bin/env python3
"""Tests of export-table.py: list and .def parsing, the .def it makes, and (in
the Windows build, given the probe DLLs) the check of a real export table."""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "export-table.py")
PROBE_LIST = os.path.join(HERE, "probe", "export_probe.exports")
_parser = argparse.ArgumentParser()
_parser.add_argument("--objdump")
_parser.add_argument("--probe")
_parser.add_argument("--probe-noname")
_parser.add_argument("--probe-bare")
OPTIONS, _REST = _parser.parse_known_args()


def run_tool(*args):
    done = subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout + done.stderr


class TempFiles(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path


PROBE_TEXT = open(PROBE_LIST, encoding="utf-8").read()


class ListAndDefTest(TempFiles):
    def test_malformed_lists_are_refused(self):
        cases = {
            "name twice": "LIBRARY a.dll\n1 A\n2 A\n",
            "ordinal twice": "LIBRARY a.dll\n1 A\n1 B\n",
            "ordinal zero": "LIBRARY a.dll\n0 A\n",
            "no ordinal": "LIBRARY a.dll\nA\n",
            "unknown flag": "LIBRARY a.dll\n1 A CONSTANT\n",
            "no library": "1 A\n",
            "two libraries": "LIBRARY a.dll\nLIBRARY b.dll\n1 A\n",
        }
        for what, text in cases.items():
            with self.subTest(what):
                code, out = run_tool("def", self.write("bad.exports", text))
                self.assertEqual(code, 2, out)
                self.assertIn("error:", out)

    def test_made_def_links_names_ordinals_and_data(self):
        code, out = run_tool("def", PROBE_LIST)
        self.assertEqual(code, 0, out)
        body = [line.strip() for line in out.splitlines() if not line.startswith(";")]
        self.assertEqual(body, ["LIBRARY export_probe.dll", "EXPORTS",
                                "_ZN12CExportProbeC1Ev @1",
                                "_ZTV12CExportProbe @2 DATA",
                                "_ZNK12CExportProbe4pickEPKcPS1_i @3",
                                "ExportProbeAdd @5"])

    def test_def_compared_with_its_list(self):
        code, made = run_tool("def", PROBE_LIST)
        self.assertEqual(code, 0, made)
        cases = [
            ("unchanged", made, 0, "ok:"),
            ("ordinal moved", made.replace("ExportProbeAdd @5", "ExportProbeAdd @4"), 1,
             "ordinal: ExportProbeAdd is exported at 4, expected 5"),
            ("DATA dropped", made.replace("@2 DATA", "@2"), 1, "kind: _ZTV12CExportProbe is code"),
            ("entry dropped", made.replace("  ExportProbeAdd @5\n", ""), 1, "missing: ExportProbeAdd"),
            ("entry added", made + "  ExportProbeInternal @6\n", 1, "extra: ExportProbeInternal (ordinal 6)"),
            ("other library", made.replace("LIBRARY export_probe.dll", "LIBRARY other.dll"), 1,
             "library name: other.dll"),
            ("NONAME entry", made + "  ExportProbeInternal @6 NONAME\n", 2, "NONAME"),
        ]
        for what, text, want_code, want_text in cases:
            with self.subTest(what):
                code, out = run_tool("check-def", self.write("probe.def", text), PROBE_LIST)
                self.assertEqual(code, want_code, out)
                self.assertIn(want_text, out)

    def test_product_lists_number_their_exports_without_gaps(self):
        # Both DLLs export ordinals 1 to N with every ordinal used once.
        for name, library in (("zeltrak5", "zeltrak5.dll"), ("zelvek3", "zelvek3.dll")):
            with self.subTest(name):
                path = os.path.join(HERE, name + ".exports")
                code, out = run_tool("def", path)
                self.assertEqual(code, 0, out)
                self.assertIn("LIBRARY " + library, out)
                ordinals = sorted(int(line.split("@")[1].split()[0])
                                  for line in out.splitlines() if "@" in line)
                self.assertEqual(ordinals, list(range(1, len(ordinals) + 1)))


@unittest.skipUnless(OPTIONS.probe, "needs the probe DLLs of the Windows build")
class DllCheckTest(TempFiles):
    def check(self, dll, list_text, *options):
        return run_tool("check", "--objdump", OPTIONS.objdump, *options, dll,
                        self.write("expected.exports", list_text))

    def test_probe_against_lists(self):
        add_line = "5   ExportProbeAdd\n"
        cases = [
            ("its own list", PROBE_TEXT, (), 0, "ok:"),
            ("an ordinal differs", PROBE_TEXT.replace(add_line, "6   ExportProbeAdd\n"), (), 1,
             "ordinal: ExportProbeAdd is exported at 5, expected 6"),
            ("a name is not listed", PROBE_TEXT.replace(add_line, ""), (), 1,
             "extra: ExportProbeAdd (ordinal 5)"),
            ("a listed name is not exported", PROBE_TEXT + "4   ExportProbeInternal\n", (), 1,
             "missing: ExportProbeInternal (ordinal 4)"),
            ("another library name", PROBE_TEXT.replace("LIBRARY export_probe.dll", "LIBRARY zeltrak5.dll"),
             (), 1, "library name: export_probe.dll, expected zeltrak5.dll"),
            ("missing names allowed", PROBE_TEXT + "4   ExportProbeInternal\n", ("--allow-missing",), 0, "ok:"),
            ("missing names allowed, ordinal still checked",
             PROBE_TEXT.replace(add_line, "7   ExportProbeAdd\n"), ("--allow-missing",), 1,
             "ordinal: ExportProbeAdd is exported at 5, expected 7"),
            ("missing names allowed, extra name still refused", PROBE_TEXT.replace(add_line, ""),
             ("--allow-missing",), 1, "extra: ExportProbeAdd"),
        ]
        for what, text, options, want_code, want_text in cases:
            with self.subTest(what):
                code, out = self.check(OPTIONS.probe, text, *options)
                self.assertEqual(code, want_code, out)
                self.assertIn(want_text, out)

    def test_export_without_name_is_extra(self):
        code, out = self.check(OPTIONS.probe_noname, "LIBRARY export_probe_noname.dll\n5 ExportProbeAdd\n")
        self.assertEqual(code, 1, out)
        self.assertIn("extra: ordinal 9 exported without a name", out)

    def test_dll_without_def_exports_nothing(self):
        code, out = self.check(OPTIONS.probe_bare, "LIBRARY export_probe_bare.dll\n")
        self.assertEqual(code, 0, out)

    def test_unreadable_dll_is_an_input_error(self):
        code, out = self.check(self.write("not_a.dll", "text"), PROBE_TEXT)
        self.assertEqual(code, 2, out)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *_REST], verbosity=2)
