#!/usr/bin/env python3
"""Profile reader, generator and values form, without a running agent; and
what the two shipped profiles must hold for the tests that use them."""

from __future__ import annotations

import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
import printerprofile as pp  # noqa: E402

MAIN = os.path.join(HERE, "profiles", "varnel2600.profile")
OTHER = os.path.join(HERE, "profiles", "varnel3000.profile")
SUPPORTED_PREFIX = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3"

HEAD = "sysObjectID 1.3.6.1.4.1.9.1\nsysName P\n"
TRAYS = """
table trays 1.3.6.1.2.1.43.8.2.1
  columns 2:integer 13:octet_str 18:hex_str
  row 1.1  3 "Tray 1" 00FF
  row 1.2  5 "Bypass" ""
  row 1.10 4 "Tray 10" B0
end
"""


def parse(text: str) -> pp.Profile:
    return pp.parse_profile(HEAD + text, "t.profile")


class OidTest(unittest.TestCase):
    def test_sub_identifiers_and_string_parts(self):
        cases = [
            ("1.3.6.1", (1, 3, 6, 1)),
            (".1.3.6", (1, 3, 6)),
            ("101.str(ABC)", (101, 3, 65, 66, 67)),
            ("str(P1)", (2, 80, 49)),
            ("str()", (0,)),
            ("7.str(A.B).9", (7, 3, 65, 46, 66, 9)),
            ("4294967295", (4294967295,)),
        ]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(pp.parse_subids(text), expected)

    def test_malformed_texts_are_refused(self):
        for text in ["", ".", "1.", "1..2", "1.a", "1.-2", "1.3 .6", "str(x", "4294967296",
                     "1.str(A)2", "1.٣"]:
            with self.subTest(text):
                self.assertRaises(pp.ProfileError, pp.parse_subids, text)

    def test_an_oid_needs_two_sub_identifiers_and_a_valid_root(self):
        self.assertEqual(pp.parse_oid("0.0"), (0, 0))
        for text in ["1", "3.1", "101.str(A)"]:
            with self.subTest(text):
                self.assertRaises(pp.ProfileError, pp.parse_oid, text)

    def test_patterns_match_any_sub_identifier_at_a_star(self):
        p = pp.parse_pattern("1.3.*.5")
        cases = [((1, 3, 9, 5), True), ((1, 3, 9, 5, 7), True), ((1, 3, 9), False),
                 ((1, 3, 9, 6), False), ((1, 4, 9, 5), False)]
        for oid, expected in cases:
            with self.subTest(oid):
                self.assertEqual(pp.pattern_matches(oid, p), expected)


class ProfileReaderTest(unittest.TestCase):
    def test_table_rows_become_objects_of_every_column(self):
        prof = parse(TRAYS)
        self.assertEqual(len(prof.objects), 9)
        col = prof.column((1, 3, 6, 1, 2, 1, 43, 8, 2, 1, 13))
        # Walk order is numeric: 1.10 comes after 1.2.
        self.assertEqual([o.value for o in col], [b"Tray 1", b"Bypass", b"Tray 10"])
        self.assertEqual(prof.objects[(1, 3, 6, 1, 2, 1, 43, 8, 2, 1, 18, 1, 1)].value, b"\x00\xff")
        self.assertEqual(prof.objects[(1, 3, 6, 1, 2, 1, 43, 8, 2, 1, 18, 1, 2)].value, b"")
        self.assertTrue(prof.is_dense(prof.tables[0]))

    def test_a_column_does_not_take_rows_of_a_longer_column_number(self):
        prof = parse("table t 1.3.6.1.4.1.9.2\n columns 1:integer 10:integer\n row 1 5 6\nend\n")
        self.assertEqual([o.value for o in prof.column((1, 3, 6, 1, 4, 1, 9, 2, 1))], [5])

    def test_scalars_types_and_access(self):
        prof = parse("scalar 1.3.6.1.4.1.9.3.0 gauge 4294967295\n"
                     "scalar -rw 1.3.6.1.4.1.9.4.0 integer -2147483648\n"
                     "scalar 1.3.6.1.4.1.9.5.0 object_id 1.3.6.1.4.1.9.9  # comment\n"
                     "scalar 1.3.6.1.4.1.9.6.0 octet_str \"Max Impression = 15\"\n")
        got = [(o.type, o.value, o.access) for o in prof.sorted_objects()]
        self.assertEqual(got, [("gauge", 4294967295, "ro"), ("integer", -2147483648, "rw"),
                               ("object_id", (1, 3, 6, 1, 4, 1, 9, 9), "ro"),
                               ("octet_str", b"Max Impression = 15", "ro")])

    def test_faulty_profiles_are_refused_with_their_line(self):
        cases = [
            ("row with a value missing", TRAYS.replace('3 "Tray 1" 00FF', '3 "Tray 1"'), "has 2 values"),
            ("object listed twice", "scalar 1.3.6.1.4.1.9.3.0 integer 1\nscalar 1.3.6.1.4.1.9.3.0 integer 2\n",
             "listed twice"),
            ("system group object", "scalar 1.3.6.1.2.1.1.5.0 octet_str x\n", "system group"),
            ("table without end", "table t 1.3.6.1.4.1.9.2\n columns 1:integer\n", "no 'end'"),
            ("scalar inside a table", "table t 1.3.6.1.4.1.9.2\nscalar 1.3.6.1.4.1.9.3.0 integer 1\n", "inside table"),
            ("unknown type", "scalar 1.3.6.1.4.1.9.3.0 float 1\n", "unknown type"),
            ("integer too large", "scalar 1.3.6.1.4.1.9.3.0 integer 2147483648\n", "out of range"),
            ("negative counter", "scalar 1.3.6.1.4.1.9.3.0 counter -1\n", "out of range"),
            ("odd hexadecimal", "scalar 1.3.6.1.4.1.9.3.0 hex_str ABC\n", "pairs"),
            ("text with a tab", "scalar 1.3.6.1.4.1.9.3.0 octet_str \"a\tb\"\n", "printable"),
            ("columns out of order", "table t 1.3.6.1.4.1.9.2\n columns 2:integer 1:integer\nend\n", "ascending"),
            ("column flag", "table t 1.3.6.1.4.1.9.2\n columns 1:integer:wo\nend\n", "malformed column"),
            ("unknown directive", "scalars 1.3.6.1.4.1.9.3.0 integer 1\n", "unknown directive"),
            ("open quote", "scalar 1.3.6.1.4.1.9.3.0 octet_str \"abc\n", "t.profile:3"),
        ]
        for name, body, message in cases:
            with self.subTest(name):
                with self.assertRaises(pp.ProfileError) as err:
                    parse(body)
                self.assertIn(message, str(err.exception))

    def test_identity_is_required(self):
        for text in ["sysName P\n", "sysObjectID 1.3.6.1.4.1.9\n"]:
            with self.subTest(text):
                self.assertRaises(pp.ProfileError, pp.parse_profile, text)


class VariantTest(unittest.TestCase):
    def test_omitting_a_row_in_every_column_keeps_the_table_dense(self):
        prof = pp.variant(parse(TRAYS), omit=["1.3.6.1.2.1.43.8.2.1.*.1.2"])
        self.assertEqual([inst for inst, _ in prof.tables[0].rows], [(1, 1), (1, 10)])
        self.assertEqual(len(prof.objects), 6)
        self.assertTrue(prof.is_dense(prof.tables[0]))

    def test_omitting_a_column_removes_it_from_the_table(self):
        prof = pp.variant(parse(TRAYS), omit=["1.3.6.1.2.1.43.8.2.1.13"])
        self.assertEqual([c.number for c in prof.tables[0].columns], [2, 18])
        self.assertEqual(prof.tables[0].rows[0], ((1, 1), [3, b"\x00\xff"]))

    def test_omitting_one_object_leaves_a_table_that_is_not_dense(self):
        prof = pp.variant(parse(TRAYS), omit=["1.3.6.1.2.1.43.8.2.1.13.1.1"])
        self.assertFalse(prof.is_dense(prof.tables[0]))

    def test_a_value_can_be_replaced_in_its_own_type(self):
        base = parse(TRAYS)
        prof = pp.variant(base, values=[("1.3.6.1.2.1.43.8.2.1.13.1.2", "Manual"),
                                        ("1.3.6.1.2.1.43.8.2.1.2.1.10", "6")])
        self.assertEqual(prof.objects[(1, 3, 6, 1, 2, 1, 43, 8, 2, 1, 13, 1, 2)].value, b"Manual")
        self.assertEqual(prof.tables[0].rows[1], ((1, 2), [5, b"Manual", b""]))
        self.assertEqual(prof.tables[0].rows[2], ((1, 10), [6, b"Tray 10", b"\xb0"]))
        self.assertEqual(base.objects[(1, 3, 6, 1, 2, 1, 43, 8, 2, 1, 13, 1, 2)].value, b"Bypass")
        for pair in [("1.3.6.1.2.1.43.8.2.1.2.1.1", "three"), ("1.3.6.1.2.1.43.8.2.1.13.1.3", "x")]:
            with self.subTest(pair):
                self.assertRaises(pp.ProfileError, pp.variant, base, values=[pair])

    def test_identity_can_be_replaced_and_the_original_stays(self):
        base = parse(TRAYS)
        prof = pp.variant(base, sys_object_id="1.3.6.1.4.1.9.7", sys_name="Other name")
        self.assertEqual((prof.sys_object_id, prof.sys_name), ((1, 3, 6, 1, 4, 1, 9, 7), "Other name"))
        self.assertEqual(base.sys_name, "P")
        self.assertRaises(pp.ProfileError, pp.variant, base, sys_name="")
        self.assertRaises(pp.ProfileError, pp.variant, base, sys_object_id="9.9")


class GeneratorTest(unittest.TestCase):
    def overrides(self, prof: pp.Profile) -> dict:
        out = {}
        for line in pp.snmpd_config(prof).splitlines():
            if line.startswith("override "):
                words = line.split(" ", 4)
                rw = words[1] == "-rw"
                if rw:
                    words = line.split(" ", 5)[1:]
                out[words[1]] = (rw, words[2], words[3] if len(words) == 4 else " ".join(words[3:]))
        return out

    def test_octet_strings_are_written_so_snmpd_reads_them_back_unchanged(self):
        cases = [
            ("plain text", "octet_str \"Max Impression = 15\"", '"Max Impression = 15"'),
            ("empty", "octet_str \"\"", '""'),
            ("hash inside", "octet_str \"a # b\"", '"a # b"'),
            ("double quote", "octet_str 'say \"hi\"'", "0x7361792022686922"),
            ("backslash", "octet_str 'a\\b'", "0x615C62"),
            ("looks hexadecimal", "octet_str 0x41", "0x30783431"),
            ("octets above 127", "hex_str B010", "0xB010"),
            ("text given as octets", "hex_str 414243", '"ABC"'),
        ]
        for name, decl, written in cases:
            with self.subTest(name):
                got = self.overrides(parse(f"scalar 1.3.6.1.4.1.9.3.0 {decl}\n"))
                self.assertEqual(got["1.3.6.1.4.1.9.3.0"], (False, "octet_str", written))

    def test_types_access_and_identity(self):
        prof = parse("scalar 1.3.6.1.4.1.9.3.0 gauge 7\n"
                     "scalar -rw 1.3.6.1.4.1.9.4.0 integer 0\n"
                     "scalar 1.3.6.1.4.1.9.5.0 timeticks 12\n")
        got = self.overrides(prof)
        self.assertEqual(got["1.3.6.1.4.1.9.3.0"], (False, "unsigned", "7"))
        self.assertEqual(got["1.3.6.1.4.1.9.4.0"], (True, "integer", "0"))
        self.assertEqual(got["1.3.6.1.4.1.9.5.0"], (False, "timeticks", "12"))
        lines = pp.snmpd_config(prof).splitlines()
        for expected in ["sysObjectID 1.3.6.1.4.1.9.1", "sysName P",
                         "rocommunity public default", "rwcommunity private default",
                         "rocommunity6 public default", "rwcommunity6 private default"]:
            self.assertIn(expected, lines)
        self.assertFalse(any("1.3.6.1.2.1.1." in line for line in lines if line.startswith("override")))

    def test_snmpv3_only_printer_has_no_community(self):
        user = pp.V3User("Tvelmora", "authPriv", "MD5", "pass phrase 1", "DES", "pass phrase 2")
        lines = pp.snmpd_config(parse(""), [user], v3_only=True).splitlines()
        self.assertFalse(any("community" in line for line in lines))
        self.assertIn("rouser Tvelmora priv", lines)

    def test_snmpv3_users(self):
        cases = [
            (pp.V3User("Tvelmora", "authPriv", "MD5", "pass phrase 1", "DES", "pass phrase 2"),
             ['createUser Tvelmora MD5 "pass phrase 1" DES "pass phrase 2"', "rouser Tvelmora priv"]),
            (pp.V3User("w", "authNoPriv", "SHA", "12345678", writable=True),
             ['createUser w SHA "12345678"', "rwuser w auth"]),
            (pp.V3User("n", "noAuthNoPriv"), ["createUser n", "rouser n noauth"]),
        ]
        for user, expected in cases:
            with self.subTest(user.name):
                lines = pp.snmpd_config(parse(""), [user]).splitlines()
                self.assertEqual([line for line in lines if line.split(" ")[0] in
                                  ("createUser", "rouser", "rwuser")], expected)

    def test_snmpv3_users_that_snmpd_would_refuse_or_misread(self):
        cases = [
            ("short pass phrase", pp.V3User("u", "authNoPriv", "MD5", "1234567")),
            ("quote in pass phrase", pp.V3User("u", "authNoPriv", "MD5", 'abc"defgh')),
            ("missing privacy pass phrase", pp.V3User("u", "authPriv", "MD5", "12345678", "DES")),
            ("unknown protocol", pp.V3User("u", "authNoPriv", "MD4", "12345678")),
            ("unknown privacy protocol", pp.V3User("u", "authPriv", "SHA", "12345678", "3DES", "12345678")),
            ("name too long", pp.V3User("u" * 33, "noAuthNoPriv")),
            ("name with a space", pp.V3User("a b", "noAuthNoPriv")),
        ]
        for name, user in cases:
            with self.subTest(name):
                self.assertRaises(pp.ProfileError, pp.snmpd_config, parse(""), [user])


class ValuesFormTest(unittest.TestCase):
    def write(self, text: str) -> str:
        fd, path = tempfile.mkstemp(suffix=".values")
        with os.fdopen(fd, "w") as f:
            f.write(text)
        self.addCleanup(os.remove, path)
        return path

    def test_round_trip_of_every_shipped_profile(self):
        for path in (MAIN, OTHER):
            with self.subTest(os.path.basename(path)):
                prof = pp.load_profile(path)
                back = pp.read_values(self.write(pp.values_text(prof)))
                self.assertEqual([(o.oid, o.type, o.value, o.writable) for o in prof.served_objects()],
                                 [(o.oid, o.type, o.value, o.writable)
                                  for o in sorted(back.values(), key=lambda o: o.oid)])

    def test_lines_are_sorted_numerically_with_hexadecimal_texts(self):
        lines = [line for line in pp.values_text(parse(TRAYS)).splitlines()
                 if not line.startswith("#")]
        self.assertEqual(lines[2:5], ["1.3.6.1.2.1.43.8.2.1.2.1.1 integer ro 3",
                                      "1.3.6.1.2.1.43.8.2.1.2.1.2 integer ro 5",
                                      "1.3.6.1.2.1.43.8.2.1.2.1.10 integer ro 4"])
        self.assertIn("1.3.6.1.2.1.43.8.2.1.18.1.2 octet_str ro -", lines)
        self.assertIn("1.3.6.1.2.1.43.8.2.1.13.1.1 octet_str ro 547261792031", lines)

    def test_malformed_values_lines_are_refused(self):
        for line in ["1.3.6.1 integer ro", "1.3.6.1 integer xx 1", "1.3.6.1 hex_str ro 00",
                     "1.3.6.1 octet_str ro 0", "1.3.6.1 integer ro 1 2", "1.3.6.1  integer ro 1"]:
            with self.subTest(line):
                self.assertRaises(pp.ProfileError, pp.read_values, self.write(line + "\n"))


class ShippedProfilesTest(unittest.TestCase):
    """The shipped profiles keep the cases that the printer tests rely on."""

    @classmethod
    def setUpClass(cls):
        cls.main = pp.load_profile(MAIN)
        cls.other = pp.load_profile(OTHER)

    def value(self, oid: str):
        return self.main.objects[pp.parse_oid(oid)].value

    def test_models(self):
        main = pp.oid_text(self.main.sys_object_id)
        other = pp.oid_text(self.other.sys_object_id)
        self.assertTrue(main.startswith(SUPPORTED_PREFIX + "."))
        # The other model shares the prefix's text, not its sub-identifiers.
        self.assertTrue(other.startswith(SUPPORTED_PREFIX))
        self.assertFalse(other == SUPPORTED_PREFIX or other.startswith(SUPPORTED_PREFIX + "."))

    def test_every_table_is_dense(self):
        for prof in (self.main, self.other):
            for table in prof.tables:
                with self.subTest(prof=prof.model, table=table.name):
                    self.assertTrue(table.rows and prof.is_dense(table))

    def test_rom_version_row_has_the_scanned_form(self):
        rom = self.value("1.3.6.1.2.1.25.3.2.1.3.10").decode()
        self.assertRegex(rom, r"^Printer Controller v\d+\.\d+\.\d+ - Processor")
        other_rom = self.other.objects[pp.parse_oid("1.3.6.1.2.1.25.3.2.1.3.10")].value.decode()
        self.assertIsNone(re.match(r"Printer Controller v\d+\.\d+\.\d+ - Processor", other_rom))

    def test_devices_that_trigger_the_conditional_reads(self):
        self.assertEqual(self.value("1.3.6.1.2.1.25.3.2.1.5.105"), 2)   # mailbox running
        for index in (104, 124):
            self.assertIn(pp.parse_oid(f"1.3.6.1.2.1.25.3.2.1.1.{index}"), self.main.objects)
        self.assertRegex(self.value("1.3.6.1.4.1.253.8.53.13.2.1.8.124.6.1").decode(),
                         r"^Max Impression = \d+$")

    def test_one_private_tray_row_per_input_tray(self):
        trays = self.main.column(pp.parse_oid("1.3.6.1.2.1.43.8.2.1.2"))
        private = self.main.column(pp.parse_oid("1.3.6.1.4.1.297.2.9999.43.8.2.1.2"))
        self.assertEqual(len(trays), len(private))

    def test_cancel_objects_exist_for_the_unfinished_print_jobs_only(self):
        state_col = pp.parse_oid("1.3.6.1.4.1.253.8.59.6.1.1.9")
        cancel_col = pp.parse_oid("1.3.6.1.4.1.253.8.76.3.2.1.1")
        states = {o.oid[len(state_col):]: o.value for o in self.main.column(state_col)}
        self.assertTrue(17 in states.values() and any(v != 17 for v in states.values()))
        cancellable = {inst for inst, v in states.items() if inst[0] == 101 and v != 17}
        cancel = {o.oid[len(cancel_col):] for o in self.main.column(cancel_col)}
        self.assertEqual(cancel, cancellable)
        self.assertTrue(all(o.writable for o in self.main.column(cancel_col)))
        self.assertEqual([o for o in self.main.sorted_objects()
                          if o.writable and o.column != cancel_col], [])

    def test_display_texts_exist_for_the_private_character_set_with_gaps(self):
        # Private character set: the language row named by the current language.
        current = self.value("1.3.6.1.4.1.253.8.51.3.1.1.1.1")
        charset = self.value(f"1.3.6.1.4.1.253.8.51.4.1.1.7.1.{current}")
        found, missing = 0, 0
        for col in ("6.1.1.5", "6.1.1.6", "10.1.1.7"):
            column = pp.parse_oid("1.3.6.1.4.1.253.8.59." + col)
            for obj in self.main.column(column):
                key = f"1.3.6.1.4.1.253.8.51.5.1.1.4.{obj.oid[len(column)]}.{obj.value}.{charset}"
                if obj.value >= 0 and pp.parse_oid(key) in self.main.objects:
                    found += 1
                else:
                    missing += 1
        self.assertGreater(found, 0)
        self.assertGreater(missing, 0)


if __name__ == "__main__":
    unittest.main(verbosity=1)
