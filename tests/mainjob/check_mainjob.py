#!/usr/bin/env python3
"""The main job end to end: tools/lib/mainjob.sh with a build's tool and
library, its report checked against the printer profile.

    check_mainjob.py --bin BIN_DIR [--profile PROFILE]

Exits 77 (skipped) when the script cannot build its network (not root).
"""

from __future__ import annotations

import argparse
import os
import re
import subprocess
import sys
from typing import List, Sequence

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "printer"))
import printerprofile as pp  # noqa: E402

SCRIPT_LIMIT_S = 360
SKIPPED = 77

INPUT = (1, 3, 6, 1, 2, 1, 43, 8, 2, 1)
OUTPUT = (1, 3, 6, 1, 2, 1, 43, 9, 2, 1)
SUPPLIES = (1, 3, 6, 1, 2, 1, 43, 11, 1, 1)
ALERTS = (1, 3, 6, 1, 2, 1, 43, 18, 1, 1)
JOBS = (1, 3, 6, 1, 4, 1, 253, 8, 59, 6, 1, 1)
PRINTER_IPV4 = "192.0.2.11"
PRINTER_V3_IPV4 = "192.0.2.12"
PRINTER_V3_NAME = "VARNEL2600-SNMPV3"


def quote(value: bytes, field_size: int) -> str:
    """A text as the tool shows it: cut to its field, escaped."""
    out = []
    for b in value[:field_size - 1]:
        c = chr(b)
        if c in '"\\':
            out.append("\\" + c)
        elif 0x20 <= b < 0x7F:
            out.append(c)
        else:
            out.append("\\x%02X" % b)
    return '"' + "".join(out) + '"'


def column(profile: pp.Profile, entry, number: int) -> List[pp.SnmpObject]:
    return profile.column(entry + (number,))


def percent(level: int, maximum: int, unit: int) -> int:
    # Rounded, never above 100 % for a full tray.
    if unit != 8 or level < 0 or maximum < 1:
        return -1
    return (level * 100 + maximum // 2) // maximum


class Checker:
    def __init__(self) -> None:
        self.failures: List[str] = []

    def expect(self, ok: bool, what: str) -> None:
        if not ok:
            self.failures.append(what)

    def expect_in(self, part: str, text: str, where: str) -> None:
        self.expect(part in text, f"{where}: missing {part!r}")


def runs_of(output: str, tool: str = "tiqtool") -> dict:
    """The output of each run of a tool, by its arguments."""
    runs = {}
    for m in re.finditer(r"^=== %s (.*?)\n(.*?)^=== %s exit status (\d+)$" % (tool, tool), output, re.M | re.S):
        runs[m.group(1)] = (int(m.group(3)), m.group(2))
    return runs


def check_host_report(c: Checker, profile: pp.Profile, name: str, text: str, address: str, sys_name: str,
                      version: int) -> None:
    """One run of the driver host: the printer selected through zelvek3 and
    read with the SNMP version it answered."""
    c.expect("not read" not in text, f"{name}: a value was not read:\n{text}")
    c.expect_in("  answered kVekSuccess (0)\n", text, name)
    c.expect_in("  _JOMVEK_SNMPVersion              %d\n" % version, text, name)
    c.expect_in('  _JOMVEK_NetworkAddress           "%s"\n' % address, text, name)
    shown = quote(sys_name.encode(), 256)
    c.expect_in("  _JOMVEK_HostName                 %s\n" % shown, text, name)
    c.expect_in("  SysName                          %s\n" % shown, text, name)
    names = column(profile, INPUT, 13)
    c.expect_in(f"  NumberOfInputTray                {len(names)}\n", text, name)
    c.expect_in(f"\nInput trays: {len(names)}\n", text, name)
    for i, tray in enumerate(names):
        c.expect_in(f"  [{i}] {quote(tray.value, 64)}  ", text, name)
    c.expect(text.count("      _JOMVEK_MediaColor ") == len(names), f"{name}: a media colour per tray")
    c.expect_in("JOMVEK_CloseDevice answered kVekSuccess (0)\n", text, name)


def check_printer_report(c: Checker, profile: pp.Profile, name: str, text: str) -> None:
    c.expect("not read" not in text, f"{name}: a step failed:\n{text}")
    c.expect_in("set-up: ok; model 1.3.6.1.4.1.119.1.40.297.93.1.38.19.3: yes\n", text, name)
    c.expect_in('  SysName                          %s\n' % quote(profile.sys_name.encode(), 256), text, name)

    names = column(profile, INPUT, 13)
    c.expect_in(f"  NumberOfInputTray                {len(names)}\n", text, name)
    c.expect_in(f"\nInput trays: {len(names)}\n", text, name)
    units = column(profile, INPUT, 8)
    maxima = column(profile, INPUT, 9)
    levels = column(profile, INPUT, 10)
    for i, tray in enumerate(names):
        c.expect_in(f"  [{i}] {quote(tray.value, 64)}  ", text, name)
        expected = percent(levels[i].value, maxima[i].value, units[i].value)
        c.expect_in(f"  input tray [{i}]\n", text, name)
        block = text.split(f"  input tray [{i}]\n", 1)[-1]
        c.expect_in(f"    InputTrayCurrentLevelInPercent   {expected}\n", block, f"{name} input tray {i}")

    outputs = column(profile, OUTPUT, 7)
    c.expect_in(f"\nOutput trays: {len(outputs)}\n", text, name)
    for i, tray in enumerate(outputs):
        c.expect_in(f"  [{i}] {quote(tray.value, 64)}  ", text, name)

    types = column(profile, SUPPLIES, 5)
    descriptions = column(profile, SUPPLIES, 6)
    toner = [d for t, d in zip(types, descriptions) if t.value == 3]
    c.expect_in(f"\nToner: {len(toner)}\n", text, name)
    for i, d in enumerate(toner):
        c.expect_in(f"  [{i}] {quote(d.value, 256)}  level ", text, name)

    alerts = column(profile, ALERTS, 8)
    c.expect_in(f"\nAlerts: {len(alerts)}\n", text, name)
    for i, a in enumerate(alerts):
        c.expect_in(f"  [{i}] {quote(a.value, 256)}\n", text, name)

    jobs = column(profile, JOBS, 3)
    c.expect_in(f"\nJobs: {len(jobs)}\n", text, name)
    for i, j in enumerate(jobs):
        c.expect(re.search(r"^  \[%d\] job id \S.*  %s$" % (i, re.escape(quote(j.value, 256))), text, re.M)
                 is not None, f"{name}: job {i} {j.value!r} not shown")


def main(argv: Sequence[str]) -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--profile", default=os.path.join(ROOT, "tests", "printer", "profiles",
                                                         "varnel2600.profile"))
    args = parser.parse_args(argv)
    profile = pp.load_profile(args.profile)

    try:
        done = subprocess.run(["bash", os.path.join(ROOT, "tools", "lib", "mainjob.sh"), args.bin, args.profile],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=SCRIPT_LIMIT_S, check=False)
    except subprocess.TimeoutExpired:
        print(f"mainjob.sh did not end within {SCRIPT_LIMIT_S} s")
        return 1
    output = done.stdout.decode("latin-1")
    print(output)
    if done.returncode == SKIPPED:
        return SKIPPED

    c = Checker()
    c.expect(done.returncode == 0, f"mainjob.sh exit status {done.returncode}")
    runs = runs_of(output)
    # The tool runs twice over SNMPv1 and twice over SNMPv3 (the library's
    # default SNMPv3 user, which the printer serves).
    versions = (("", "SNMPv1"), ("--snmp-version 3 ", "SNMPv3"))
    expected = {f"{flags}{run}" for flags, _ in versions for run in ("--find", f"--address {PRINTER_IPV4}")}
    c.expect(set(runs) == expected, f"runs of the tool: {sorted(runs)}")

    for flags, version in versions:
        find = f"{flags}--find"
        status, text = runs.get(find, (None, ""))
        c.expect(status == 0, f"{find}: exit status {status}")
        # The one printer answers the IPv4 broadcast and the IPv6 all-nodes
        # request; each answer is probed and shows the printer's sysName.
        c.expect_in("IPv4 255.255.255.255: 1 answered\n", text, find)
        c.expect_in("IPv6 ff02::1: 1 answered\n", text, find)
        c.expect_in("\nPrinters found: 2\n", text, find)
        c.expect_in(f"  [1] {PRINTER_IPV4} (IPv4)\n", text, find)
        c.expect_in(f"      model        {quote(profile.model.encode(), 64)}\n", text, find)
        c.expect(text.count(f"      sysName      {quote(profile.sys_name.encode(), 256)}\n") == 2,
                 f"{find}: the sysName of both answers")
        c.expect_in(f"\n== Printer {PRINTER_IPV4} (IPv4, {version})\n", text, find)
        check_printer_report(c, profile, find, text)

        address = f"{flags}--address {PRINTER_IPV4}"
        status, text = runs.get(address, (None, ""))
        c.expect(status == 0, f"{address}: exit status {status}")
        c.expect("== Search" not in text, f"{address}: no search")
        c.expect_in(f"\n== Printer {PRINTER_IPV4} (IPv4, {version})\n", text, address)
        check_printer_report(c, profile, address, text)

    # The driver host through zelvek3: by port, by try address, and the
    # printer that answers only SNMPv3 (set up with the default credentials).
    hosts = runs_of(output, "jomvektool")
    expected_hosts = {
        f"--mode 1 --port IP_{PRINTER_IPV4}": (PRINTER_IPV4, profile.sys_name, 1),
        f"--mode 3 --try-address {PRINTER_IPV4}": (PRINTER_IPV4, profile.sys_name, 1),
        f"--mode 1 --port IP_{PRINTER_V3_IPV4}": (PRINTER_V3_IPV4, PRINTER_V3_NAME, 2),
    }
    c.expect(set(hosts) == set(expected_hosts), f"runs of the driver host: {sorted(hosts)}")
    for run, (address, sys_name, version) in expected_hosts.items():
        status, text = hosts.get(run, (None, ""))
        c.expect(status == 0, f"jomvektool {run}: exit status {status}")
        check_host_report(c, profile, f"jomvektool {run}", text, address, sys_name, version)

    for failure in c.failures:
        print("FAILED: " + failure)
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
