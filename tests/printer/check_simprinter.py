#!/usr/bin/env python3
"""Checks that snmpd serves each printer profile exactly, using Net-SNMP's
command-line tools over loopback only (SNMPv1, community "public" unless a
test says otherwise).  Exits 77 when snmpd or the tools are missing."""

from __future__ import annotations

import atexit
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
from typing import Dict, List, Optional, Sequence, Tuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
import printerprofile as pp  # noqa: E402
import simprinter  # noqa: E402

PROFILES = os.path.join(HERE, "profiles")
MAIN_PROFILE = os.path.join(PROFILES, "varnel2600.profile")
OTHER_PROFILE = os.path.join(PROFILES, "varnel3000.profile")
SUPPORTED_PREFIX = pp.parse_oid("1.3.6.1.4.1.119.1.40.297.93.1.38.19.3")

TOOLS = ("snmpget", "snmpgetnext", "snmpwalk", "snmpset")
# Every request waits at most 1 s per try, with one retry; every tool run is
# cut off after TOOL_TIMEOUT_S whatever it does.
SNMP_TIMING = ["-t", "1", "-r", "1"]
TOOL_TIMEOUT_S = 20
BATCH = 10
SET_VALUE = 1414

Served = Tuple[pp.Oid, str, pp.Value]   # (name, values-form type, value)

_tool_env: Dict[str, str] = {}


def tool_env() -> Dict[str, str]:
    """The tools read no configuration or MIB files of this machine."""
    if not _tool_env:
        d = tempfile.mkdtemp(prefix="simprinter-tools-")
        atexit.register(shutil.rmtree, d, True)
        os.makedirs(os.path.join(d, "conf"))
        _tool_env.update(os.environ)
        _tool_env.update({"MIBS": "", "MIBDIRS": "", "SNMPCONFPATH": os.path.join(d, "conf"),
                          "SNMP_PERSISTENT_DIR": os.path.join(d, "persist")})
    return _tool_env


def run_tool(tool: str, target: str, args: Sequence[str], community: str = "public",
             auth: Optional[Sequence[str]] = None) -> subprocess.CompletedProcess:
    security = list(auth) if auth is not None else ["-v1", "-c", community]
    cmd = [tool, *security, *SNMP_TIMING, "-On", "-Ox", "-Oe", target, *args]
    return subprocess.run(cmd, env=tool_env(), stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, errors="replace", timeout=TOOL_TIMEOUT_S, check=False)


def parse_output(text: str) -> List[Served]:
    """Varbinds printed with -On -Ox; long hexadecimal values span several lines."""
    items: List[List[str]] = []
    for line in text.splitlines():
        if line.startswith(".") and " = " in line:
            name, value = line.split(" = ", 1)
            items.append([name, value])
        elif items and line.strip():
            items[-1][1] += " " + line.strip()
    return [_parse_varbind(n, v) for n, v in items]


def _parse_varbind(name: str, text: str) -> Served:
    oid = pp.parse_oid(name)
    if text == '""':
        return oid, "octet_str", b""
    kind, _, rest = text.partition(": ")
    rest = rest.strip()
    if kind == "INTEGER":
        return oid, "integer", int(rest)
    if kind in ("Hex-STRING", "STRING"):
        return oid, "octet_str", bytes.fromhex(rest) if kind == "Hex-STRING" else rest.encode()
    if kind == "OID":
        return oid, "object_id", pp.parse_oid(rest)
    if kind == "Counter32":
        return oid, "counter", int(rest)
    if kind == "Gauge32":
        return oid, "gauge", int(rest)
    if kind == "Timeticks":
        return oid, "timeticks", int(rest[1:rest.index(")")])
    raise AssertionError(f"unexpected value {text!r} of {name}")


def served(obj: pp.SnmpObject) -> Served:
    return obj.oid, obj.type, obj.value


def free_port() -> int:
    """A UDP port free on both loopback addresses right now."""
    for _ in range(20):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s4:
            s4.bind(("127.0.0.1", 0))
            port = s4.getsockname()[1]
            try:
                with socket.socket(socket.AF_INET6, socket.SOCK_DGRAM) as s6:
                    s6.bind(("::1", port))
                    return port
            except OSError:
                continue
    raise RuntimeError("no free UDP port on loopback")


class AgentCase(unittest.TestCase):
    """Starts one agent for the class on loopback and stops it afterwards."""
    PROFILE = MAIN_PROFILE
    OMIT: Sequence[str] = ()
    SYS_OBJECT_ID: Optional[str] = None
    SYS_NAME: Optional[str] = None
    USERS: Sequence[pp.V3User] = ()

    @classmethod
    def setUpClass(cls):
        cls.profile = pp.variant(pp.load_profile(cls.PROFILE), omit=cls.OMIT,
                                 sys_object_id=cls.SYS_OBJECT_ID, sys_name=cls.SYS_NAME)
        cls.workdir = tempfile.mkdtemp(prefix="simprinter-")
        last_error = None
        for _ in range(5):  # another program may take the port between probe and start
            cls.port = free_port()
            try:
                cls.agent = simprinter.start_agent(
                    cls.profile, cls.workdir,
                    f"udp:127.0.0.1:{cls.port},udp6:[::1]:{cls.port}", cls.USERS)
                break
            except simprinter.AgentError as e:
                last_error = e
        else:
            raise last_error
        cls.target = f"udp:127.0.0.1:{cls.port}"
        cls.target6 = f"udp6:[::1]:{cls.port}"

    @classmethod
    def tearDownClass(cls):
        simprinter.stop_agent(cls.workdir)
        shutil.rmtree(cls.workdir, ignore_errors=True)

    def get(self, oids: Sequence[pp.Oid], target: Optional[str] = None, **kw) -> List[Served]:
        out: List[Served] = []
        for i in range(0, len(oids), BATCH):
            batch = oids[i:i + BATCH]
            done = run_tool("snmpget", target or self.target, [pp.oid_text(o) for o in batch], **kw)
            self.assertEqual(done.returncode, 0, f"GET {pp.oid_text(batch[0])}...: {done.stderr}")
            out += parse_output(done.stdout)
        return out

    def get_next(self, oids: Sequence[pp.Oid]) -> List[Served]:
        done = run_tool("snmpgetnext", self.target, [pp.oid_text(o) for o in oids])
        self.assertEqual(done.returncode, 0, f"GET-NEXT {pp.oid_text(oids[0])}...: {done.stderr}")
        return parse_output(done.stdout)

    def walk(self, root: pp.Oid) -> List[Served]:
        done = run_tool("snmpwalk", self.target, [pp.oid_text(root)])
        self.assertEqual(done.returncode, 0, f"walk {pp.oid_text(root)}: {done.stderr}")
        return parse_output(done.stdout)

    def set_int(self, oid: pp.Oid, value: int, community: str,
                target: Optional[str] = None) -> subprocess.CompletedProcess:
        return run_tool("snmpset", target or self.target, [pp.oid_text(oid), "i", str(value)],
                        community=community)


class ServedProfile:
    """What every profile must satisfy once served (mixed into AgentCase classes)."""

    def test_every_object_is_served_with_its_type_and_value(self):
        expected = [served(o) for o in self.profile.served_objects()]
        self.assertEqual(self.get([e[0] for e in expected]), expected)

    def test_each_column_walks_exactly_its_rows_then_leaves(self):
        for table, column in self.profile.table_columns():
            with self.subTest(table=table.name, column=pp.oid_text(column)):
                rows = [served(o) for o in self.profile.column(column)]
                self.assertEqual(self.walk(column), rows)
                if not rows:
                    continue
                nxt = self.get_next([rows[-1][0]])[0][0]
                self.assertFalse(pp.oid_has_prefix(nxt, column), "the walk does not leave")
                later = [o for o in self.profile.sorted_objects()
                         if o.table == table.name and o.oid > rows[-1][0]]
                if later:
                    # Dense: the next column begins right after this one.
                    self.assertEqual(nxt, later[0].oid)
                else:
                    self.assertFalse(pp.oid_has_prefix(nxt, table.entry),
                                     "the last column is followed by an object outside the table")

    def test_lockstep_walk_of_all_columns_returns_whole_rows(self):
        # The printer's readers walk several columns at once, one row a step,
        # until the first column is left.
        for table in self.profile.tables:
            if not table.rows or not self.profile.is_dense(table):
                continue
            with self.subTest(table=table.name):
                columns = [table.column_oid(c) for c in table.columns]
                names = columns
                for instance, values in table.rows:
                    reply = self.get_next(names)
                    expected = [(col + instance, pp.PROFILE_TYPES[c.type], v)
                                for col, c, v in zip(columns, table.columns, values)]
                    self.assertEqual(reply, expected)
                    names = [r[0] for r in reply]
                last = self.get_next(names)
                self.assertFalse(pp.oid_has_prefix(last[0][0], columns[0]))

    def test_system_group_names_the_printer(self):
        (oid, kind, value), (_, _, name) = self.get([pp.SYS_OBJECT_ID, pp.SYS_NAME])
        self.assertEqual((kind, value), ("object_id", self.profile.sys_object_id))
        self.assertEqual(name, self.profile.sys_name.encode())

    def test_ipv6_loopback_serves_the_same_printer(self):
        some = [o for o in self.profile.served_objects()][:BATCH]
        self.assertEqual(self.get([o.oid for o in some], target=self.target6),
                         [served(o) for o in some])

    def test_wrong_community_gets_no_answer(self):
        done = run_tool("snmpget", self.target, [pp.oid_text(pp.SYS_NAME)], community="secret")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("Timeout", done.stderr)


class MainPrinterTest(ServedProfile, AgentCase):
    PROFILE = MAIN_PROFILE

    def test_model_is_under_the_supported_prefix(self):
        oid = self.profile.sys_object_id
        self.assertEqual(oid[:len(SUPPORTED_PREFIX)], SUPPORTED_PREFIX)


class OtherModelTest(ServedProfile, AgentCase):
    PROFILE = OTHER_PROFILE

    def test_model_is_outside_the_supported_prefix(self):
        oid = self.profile.sys_object_id
        self.assertNotEqual(oid[:len(SUPPORTED_PREFIX)], SUPPORTED_PREFIX)


class WritableObjectsTest(AgentCase):
    """SETs change the agent, so these run on an agent of their own."""

    def writable(self) -> List[pp.SnmpObject]:
        objs = [o for o in self.profile.sorted_objects() if o.writable]
        self.assertTrue(objs, "the profile has writable objects")
        return objs

    def value_of(self, oid: pp.Oid, target: Optional[str] = None) -> pp.Value:
        return self.get([oid], target=target)[0][2]

    def test_set_is_refused_with_public_and_accepted_with_private(self):
        for obj in self.writable():
            with self.subTest(oid=pp.oid_text(obj.oid)):
                refused = self.set_int(obj.oid, SET_VALUE, "public")
                self.assertNotEqual(refused.returncode, 0)
                self.assertIn("noSuchName", refused.stderr)
                self.assertEqual(self.value_of(obj.oid), obj.value)
                accepted = self.set_int(obj.oid, SET_VALUE, "private")
                self.assertEqual(accepted.returncode, 0, accepted.stderr)
                self.assertEqual(self.value_of(obj.oid), SET_VALUE)

    def test_set_of_read_only_or_missing_objects_is_refused_with_private(self):
        read_only = next(o for o in self.profile.sorted_objects()
                         if not o.writable and o.type == "integer")
        # The cancel object of a completed job does not exist.
        missing = pp.parse_oid("1.3.6.1.4.1.253.8.76.3.2.1.1.101.str(P0998)")
        self.assertFalse(missing in self.profile.objects)
        for oid in (read_only.oid, missing):
            with self.subTest(oid=pp.oid_text(oid)):
                refused = self.set_int(oid, SET_VALUE, "private")
                self.assertNotEqual(refused.returncode, 0)
                self.assertIn("noSuchName", refused.stderr)
        self.assertEqual(self.value_of(read_only.oid), read_only.value)

    def test_set_over_ipv6_with_private(self):
        last = self.writable()[-1]
        done = self.set_int(last.oid, SET_VALUE + 1, "private", target=self.target6)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.value_of(last.oid, target=self.target6), SET_VALUE + 1)


PRIVATE_TRAY_COLUMN = "1.3.6.1.4.1.297.2.9999.43.8.2.1.2"


class VariantTest(ServedProfile, AgentCase):
    """Another identity, no private tray column and one input tray fewer."""
    SYS_OBJECT_ID = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3.5"
    SYS_NAME = "VARNEL2600-FILTERED"
    OMIT = (PRIVATE_TRAY_COLUMN, "1.3.6.1.2.1.43.8.2.1.*.1.6")

    def test_identity_is_replaced(self):
        self.assertEqual([v for _, _, v in self.get([pp.SYS_OBJECT_ID, pp.SYS_NAME])],
                         [pp.parse_oid(self.SYS_OBJECT_ID), self.SYS_NAME.encode()])

    def test_omitted_column_walks_empty_into_the_next_column(self):
        column = pp.parse_oid(PRIVATE_TRAY_COLUMN)
        self.assertEqual(self.walk(column), [])
        self.assertEqual(self.get_next([column])[0][0], column[:-1] + (3, 1, 1))

    def test_omitted_tray_is_gone_from_every_column(self):
        trays = self.walk(pp.parse_oid("1.3.6.1.2.1.43.8.2.1.13"))
        self.assertEqual([v for _, _, v in trays],
                         [b"Tray 1", b"Tray 2", b"Tray 3 (HCF)", b"Tray 4", b"Envelope Feeder"])

    def test_values_file_of_the_agent_holds_the_variant(self):
        values = pp.read_values(self.agent.values_path)
        self.assertEqual(values[pp.SYS_NAME].value, self.SYS_NAME.encode())
        self.assertFalse(any(pp.oid_has_prefix(k, pp.parse_oid(PRIVATE_TRAY_COLUMN))
                             for k in values))
        self.assertEqual([served(o) for o in sorted(values.values(), key=lambda o: o.oid)],
                         [served(o) for o in self.profile.served_objects()])


V3_AUTH = "Tvelmora-auth-pass"
V3_PRIV = "Tvelmora-priv-pass"


class SnmpV3UserTest(AgentCase):
    USERS = (pp.V3User("Tvelmora", "authPriv", "MD5", V3_AUTH, "DES", V3_PRIV),
             pp.V3User("Writer", "authNoPriv", "SHA", V3_AUTH, writable=True))

    def v3(self, user: str, level: str, auth: str, auth_pass: str, priv: str = "",
           priv_pass: str = "") -> List[str]:
        args = ["-v3", "-u", user, "-l", level, "-a", auth, "-A", auth_pass]
        return args + (["-x", priv, "-X", priv_pass] if priv else [])

    def test_users_are_served_at_their_level(self):
        cases = [
            ("read-only user", self.v3("Tvelmora", "authPriv", "MD5", V3_AUTH, "DES", V3_PRIV), True),
            ("wrong privacy pass phrase",
             self.v3("Tvelmora", "authPriv", "MD5", V3_AUTH, "DES", "not-the-phrase"), False),
            ("wrong authentication protocol",
             self.v3("Tvelmora", "authPriv", "SHA", V3_AUTH, "DES", V3_PRIV), False),
            ("read-write user", self.v3("Writer", "authNoPriv", "SHA", V3_AUTH), True),
        ]
        for name, auth, works in cases:
            with self.subTest(name):
                done = run_tool("snmpget", self.target, [pp.oid_text(pp.SYS_NAME)], auth=auth)
                self.assertEqual(done.returncode == 0, works, done.stderr)
                if works:
                    self.assertEqual(parse_output(done.stdout)[0][2], self.profile.sys_name.encode())

    def test_only_the_read_write_user_may_set(self):
        oid = next(o for o in self.profile.sorted_objects() if o.writable).oid
        ro = self.v3("Tvelmora", "authPriv", "MD5", V3_AUTH, "DES", V3_PRIV)
        rw = self.v3("Writer", "authNoPriv", "SHA", V3_AUTH)
        refused = run_tool("snmpset", self.target, [pp.oid_text(oid), "i", "7"], auth=ro)
        self.assertNotEqual(refused.returncode, 0)
        accepted = run_tool("snmpset", self.target, [pp.oid_text(oid), "i", "7"], auth=rw)
        self.assertEqual(accepted.returncode, 0, accepted.stderr)


class CommandLineTest(unittest.TestCase):
    """start and stop as other scripts call them (for instance under ip netns exec)."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="simprinter-cli-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.addCleanup(simprinter.stop_agent, self.dir)

    def cli(self, *args: str) -> subprocess.CompletedProcess:
        return subprocess.run([sys.executable, os.path.join(HERE, "simprinter.py"), *args],
                              capture_output=True, text=True, timeout=60, check=False)

    def test_start_serves_until_stop(self):
        port = free_port()
        started = self.cli("start", MAIN_PROFILE, "--dir", self.dir,
                           "--listen", f"udp:127.0.0.1:{port}")
        self.assertEqual(started.returncode, 0, started.stderr)
        with open(os.path.join(self.dir, "snmpd.pid")) as f:
            pid = int(f.read())
        done = run_tool("snmpget", f"udp:127.0.0.1:{port}", [pp.oid_text(pp.SYS_NAME)])
        self.assertEqual(done.returncode, 0, done.stderr)
        again = self.cli("start", MAIN_PROFILE, "--dir", self.dir,
                         "--listen", f"udp:127.0.0.1:{port}")
        self.assertNotEqual(again.returncode, 0, "a second agent on the same directory")
        self.assertEqual(self.cli("stop", "--dir", self.dir).returncode, 0)
        self.assertFalse(simprinter._is_our_agent(pid, os.path.join(self.dir, "snmpd.conf")))
        self.assertIn("no agent running", self.cli("stop", "--dir", self.dir).stdout)

    def test_start_on_a_busy_port_fails_and_leaves_nothing_running(self):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as busy:
            busy.bind(("127.0.0.1", 0))
            port = busy.getsockname()[1]
            started = self.cli("start", MAIN_PROFILE, "--dir", self.dir,
                               "--listen", f"udp:127.0.0.1:{port}")
        self.assertNotEqual(started.returncode, 0)
        self.assertIn("did not start", started.stderr)
        self.assertFalse(simprinter.stop_agent(self.dir))

    @unittest.skipUnless(hasattr(os, "geteuid") and os.geteuid() == 0 and shutil.which("ip"),
                         "needs root and iproute2 for a network namespace")
    def test_start_inside_a_network_namespace_listens_on_port_161_there(self):
        ns = f"simprinter-{os.getpid()}"
        made = subprocess.run(["ip", "netns", "add", ns], capture_output=True, text=True,
                              timeout=30, check=False)
        if made.returncode != 0:
            self.skipTest(f"cannot make a network namespace: {made.stderr.strip()}")
        self.addCleanup(subprocess.run, ["ip", "netns", "del", ns], timeout=30, check=False)
        self.addCleanup(simprinter.stop_agent, self.dir)  # before the namespace goes
        inside = ["ip", "netns", "exec", ns]
        subprocess.run(inside + ["ip", "link", "set", "lo", "up"], timeout=30, check=True)
        started = subprocess.run(
            inside + [sys.executable, os.path.join(HERE, "simprinter.py"), "start", MAIN_PROFILE,
                      "--dir", self.dir], capture_output=True, text=True, timeout=60, check=False)
        self.assertEqual(started.returncode, 0, started.stderr)
        for target in ("udp:127.0.0.1:161", "udp6:[::1]:161"):
            with self.subTest(target):
                cmd = inside + ["snmpget", "-v1", "-c", "public", *SNMP_TIMING, "-On", "-Ox",
                                target, pp.oid_text(pp.SYS_OBJECT_ID)]
                done = subprocess.run(cmd, env=tool_env(), capture_output=True, text=True,
                                      timeout=TOOL_TIMEOUT_S, check=False)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(parse_output(done.stdout)[0][2],
                                 pp.load_profile(MAIN_PROFILE).sys_object_id)
        # stop needs no namespace: it ends the agent by its process id.
        self.assertEqual(self.cli("stop", "--dir", self.dir).returncode, 0)
        self.assertFalse(simprinter.stop_agent(self.dir))

    def test_bad_arguments_are_refused_before_anything_starts(self):
        cases = [
            ("short pass phrase", ["--v3-user", "u", "authPriv", "MD5", "short", "DES", "longenough"]),
            ("unknown level", ["--v3-user", "u", "priv", "MD5", "longenough", "DES", "longenough"]),
            ("bad sysObjectID", ["--sys-object-id", "1.3.x"]),
            ("bad omit pattern", ["--omit", "1.3.6.**"]),
        ]
        for name, extra in cases:
            with self.subTest(name):
                done = self.cli("start", MAIN_PROFILE, "--dir", self.dir,
                                "--listen", "udp:127.0.0.1:1", *extra)
                self.assertEqual(done.returncode, 1)
                self.assertTrue(done.stderr.startswith("simprinter: "), done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "snmpd.pid")))


def main() -> int:
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if simprinter.snmpd_path() is None:
        missing.insert(0, "snmpd")
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (Debian packages snmpd, snmp)")
        return 77
    result = unittest.main(exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
