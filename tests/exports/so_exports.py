#!/usr/bin/env python3
"""Exports of a Linux shared object against a DLL's export list: the names of
its defined dynamic symbols must be exactly the list's names.  DllMain is
allowed besides them: the kernel32 stand-in's loader calls it by name.

  so_exports.py SO LIST

Prints one line per difference; exit 1 when there is any, 2 on usage or
input errors.
"""

import re
import subprocess
import sys

ALLOWED = {"DllMain"}


def list_names(path):
    names = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line or line.startswith("LIBRARY"):
                continue
            fields = line.split()
            if len(fields) < 2 or not fields[0].isdigit():
                raise ValueError("not an export line: " + line)
            names.add(fields[1])
    return names


def so_names(path):
    output = subprocess.run(["nm", "-D", "--defined-only", path], check=True, capture_output=True,
                            text=True).stdout
    names = set()
    for line in output.splitlines():
        m = re.match(r"^\S*\s+([A-Za-z])\s+(\S+)$", line)
        if m and m.group(1) in "TtWDBRV":
            names.add(m.group(2).split("@")[0])
    return names


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        wanted = list_names(argv[2])
        have = so_names(argv[1])
    except (OSError, ValueError, subprocess.CalledProcessError) as e:
        print(e, file=sys.stderr)
        return 2
    problems = sorted("missing: " + n for n in wanted - have)
    problems += sorted("not in the list: " + n for n in have - wanted - ALLOWED)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
