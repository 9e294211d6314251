"""Printer profiles: every object and value of one simulated printer.

A profile is a text file of directives, one a line; '#' starts a comment and
tokens are split as a POSIX shell splits words, so a text with spaces is
written in double quotes:

    model       Varnel 2600                      (free text, rest of the line)
    sysObjectID 1.3.6.1.4.1.119.1.40.297.93.1.38.19.3.1
    sysName     VARNEL2600-3F                    (rest of the line, printable ASCII)
    scalar [-rw] OID TYPE VALUE
    table NAME ENTRY_OID
      columns N:TYPE[:rw] ...
      row INSTANCE VALUE ...                     (one value per column, in order)
    end

TYPE is one of integer, octet_str (printable ASCII), hex_str (an octet string
given as hexadecimal digits, "" when empty), object_id, counter, gauge,
timeticks.  An OID or instance may hold str(TEXT), which stands for the length
of TEXT followed by one sub-identifier per character (the index form of an
OCTET STRING), so 101.str(ABC) is 101.3.65.66.67.

Every row of a table has every column, so the table is dense and a walk of
one column leaves it into the next column.

The flat values form (values_text / read_values) is the one a C++ test reads:
one object a line, "OID TYPE ACCESS VALUE", sorted by OID, where TYPE is
integer, octet_str, object_id, counter, gauge or timeticks, ACCESS is ro or
rw, and the VALUE of an octet_str is its octets in hexadecimal ("-" when
empty).  Lines starting with '#' are comments.
"""

from __future__ import annotations

import re
import shlex
from dataclasses import dataclass, field, replace
from typing import Dict, Iterable, List, Optional, Sequence, Tuple, Union

Oid = Tuple[int, ...]
Value = Union[int, bytes, Oid]

SYS_OBJECT_ID = (1, 3, 6, 1, 2, 1, 1, 2, 0)
SYS_NAME = (1, 3, 6, 1, 2, 1, 1, 5, 0)
SYSTEM_GROUP = (1, 3, 6, 1, 2, 1, 1)

# Types a profile may name, and the type each becomes in the values form.
PROFILE_TYPES = {
    "integer": "integer",
    "octet_str": "octet_str",
    "hex_str": "octet_str",
    "object_id": "object_id",
    "counter": "counter",
    "gauge": "gauge",
    "timeticks": "timeticks",
}

# snmpd's override types; Debian's snmpd knows no "gauge": "unsigned" serves Gauge32.
SNMPD_TYPES = {
    "integer": "integer",
    "octet_str": "octet_str",
    "object_id": "object_id",
    "counter": "counter",
    "gauge": "unsigned",
    "timeticks": "timeticks",
}

INT_RANGES = {
    "integer": (-(2 ** 31), 2 ** 31 - 1),
    "counter": (0, 2 ** 32 - 1),
    "gauge": (0, 2 ** 32 - 1),
    "timeticks": (0, 2 ** 32 - 1),
}


class ProfileError(ValueError):
    """A profile or values file that cannot be read; the text names file and line."""


@dataclass(frozen=True)
class SnmpObject:
    oid: Oid
    type: str            # a type of the values form
    value: Value         # int, bytes (octet_str) or Oid (object_id)
    writable: bool = False
    table: Optional[str] = None   # name of the table that holds the object
    column: Optional[Oid] = None  # the column OID for a table object

    @property
    def access(self) -> str:
        return "rw" if self.writable else "ro"


@dataclass(frozen=True)
class Column:
    number: int
    type: str            # a profile type
    writable: bool


@dataclass
class Table:
    name: str
    entry: Oid
    columns: List[Column] = field(default_factory=list)
    rows: List[Tuple[Oid, List[Value]]] = field(default_factory=list)

    def column_oid(self, column: Column) -> Oid:
        return self.entry + (column.number,)


@dataclass
class Profile:
    path: str
    model: str
    sys_object_id: Oid
    sys_name: str
    objects: Dict[Oid, SnmpObject]
    tables: List[Table]

    def sorted_objects(self) -> List[SnmpObject]:
        return [self.objects[k] for k in sorted(self.objects)]

    def served_objects(self) -> List[SnmpObject]:
        """Every object the agent serves from the profile, system group included."""
        return sorted(list(self.objects.values()) + self.system_objects(), key=lambda o: o.oid)

    def system_objects(self) -> List[SnmpObject]:
        return [SnmpObject(SYS_OBJECT_ID, "object_id", self.sys_object_id),
                SnmpObject(SYS_NAME, "octet_str", self.sys_name.encode("ascii"))]

    def column(self, column_oid: Oid) -> List[SnmpObject]:
        """The rows of one column, in walk order."""
        n = len(column_oid)
        return [o for o in self.sorted_objects() if o.oid[:n] == column_oid and len(o.oid) > n]

    def is_dense(self, table: Table) -> bool:
        """Every row of the table has every column."""
        return all((table.column_oid(c) + inst) in self.objects
                   for inst, _ in table.rows for c in table.columns)

    def table_columns(self) -> List[Tuple[Table, Oid]]:
        return [(t, t.column_oid(c)) for t in self.tables for c in t.columns]


# ---------------------------------------------------------------- OIDs

_STR_PART = re.compile(r"str\(([^()]*)\)")


def parse_oid(text: str, where: str = "") -> Oid:
    """Dotted decimal, optionally with str(TEXT) parts; a leading dot is allowed."""
    parts = parse_subids(text, where)
    if len(parts) < 2 or parts[0] > 2:
        raise ProfileError(f"{where}OID out of range: {text!r}")
    return parts


def parse_subids(text: str, where: str = "") -> Oid:
    """Sub-identifiers in dotted decimal with optional str(TEXT) parts (an instance)."""
    t = text[1:] if text.startswith(".") else text
    if not t:
        raise ProfileError(f"{where}empty OID")
    parts: List[int] = []
    pos = 0
    while pos <= len(t):
        m = _STR_PART.match(t, pos)
        if m:
            octets = m.group(1).encode("ascii", "strict") if m.group(1).isascii() else None
            if octets is None:
                raise ProfileError(f"{where}str() needs ASCII text: {text!r}")
            parts.append(len(octets))
            parts.extend(octets)
            pos = m.end()
        else:
            end = t.find(".", pos)
            end = len(t) if end < 0 else end
            piece = t[pos:end]
            if not piece.isdigit() or not piece.isascii():
                raise ProfileError(f"{where}malformed OID {text!r}")
            parts.append(int(piece))
            pos = end
        if pos == len(t):
            break
        if t[pos] != ".":
            raise ProfileError(f"{where}malformed OID {text!r}")
        pos += 1
        if pos == len(t):
            raise ProfileError(f"{where}malformed OID {text!r}")
    if any(p > 2 ** 32 - 1 for p in parts):
        raise ProfileError(f"{where}sub-identifier out of range: {text!r}")
    return tuple(parts)


def oid_text(oid: Oid) -> str:
    return ".".join(str(p) for p in oid)


def oid_has_prefix(oid: Oid, prefix: Oid) -> bool:
    return oid[:len(prefix)] == prefix


def parse_pattern(text: str) -> Tuple[Optional[int], ...]:
    """An OID prefix in which '*' stands for any one sub-identifier."""
    t = text[1:] if text.startswith(".") else text
    out: List[Optional[int]] = []
    for piece in t.split("."):
        if piece == "*":
            out.append(None)
        elif piece.isdigit() and piece.isascii():
            out.append(int(piece))
        else:
            raise ProfileError(f"malformed OID pattern {text!r}")
    return tuple(out)


def pattern_matches(oid: Oid, pattern: Sequence[Optional[int]]) -> bool:
    if len(oid) < len(pattern):
        return False
    return all(p is None or p == o for p, o in zip(pattern, oid))


# ---------------------------------------------------------------- values

_PRINTABLE = re.compile(r"[\x20-\x7e]*")


def parse_value(ptype: str, token: str, where: str) -> Value:
    if ptype not in PROFILE_TYPES:
        raise ProfileError(f"{where}unknown type {ptype!r}")
    if ptype in INT_RANGES:
        if not re.fullmatch(r"-?[0-9]+", token):
            raise ProfileError(f"{where}{ptype} value is not a number: {token!r}")
        v = int(token)
        lo, hi = INT_RANGES[ptype]
        if not lo <= v <= hi:
            raise ProfileError(f"{where}{ptype} value out of range: {v}")
        return v
    if ptype == "octet_str":
        if not _PRINTABLE.fullmatch(token):
            raise ProfileError(f"{where}octet_str must be printable ASCII (use hex_str): {token!r}")
        return token.encode("ascii")
    if ptype == "hex_str":
        if len(token) % 2 or not re.fullmatch(r"[0-9A-Fa-f]*", token):
            raise ProfileError(f"{where}hex_str needs pairs of hexadecimal digits: {token!r}")
        return bytes.fromhex(token)
    return parse_oid(token, where)  # object_id


def value_text(obj: SnmpObject) -> str:
    """The VALUE field of the values form."""
    if obj.type == "octet_str":
        return obj.value.hex().upper() if obj.value else "-"
    if obj.type == "object_id":
        return oid_text(obj.value)
    return str(obj.value)


# ---------------------------------------------------------------- profile files

def _tokens(line: str, where: str) -> List[str]:
    try:
        lexer = shlex.shlex(line, posix=True)
        lexer.whitespace_split = True
        lexer.commenters = "#"
        return list(lexer)
    except ValueError as e:
        raise ProfileError(f"{where}{e}") from None


def _rest_of_line(raw: str, keyword: str) -> str:
    rest = raw.strip()[len(keyword):]
    if "#" in rest:
        rest = rest[:rest.index("#")]
    return rest.strip()


def load_profile(path: str) -> Profile:
    with open(path, encoding="ascii") as f:
        return parse_profile(f.read(), path)


def parse_profile(text: str, path: str = "<profile>") -> Profile:
    model = ""
    sys_object_id: Optional[Oid] = None
    sys_name: Optional[str] = None
    objects: Dict[Oid, SnmpObject] = {}
    tables: List[Table] = []
    table: Optional[Table] = None

    def add(obj: SnmpObject, where: str) -> None:
        if obj.oid in objects:
            raise ProfileError(f"{where}object {oid_text(obj.oid)} is listed twice")
        if oid_has_prefix(obj.oid, SYSTEM_GROUP):
            raise ProfileError(f"{where}{oid_text(obj.oid)}: the system group comes from "
                               "sysObjectID and sysName")
        objects[obj.oid] = obj

    for number, raw in enumerate(text.splitlines(), 1):
        where = f"{path}:{number}: "
        tok = _tokens(raw, where)
        if not tok:
            continue
        key = tok[0]
        if table is not None and key not in ("columns", "row", "end"):
            raise ProfileError(f"{where}{key!r} inside table {table.name} (missing 'end'?)")
        if key == "model":
            model = _rest_of_line(raw, "model")
        elif key == "sysObjectID":
            if len(tok) != 2:
                raise ProfileError(f"{where}sysObjectID takes one OID")
            sys_object_id = parse_oid(tok[1], where)
        elif key == "sysName":
            sys_name = _rest_of_line(raw, "sysName")
            if not sys_name or not _PRINTABLE.fullmatch(sys_name):
                raise ProfileError(f"{where}sysName needs printable ASCII text")
        elif key == "scalar":
            args = tok[1:]
            writable = bool(args) and args[0] == "-rw"
            if writable:
                args = args[1:]
            if len(args) != 3:
                raise ProfileError(f"{where}scalar takes [-rw] OID TYPE VALUE")
            oid = parse_oid(args[0], where)
            value = parse_value(args[1], args[2], where)
            add(SnmpObject(oid, PROFILE_TYPES[args[1]], value, writable), where)
        elif key == "table":
            if len(tok) != 3:
                raise ProfileError(f"{where}table takes NAME ENTRY_OID")
            table = Table(tok[1], parse_oid(tok[2], where))
            if any(t.name == table.name for t in tables):
                raise ProfileError(f"{where}table {table.name} is defined twice")
        elif key == "columns":
            if table is None or table.columns or len(tok) < 2:
                raise ProfileError(f"{where}'columns' comes once, first in a table")
            for decl in tok[1:]:
                parts = decl.split(":")
                if len(parts) not in (2, 3) or not parts[0].isdigit() or \
                        parts[1] not in PROFILE_TYPES or (len(parts) == 3 and parts[2] != "rw"):
                    raise ProfileError(f"{where}malformed column {decl!r} (N:TYPE or N:TYPE:rw)")
                col = Column(int(parts[0]), parts[1], len(parts) == 3)
                if any(c.number == col.number for c in table.columns):
                    raise ProfileError(f"{where}column {col.number} is listed twice")
                table.columns.append(col)
            if [c.number for c in table.columns] != sorted(c.number for c in table.columns):
                raise ProfileError(f"{where}columns must be in ascending order")
        elif key == "row":
            if table is None or not table.columns:
                raise ProfileError(f"{where}'row' needs a table with its columns")
            if len(tok) != 2 + len(table.columns):
                raise ProfileError(f"{where}row of {table.name} has {len(tok) - 2} values "
                                   f"for {len(table.columns)} columns")
            instance = parse_subids(tok[1], where)
            values = [parse_value(c.type, v, where) for c, v in zip(table.columns, tok[2:])]
            table.rows.append((instance, values))
            for c, v in zip(table.columns, values):
                add(SnmpObject(table.column_oid(c) + instance, PROFILE_TYPES[c.type], v,
                               c.writable, table.name, table.column_oid(c)), where)
        elif key == "end":
            if table is None or len(tok) != 1:
                raise ProfileError(f"{where}'end' without a table")
            tables.append(table)
            table = None
        else:
            raise ProfileError(f"{where}unknown directive {key!r}")

    if table is not None:
        raise ProfileError(f"{path}: table {table.name} has no 'end'")
    if sys_object_id is None or sys_name is None:
        raise ProfileError(f"{path}: a profile needs sysObjectID and sysName")
    for t in tables:
        for c in t.columns:
            if oid_has_prefix(t.entry + (c.number,), SYSTEM_GROUP):
                raise ProfileError(f"{path}: table {t.name} lies in the system group")
    return Profile(path, model, sys_object_id, sys_name, objects, tables)


def variant(profile: Profile, omit: Iterable[str] = (), sys_object_id: Optional[str] = None,
            sys_name: Optional[str] = None, values: Iterable[Tuple[str, str]] = ()) -> Profile:
    """The same printer with some objects left out, other values or another
    identity.

    omit holds OID prefixes in which '*' matches any one sub-identifier, so
    1.3.6.1.2.1.43.8.2.1.*.1.5 leaves out input tray 1.5 in every column.
    values holds (OID, VALUE) pairs: the object keeps its type and takes the
    value, written as in a profile (1.3.6.1.2.1.43.8.2.1.22.1.1 blue)."""
    patterns = [parse_pattern(p) for p in omit]
    objects = {k: o for k, o in profile.objects.items()
               if not any(pattern_matches(k, p) for p in patterns)}
    for text, token in values:
        oid = parse_oid(text)
        if oid not in objects:
            raise ProfileError(f"no object {text} to give a value")
        objects[oid] = replace(objects[oid], value=parse_value(objects[oid].type, token, f"{text}: "))
    tables = []
    for t in profile.tables:
        # Columns and rows left out whole disappear from the table; a table
        # that lost single objects is no longer dense (see Profile.is_dense).
        keep = [i for i, c in enumerate(t.columns)
                if any((t.column_oid(c) + inst) in objects for inst, _ in t.rows)]
        rows = [(inst, [objects[o].value if o in objects else vals[i]
                        for i, o in ((i, t.column_oid(t.columns[i]) + inst) for i in keep)])
                for inst, vals in t.rows
                if any((t.column_oid(t.columns[i]) + inst) in objects for i in keep)]
        tables.append(replace(t, columns=[t.columns[i] for i in keep], rows=rows))
    name = profile.sys_name if sys_name is None else sys_name
    if not name or not _PRINTABLE.fullmatch(name) or "#" in name or name != name.strip():
        raise ProfileError("sysName needs printable ASCII text without '#' or outer spaces")
    oid = profile.sys_object_id if sys_object_id is None else parse_oid(sys_object_id)
    return Profile(profile.path, profile.model, oid, name, objects, tables)


# ---------------------------------------------------------------- outputs

@dataclass(frozen=True)
class V3User:
    name: str
    level: str                  # noAuthNoPriv, authNoPriv or authPriv
    auth_protocol: str = "-"    # MD5 or SHA
    auth_pass: str = "-"
    priv_protocol: str = "-"    # DES or AES
    priv_pass: str = "-"
    writable: bool = False

    def validate(self) -> None:
        if not re.fullmatch(r"[A-Za-z0-9_.@-]{1,32}", self.name):
            raise ProfileError(f"SNMPv3 user name {self.name!r}: 1 to 32 letters, digits or _.@-")
        if self.level not in ("noAuthNoPriv", "authNoPriv", "authPriv"):
            raise ProfileError(f"SNMPv3 level {self.level!r}: noAuthNoPriv, authNoPriv or authPriv")
        if self.level != "noAuthNoPriv":
            if self.auth_protocol not in ("MD5", "SHA"):
                raise ProfileError(f"authentication protocol {self.auth_protocol!r}: MD5 or SHA")
            _check_pass(self.auth_pass)
        if self.level == "authPriv":
            if self.priv_protocol not in ("DES", "AES"):
                raise ProfileError(f"privacy protocol {self.priv_protocol!r}: DES or AES")
            _check_pass(self.priv_pass)


def _check_pass(phrase: str) -> None:
    # snmpd refuses pass phrases shorter than 8 characters; quotes and
    # backslashes would change how its configuration reader splits the line.
    if len(phrase) < 8 or not _PRINTABLE.fullmatch(phrase) or '"' in phrase or "\\" in phrase:
        raise ProfileError("an SNMPv3 pass phrase needs at least 8 printable characters "
                           "without quotes or backslashes")


def _snmpd_octets(octets: bytes) -> str:
    text = octets.decode("latin-1")
    if not octets:
        return '""'
    # Texts that snmpd's line reader would alter (quotes, escapes, a hexadecimal
    # look) or that are not plain ASCII go out as hexadecimal.
    if _PRINTABLE.fullmatch(text) and '"' not in text and "\\" not in text \
            and not text.lower().startswith("0x"):
        return f'"{text}"'
    return "0x" + octets.hex().upper()


def snmpd_config(profile: Profile, users: Sequence[V3User] = (), v3_only: bool = False) -> str:
    """snmpd's configuration; v3_only leaves out the communities, so that
    the printer answers SNMPv3 requests of its users only."""
    lines = [f"# Simulated printer generated from {profile.path}; do not edit.",
             f"# model: {profile.model}"]
    if not v3_only:
        lines += ["rocommunity public default",
                  "rwcommunity private default",
                  "rocommunity6 public default",
                  "rwcommunity6 private default"]
    lines.append("dontLogTCPWrappersConnects yes")
    for u in users:
        u.validate()
        if u.level == "noAuthNoPriv":
            lines.append(f"createUser {u.name}")
        elif u.level == "authNoPriv":
            lines.append(f'createUser {u.name} {u.auth_protocol} "{u.auth_pass}"')
        else:
            lines.append(f'createUser {u.name} {u.auth_protocol} "{u.auth_pass}" '
                         f'{u.priv_protocol} "{u.priv_pass}"')
        level = {"noAuthNoPriv": "noauth", "authNoPriv": "auth", "authPriv": "priv"}[u.level]
        lines.append(f"{'rwuser' if u.writable else 'rouser'} {u.name} {level}")
    lines.append(f"sysObjectID {oid_text(profile.sys_object_id)}")
    lines.append(f"sysName {profile.sys_name}")
    for o in profile.sorted_objects():
        if o.type == "octet_str":
            value = _snmpd_octets(o.value)
        elif o.type == "object_id":
            value = oid_text(o.value)
        else:
            value = str(o.value)
        rw = "-rw " if o.writable else ""
        lines.append(f"override {rw}{oid_text(o.oid)} {SNMPD_TYPES[o.type]} {value}")
    return "\n".join(lines) + "\n"


def values_text(profile: Profile) -> str:
    lines = [f"# Values of the simulated printer {profile.model!s} ({profile.path}).",
             "# OID TYPE ACCESS VALUE; octet strings in hexadecimal, '-' when empty."]
    for o in profile.served_objects():
        lines.append(f"{oid_text(o.oid)} {o.type} {o.access} {value_text(o)}")
    return "\n".join(lines) + "\n"


def read_values(path: str) -> Dict[Oid, SnmpObject]:
    """Reads the values form back: OID -> object (without table information)."""
    out: Dict[Oid, SnmpObject] = {}
    with open(path, encoding="ascii") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{number}: "
            parts = line.split(" ")
            if len(parts) != 4 or parts[2] not in ("ro", "rw") or \
                    parts[1] not in SNMPD_TYPES:
                raise ProfileError(f"{where}expected 'OID TYPE ACCESS VALUE'")
            oid = parse_oid(parts[0], where)
            if parts[1] == "octet_str":
                value: Value = b"" if parts[3] == "-" else parse_value("hex_str", parts[3], where)
            else:
                value = parse_value(parts[1], parts[3], where)
            if oid in out:
                raise ProfileError(f"{where}object {parts[0]} is listed twice")
            out[oid] = SnmpObject(oid, parts[1], value, parts[2] == "rw")
    return out
