#!/usr/bin/env python3
"""Export tables of the Windows DLLs: the lists kept in this folder, the
module-definition files made from them, and the check of a built DLL.

  export-table.py def LIST                      print the .def for LIST
  export-table.py check-def DEF LIST            compare a .def with LIST
  export-table.py check [--objdump TOOL] [--allow-missing] DLL LIST
                                                compare a DLL's export table
                                                (read with objdump -p) with LIST

A list has one export a line, "ORDINAL NAME [DATA]", and one line
"LIBRARY FILE.dll"; '#' starts a comment.  The checks print one line per
difference and exit 1 when there is any; 0 means the tables are equal.
--allow-missing accepts names of the list that the DLL does not export yet,
but still refuses every export that is not in the list or has another ordinal.
Usage and input errors exit 2.
"""

import argparse
import os
import re
import subprocess
import sys


class InputError(Exception):
    pass


class ExportTable:
    def __init__(self, library, entries):
        self.library = library      # file name, e.g. "zeltrak5.dll", or None
        self.entries = entries      # name -> (ordinal, is_data)

    def by_ordinal(self):
        return {ordinal: name for name, (ordinal, _) in self.entries.items()}


def _add_entry(entries, ordinals, name, ordinal, is_data, where):
    if ordinal < 1 or ordinal > 65535:
        raise InputError(f"{where}: ordinal {ordinal} outside 1 to 65535")
    if name in entries:
        raise InputError(f"{where}: {name} listed twice")
    if ordinal in ordinals:
        raise InputError(f"{where}: ordinal {ordinal} given to {ordinals[ordinal]} and {name}")
    entries[name] = (ordinal, is_data)
    ordinals[ordinal] = name


def read_list(path):
    library, entries, ordinals = None, {}, {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "LIBRARY":
                if len(words) != 2 or library is not None:
                    raise InputError(f"{where}: expected one line 'LIBRARY FILE.dll'")
                library = words[1]
                continue
            if len(words) not in (2, 3) or not words[0].isdigit() or \
                    (len(words) == 3 and words[2] != "DATA"):
                raise InputError(f"{where}: expected 'ORDINAL NAME [DATA]', got {raw.strip()!r}")
            _add_entry(entries, ordinals, words[1], int(words[0]), len(words) == 3, where)
    if library is None:
        raise InputError(f"{path}: no LIBRARY line")
    return ExportTable(library, entries)


def make_def(table, list_path):
    lines = [f"; Made from {os.path.basename(list_path)} by export-table.py; edit the list, not this file.",
             f"LIBRARY {table.library}",
             "EXPORTS"]
    for name, (ordinal, is_data) in sorted(table.entries.items(), key=lambda e: e[1][0]):
        lines.append(f"  {name} @{ordinal}" + (" DATA" if is_data else ""))
    return "\n".join(lines) + "\n"


_DEF_ENTRY = re.compile(r"^(\S+)\s+@(\d+)((?:\s+(?:DATA|NONAME|PRIVATE))*)$")


def read_def(path):
    library, entries, ordinals, in_exports = None, {}, {}, False
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            line = raw.split(";", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "LIBRARY":
                library = words[1].strip('"') if len(words) > 1 else None
                in_exports = False
                continue
            if words[0] == "EXPORTS":
                in_exports = True
                continue
            match = _DEF_ENTRY.match(line) if in_exports else None
            if not match:
                raise InputError(f"{where}: expected 'NAME @ORDINAL [DATA]' under EXPORTS, got {raw.strip()!r}")
            flags = match.group(3).split()
            if "NONAME" in flags or "PRIVATE" in flags:
                raise InputError(f"{where}: NONAME and PRIVATE exports are not used here")
            if "=" in match.group(1):
                raise InputError(f"{where}: renamed exports are not used here")
            _add_entry(entries, ordinals, match.group(1), int(match.group(2)), "DATA" in flags, where)
    if library and not library.lower().endswith(".dll"):
        library += ".dll"
    return ExportTable(library, entries)


def read_dll(objdump, path):
    """Reads the export directory that objdump -p prints.  Returns the table
    and the ordinals that have an address but no name."""
    try:
        out = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                             text=True, timeout=120).stdout
    except (OSError, subprocess.SubprocessError) as e:
        raise InputError(f"{objdump} -p {path} failed: {e}")
    if "The Export Tables" not in out:
        # A DLL without an export directory exports nothing.
        return ExportTable(None, {}), set()
    section = out.split("The Export Tables", 1)[1]
    name = re.search(r"^Name\s+[0-9a-fA-F]+\s+(\S+)\s*$", section, re.M)
    base = re.search(r"^Ordinal Base\s+(\d+)", section, re.M)
    if not base:
        raise InputError(f"{path}: no ordinal base in the export directory")
    base = int(base.group(1))
    address_part, _, name_part = section.partition("[Ordinal/Name Pointer] Table")
    # Export Address Table rows: "[   0] +base[   1] 1370 Export RVA"; unused
    # slots of a table with gaps are not listed.
    addressed = {int(m.group(1)) for m in
                 re.finditer(r"^\s*\[\s*\d+\]\s+\+base\[\s*(\d+)\]\s+[0-9a-fA-F]+\s+(?:Export|Forwarder) RVA",
                             address_part, re.M)}
    # Name table rows: "[   4] ProbeAdd", the index into the address table.
    entries, ordinals = {}, {}
    for line in name_part.splitlines()[1:]:
        m = re.match(r"^\s*\[\s*(\d+)\]\s+(\S+)\s*$", line)
        if not m:
            break
        _add_entry(entries, ordinals, m.group(2), int(m.group(1)) + base, False, path)
    return ExportTable(name.group(1) if name else None, entries), addressed - set(ordinals)


def compare(actual, expected, allow_missing, unnamed=(), compare_data=False):
    problems = []
    if actual.library is not None and actual.library.lower() != expected.library.lower():
        problems.append(f"library name: {actual.library}, expected {expected.library}")
    for name, (ordinal, is_data) in sorted(expected.entries.items(), key=lambda e: e[1][0]):
        if name not in actual.entries:
            if not allow_missing:
                problems.append(f"missing: {name} (ordinal {ordinal})")
            continue
        got_ordinal, got_data = actual.entries[name]
        if got_ordinal != ordinal:
            problems.append(f"ordinal: {name} is exported at {got_ordinal}, expected {ordinal}")
        if compare_data and got_data != is_data:
            problems.append(f"kind: {name} is {'DATA' if got_data else 'code'}, expected "
                            f"{'DATA' if is_data else 'code'}")
    for name, (ordinal, _) in sorted(actual.entries.items(), key=lambda e: e[1][0]):
        if name not in expected.entries:
            problems.append(f"extra: {name} (ordinal {ordinal})")
    for ordinal in sorted(unnamed):
        problems.append(f"extra: ordinal {ordinal} exported without a name")
    return problems


def report(problems, what):
    for p in problems:
        print(p)
    if problems:
        print(f"FAILED: {what}: {len(problems)} difference(s)")
        return 1
    print(f"ok: {what}")
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p_def = sub.add_parser("def")
    p_def.add_argument("list")
    p_def.add_argument("-o", "--output")
    p_cdef = sub.add_parser("check-def")
    p_cdef.add_argument("def_file")
    p_cdef.add_argument("list")
    p_check = sub.add_parser("check")
    p_check.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    p_check.add_argument("--allow-missing", action="store_true")
    p_check.add_argument("dll")
    p_check.add_argument("list")
    args = parser.parse_args(argv)
    try:
        if args.command == "def":
            text = make_def(read_list(args.list), args.list)
            if args.output:
                with open(args.output, "w", encoding="utf-8") as f:
                    f.write(text)
            else:
                sys.stdout.write(text)
            return 0
        if args.command == "check-def":
            problems = compare(read_def(args.def_file), read_list(args.list), False,
                               compare_data=True)
            return report(problems, f"{args.def_file} against {args.list}")
        table, unnamed = read_dll(args.objdump, args.dll)
        problems = compare(table, read_list(args.list), args.allow_missing, unnamed)
        return report(problems, f"exports of {args.dll} against {args.list}")
    except (InputError, OSError) as e:
        print(f"error: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
