"""A hostile SNMPv1 agent for the tests: a printer profile served truthfully
or twisted by one mode.

    hostile_agent.py agent PROFILE --mode MODE [--port 161] [--stranger IP:PORT]
    hostile_agent.py stranger [--port 9161]

The agent serves the objects of a printer profile (tests/printer) over
SNMPv1 on 0.0.0.0:PORT with the communities "public" (read) and "private"
(read and write), and twists its answers as MODE says (MODES below).  Modes
that need a datagram from another host hand it to the stranger, a second
process on another namespace host: the agent sends it "IP PORT\\n" and the
datagram, and the stranger sends the datagram to IP:PORT from its own port
161.  Both print "ready" once their sockets are bound, run until stopped, and
send only to the addresses they are given or were asked from.
"""

from __future__ import annotations

import argparse
import bisect
import os
import socket
import sys
import time
from typing import Callable, Dict, List, Optional, Sequence, Tuple

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "printer"))
import printerprofile as pp  # noqa: E402

Oid = Tuple[int, ...]

GET, GET_NEXT, RESPONSE, SET = 0xA0, 0xA1, 0xA2, 0xA3
NO_SUCH_NAME, READ_ONLY = 2, 4
HR_MEMORY_SIZE = (1, 3, 6, 1, 2, 1, 25, 2, 2, 0)
SYS_OBJECT_ID = pp.SYS_OBJECT_ID
# The largest datagram the client receives is 2048 bytes.
HUGE = 3000


# ---------------------------------------------------------------- BER

def length_bytes(n: int) -> bytes:
    if n < 0x80:
        return bytes([n])
    body = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(body)]) + body


def tlv(tag: int, content: bytes) -> bytes:
    return bytes([tag]) + length_bytes(len(content)) + content


def int_content(v: int) -> bytes:
    n = 1
    while not -(1 << (8 * n - 1)) <= v < (1 << (8 * n - 1)):
        n += 1
    return v.to_bytes(n, "big", signed=True)


def oid_content(oid: Oid) -> bytes:
    out = bytearray([40 * oid[0] + oid[1]]) if len(oid) >= 2 else bytearray()
    for sub in oid[2:]:
        chunk = [sub & 0x7F]
        sub >>= 7
        while sub:
            chunk.append(0x80 | (sub & 0x7F))
            sub >>= 7
        out.extend(reversed(chunk))
    return bytes(out)


TAGS = {"integer": 0x02, "octet_str": 0x04, "object_id": 0x06, "counter": 0x41, "gauge": 0x42,
        "timeticks": 0x43}


def value_element(kind: str, value) -> bytes:
    tag = TAGS[kind]
    if kind == "octet_str":
        return tlv(tag, value)
    if kind == "object_id":
        return tlv(tag, oid_content(value))
    return tlv(tag, int_content(value))


def read_tlv(data: bytes, at: int) -> Tuple[int, bytes, int]:
    """Tag, content and the offset behind the element; ValueError when cut."""
    if at + 2 > len(data):
        raise ValueError("cut")
    tag, first = data[at], data[at + 1]
    at += 2
    if first & 0x80:
        n = first & 0x7F
        if n == 0 or at + n > len(data):
            raise ValueError("bad length")
        length = int.from_bytes(data[at:at + n], "big")
        at += n
    else:
        length = first
    if at + length > len(data):
        raise ValueError("cut")
    return tag, data[at:at + length], at + length


def read_oid(content: bytes) -> Oid:
    subs: List[int] = []
    value = 0
    for b in content:
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            subs.append(value)
            value = 0
    if not subs:
        return ()
    first = subs[0]
    head = (0, first) if first < 40 else (1, first - 40) if first < 80 else (2, first - 80)
    return head + tuple(subs[1:])


class Request:
    def __init__(self, data: bytes):
        _, message, _ = read_tlv(data, 0)
        _, version, at = read_tlv(message, 0)
        _, community, at = read_tlv(message, at)
        self.version = int.from_bytes(version, "big", signed=True)
        self.community = community
        self.type, pdu, _ = read_tlv(message, at)
        _, rid, at = read_tlv(pdu, 0)
        self.request_id = int.from_bytes(rid, "big", signed=True)
        _, _, at = read_tlv(pdu, at)
        _, _, at = read_tlv(pdu, at)
        _, varbinds, _ = read_tlv(pdu, at)
        self.bindings: List[Tuple[Oid, bytes]] = []
        at = 0
        while at < len(varbinds):
            _, vb, at = read_tlv(varbinds, at)
            _, name, inner = read_tlv(vb, 0)
            self.bindings.append((read_oid(name), vb[inner:]))


def message(community: bytes, pdu_tag: int, request_id: int, error: int, index: int,
            bindings: Sequence[Tuple[Oid, bytes]]) -> bytes:
    varbinds = b"".join(tlv(0x30, tlv(0x06, oid_content(o)) + v) for o, v in bindings)
    pdu = (tlv(0x02, int_content(request_id)) + tlv(0x02, int_content(error)) +
           tlv(0x02, int_content(index)) + tlv(0x30, varbinds))
    return tlv(0x30, tlv(0x02, b"\x00") + tlv(0x04, community) + tlv(pdu_tag, pdu))


# ---------------------------------------------------------------- the MIB

class Mib:
    def __init__(self, profile: pp.Profile):
        self.objects: Dict[Oid, pp.SnmpObject] = {o.oid: o for o in profile.served_objects()}
        self.order: List[Oid] = sorted(self.objects)

        self.columns: List[Oid] = [c for _, c in profile.table_columns()]

    def column_of(self, oid: Oid) -> Oid:
        """The table column that holds oid (or is oid); oid itself when none does."""
        for c in self.columns:
            if oid[:len(c)] == c:
                return c
        return oid

    def element(self, oid: Oid) -> bytes:
        o = self.objects[oid]
        return value_element(o.type, o.value)

    def next_of(self, oid: Oid) -> Optional[Oid]:
        i = bisect.bisect_right(self.order, oid)
        return self.order[i] if i < len(self.order) else None

    def answer(self, r: Request) -> Tuple[int, int, List[Tuple[Oid, bytes]]]:
        """Error status, error index and bindings of the truthful answer."""
        out: List[Tuple[Oid, bytes]] = []
        for i, (name, value) in enumerate(r.bindings, 1):
            if r.type == GET_NEXT:
                found = self.next_of(name)
            else:
                found = name if name in self.objects else None
            if found is None:
                return NO_SUCH_NAME, i, r.bindings
            if r.type == SET:
                if r.community != b"private" or not self.objects[found].writable:
                    return (READ_ONLY if found in self.objects else NO_SUCH_NAME), i, r.bindings
                out.append((found, value))
            else:
                out.append((found, self.element(found)))
        return 0, 0, out


# ---------------------------------------------------------------- modes

# An action: (delay in seconds, who sends: "self" or "stranger", datagram).
Action = Tuple[float, str, bytes]


class Agent:
    def __init__(self, mib: Mib, mode: str, timeout_s: float, retries: int):
        self.mib = mib
        self.mode = mode
        self.timeout_s = timeout_s
        self.retries = retries

    def truthful(self, r: Request, pdu_tag: int = RESPONSE, request_id: Optional[int] = None,
                 community: Optional[bytes] = None) -> bytes:
        error, index, bindings = self.mib.answer(r)
        return message(r.community if community is None else community, pdu_tag,
                       r.request_id if request_id is None else request_id, error, index, bindings)

    def with_memory(self, r: Request, element: bytes) -> bytes:
        """The truthful answer with hrMemorySize's value element replaced."""
        error, index, bindings = self.mib.answer(r)
        bindings = [(o, element if o == HR_MEMORY_SIZE else v) for o, v in bindings]
        return message(r.community, RESPONSE, r.request_id, error, index, bindings)

    def actions(self, r: Request) -> List[Action]:
        truth = self.truthful(r)
        m = self.mode
        asks_memory = any(o == HR_MEMORY_SIZE for o, _ in r.bindings) and r.type == GET
        asks_model = any(o == SYS_OBJECT_ID for o, _ in r.bindings) and r.type == GET
        if m == "truthful":
            return [(0, "self", truth)]
        # -- attacks that fail safely
        if m == "other_source":
            return [(0, "stranger", truth)]
        if m == "wrong_id":
            return [(0, "self", self.truthful(r, request_id=r.request_id + 1))]
        if m == "truncated":
            return [(0, "self", truth[:len(truth) // 2])]
        if m == "lying_length":
            # The outer length claims more than the datagram holds.
            return [(0, "self", b"\x30\x82\x07\xd0" + truth[2:])]
        if m == "late":
            # After the last try's time-out.
            return [((self.retries + 1) * self.timeout_s + 0.3, "self", truth)]
        if m == "duplicates":
            return [(0, "self", truth)] * 200
        if m in ("stalling_walk", "cycling_walk", "endless_column") and r.type == GET_NEXT:
            bindings = []
            for name, _ in r.bindings:
                column = self.mib.column_of(name)
                last = name[len(column)] if len(name) > len(column) else 0
                if m == "stalling_walk":
                    step = name                          # never moves on
                elif m == "cycling_walk":
                    step = column + (1 if last == 2 else 2,)   # 2, 1, 2, 1, ...
                else:
                    step = column + (last + 1,)          # ascends for ever
                bindings.append((step, value_element("integer", 1)))
            return [(0, "self", message(r.community, RESPONSE, r.request_id, 0, 0, bindings))]
        # -- oversized datagrams
        if m == "oversized_stranger":
            return [(0, "stranger", b"\x30" * HUGE), (0.01, "self", truth)]
        if m == "oversized_target":
            return [(0, "self", b"\x30" * HUGE), (0.01, "self", truth)]
        # -- forged broadcast answers (the model test of a discovery)
        if asks_model and m.startswith("find_"):
            forged = {
                "find_wrong_id": lambda: self.truthful(r, request_id=r.request_id + 1),
                "find_get_pdu": lambda: self.truthful(r, pdu_tag=GET),
                "find_other_community": lambda: self.truthful(r, community=b"forged"),
                "find_other_object": lambda: message(r.community, RESPONSE, r.request_id, 0, 0,
                                                     [((1, 3, 6, 1, 2, 1, 1, 1, 0),
                                                       self.mib.element(SYS_OBJECT_ID))]),
                "find_octet_string": lambda: message(r.community, RESPONSE, r.request_id, 0, 0,
                                                     [(SYS_OBJECT_ID, value_element(
                                                         "octet_str",
                                                         pp.oid_text(self.mib.objects[SYS_OBJECT_ID].value)
                                                         .encode("ascii")))]),
                "find_forged_then_genuine": lambda: self.truthful(r, request_id=r.request_id + 1),
                "find_oversized_stranger": None,
            }
            if m == "find_oversized_stranger":
                return [(0, "stranger", b"\x30" * HUGE), (0.01, "self", truth)]
            if m == "find_forged_then_genuine":
                return [(0, "self", forged[m]()), (0.01, "self", truth)]
            return [(0, "self", forged[m]())]
        # -- numbers and lengths that do not fit, each followed by the truth;
        # the twisted answer carries another memory size, so a reader that
        # took it would show it.
        if asks_memory and m in TWISTED_MEMORY:
            return [(0, "self", TWISTED_MEMORY[m](self, r)), (0.01, "self", truth)]
        return [(0, "self", truth)]


def _long_length(agent: Agent, r: Request) -> bytes:
    twisted = agent.with_memory(r, value_element("integer", 4242))
    _, content, _ = read_tlv(twisted, 0)
    # Five length bytes whose high-order one a 32-bit reader would lose.
    return b"\x30\x85\x01" + len(content).to_bytes(4, "big") + content


TWISTED_MEMORY: Dict[str, Callable[[Agent, Request], bytes]] = {
    # 2^40 + 4242: a reader keeping 32 bits would see 4242.
    "int_2_40": lambda a, r: a.with_memory(r, b"\x02\x06\x01\x00\x00\x00\x10\x92"),
    # +2^31: one that ignores the leading zero would see -2^31.
    "int_plus_2_31": lambda a, r: a.with_memory(r, b"\x02\x05\x00\x80\x00\x00\x00"),
    "int_empty": lambda a, r: a.with_memory(r, b"\x02\x00"),
    "length_5_bytes": _long_length,
}

MODES = sorted({"truthful", "other_source", "wrong_id", "truncated", "lying_length", "late", "duplicates",
                "stalling_walk", "cycling_walk", "endless_column", "oversized_stranger", "oversized_target",
                "find_wrong_id", "find_get_pdu", "find_other_community", "find_other_object",
                "find_octet_string", "find_forged_then_genuine", "find_oversized_stranger"} |
               set(TWISTED_MEMORY))


# ---------------------------------------------------------------- processes

def run_agent(args) -> int:
    mib = Mib(pp.load_profile(args.profile))
    agent = Agent(mib, args.mode, args.timeout_ms / 1000.0, args.retries)
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("0.0.0.0", args.port))
    relay = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    stranger = None
    if args.stranger:
        ip, port = args.stranger.rsplit(":", 1)
        stranger = (ip, int(port))
    print("ready", flush=True)
    pending: List[Tuple[float, str, bytes, Tuple[str, int]]] = []
    while True:
        now = time.monotonic()
        wait = min((p[0] for p in pending), default=now + 1.0) - now
        s.settimeout(max(wait, 0.0) if pending else 1.0)
        try:
            data, peer = s.recvfrom(65535)
        except socket.timeout:
            data = None
        if data is not None:
            try:
                r = Request(data)
            except (ValueError, IndexError):
                r = None
            if r is not None and r.version == 0 and r.community in (b"public", b"private"):
                now = time.monotonic()
                for delay, who, datagram in agent.actions(r):
                    pending.append((now + delay, who, datagram, peer))
                pending.sort(key=lambda p: p[0])
        now = time.monotonic()
        while pending and pending[0][0] <= now:
            _, who, datagram, peer = pending.pop(0)
            if who == "self":
                s.sendto(datagram, peer)
            elif stranger is not None:
                relay.sendto(f"{peer[0]} {peer[1]}\n".encode("ascii") + datagram, stranger)


def run_stranger(args) -> int:
    control = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    control.bind(("0.0.0.0", args.port))
    out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    out.bind(("0.0.0.0", 161))
    print("ready", flush=True)
    while True:
        data, _ = control.recvfrom(65535)
        head, _, datagram = data.partition(b"\n")
        ip, port = head.decode("ascii").split()
        out.sendto(datagram, (ip, int(port)))


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("agent")
    p.add_argument("profile")
    p.add_argument("--mode", choices=MODES, default="truthful")
    p.add_argument("--port", type=int, default=161)
    p.add_argument("--stranger", help="IP:PORT of the stranger process")
    p.add_argument("--timeout-ms", type=int, default=500, help="the client's time-out per try")
    p.add_argument("--retries", type=int, default=1, help="the client's retries")
    p = sub.add_parser("stranger")
    p.add_argument("--port", type=int, default=9161)
    args = parser.parse_args(argv)
    try:
        return run_agent(args) if args.command == "agent" else run_stranger(args)
    except KeyboardInterrupt:
        return 0


if __name__ == "__main__":
    sys.exit(main())
