#!/usr/bin/env python3
"""The simulated printer: Debian's snmpd serving one printer profile.

    simprinter.py config PROFILE [variant] [users] [--out FILE]
    simprinter.py values PROFILE [variant] [--out FILE]
    simprinter.py start  PROFILE --dir DIR [--listen ADDRS] [variant] [users]
    simprinter.py stop   --dir DIR

variant: --sys-object-id OID, --sys-name TEXT, --omit OID_PREFIX (repeatable;
'*' matches any one sub-identifier).
users:   --v3-user NAME LEVEL AUTH AUTHPASS PRIV PRIVPASS (read-only) and
         --v3-rwuser ... (read-write); LEVEL is noAuthNoPriv, authNoPriv or
         authPriv, AUTH MD5 or SHA, PRIV DES or AES, '-' for what the level
         does not use; --v3-only leaves the communities out (a printer that
         answers only SNMPv3).

start runs snmpd in the current network namespace (so `ip netns exec HOST
simprinter.py start ...` puts the printer on HOST), listening on ADDRS
(default udp:161,udp6:161), and returns once the agent is up.  DIR then holds
snmpd.conf, the variant's values (printer.values), snmpd.log, snmpd.pid and
the agent's persistent state.  stop ends that agent, and only that agent.
"""

from __future__ import annotations

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from typing import List, Optional, Sequence

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import printerprofile as pp  # noqa: E402

DEFAULT_LISTEN = "udp:161,udp6:161"

# The agent's own host-resources modules would mix this machine's disks,
# processes and memory into the simulated hrStorage, hrDevice and hrMemorySize.
HOST_RESOURCES_OFF = ("-hr_system,hrh_storage,hrh_filesys,hr_device,hr_other,hr_proc,"
                      "hr_network,hr_print,hr_disk,hr_partition,hrSWInstalledTable,"
                      "hrSWRunPerfTable,hrSWRunTable")

START_WAIT_S = 10.0
STOP_WAIT_S = 5.0
POLL_S = 0.05


class AgentError(RuntimeError):
    pass


@dataclass
class Agent:
    """A running simulated printer."""
    dir: str
    pid: int
    listen: str
    profile: pp.Profile

    @property
    def values_path(self) -> str:
        return os.path.join(self.dir, "printer.values")

    def stop(self) -> None:
        stop_agent(self.dir)


def snmpd_path() -> Optional[str]:
    return shutil.which("snmpd") or next(
        (p for p in ("/usr/sbin/snmpd", "/usr/local/sbin/snmpd") if os.access(p, os.X_OK)), None)


def _files(directory: str):
    d = os.path.abspath(directory)
    return (d, os.path.join(d, "snmpd.conf"), os.path.join(d, "snmpd.log"),
            os.path.join(d, "snmpd.pid"), os.path.join(d, "persist"))


def _read_pid(pid_file: str) -> Optional[int]:
    try:
        with open(pid_file) as f:
            text = f.read().strip()
        return int(text) if text.isdigit() else None
    except OSError:
        return None


def _is_our_agent(pid: int, conf: str) -> bool:
    """True while pid is an snmpd started on conf (and not a zombie)."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            argv = f.read().split(b"\0")
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    if state == "Z":
        return False
    return any(os.path.basename(a) == b"snmpd" for a in argv[:1]) and conf.encode() in argv


def _log_tail(log: str, lines: int = 20) -> str:
    try:
        with open(log, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return "(no log)"


def start_agent(profile: pp.Profile, directory: str, listen: str = DEFAULT_LISTEN,
                users: Sequence[pp.V3User] = (), v3_only: bool = False) -> Agent:
    """Writes the configuration into directory and starts snmpd on it."""
    snmpd = snmpd_path()
    if snmpd is None:
        raise AgentError("snmpd is not installed")
    d, conf, log, pid_file, persist = _files(directory)
    os.makedirs(d, exist_ok=True)
    old = _read_pid(pid_file)
    if old is not None and _is_our_agent(old, conf):
        raise AgentError(f"an agent of {d} is already running (pid {old})")
    for stale in (pid_file, log):
        if os.path.exists(stale):
            os.remove(stale)
    shutil.rmtree(persist, ignore_errors=True)
    os.makedirs(persist)
    with open(conf, "w", encoding="latin-1") as f:
        f.write(pp.snmpd_config(profile, users, v3_only))
    with open(os.path.join(d, "printer.values"), "w", encoding="ascii") as f:
        f.write(pp.values_text(profile))

    env = dict(os.environ)
    env["MIBS"] = ""
    cmd = [snmpd, "-C", "-c", conf, f"--persistentDir={persist}", "-Lf", log, "-p", pid_file,
           "-I", HOST_RESOURCES_OFF, listen]
    # snmpd opens its endpoints, then forks into the background; the parent's
    # exit status tells whether the endpoints could be opened.
    try:
        done = subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=START_WAIT_S, check=False)
    except subprocess.TimeoutExpired:
        pid = _read_pid(pid_file)
        if pid is not None and _is_our_agent(pid, conf):
            _terminate(pid, conf)
        raise AgentError(f"snmpd did not return within {START_WAIT_S} s") from None
    deadline = time.monotonic() + START_WAIT_S
    while time.monotonic() < deadline:
        pid = _read_pid(pid_file)
        if pid is not None and _is_our_agent(pid, conf):
            if "NET-SNMP version" in _log_tail(log, 200):
                return Agent(d, pid, listen, profile)
        elif done.returncode != 0:
            break
        time.sleep(POLL_S)
    pid = _read_pid(pid_file)
    if pid is not None and _is_our_agent(pid, conf):
        _terminate(pid, conf)
    raise AgentError(f"snmpd did not start on {listen} (exit {done.returncode}): "
                     f"{done.stderr.decode(errors='replace').strip()}\n{_log_tail(log)}")


def _terminate(pid: int, conf: str) -> None:
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + STOP_WAIT_S
        while time.monotonic() < deadline:
            if not _is_our_agent(pid, conf):
                return
            time.sleep(POLL_S)
    raise AgentError(f"snmpd (pid {pid}) did not end")


def stop_agent(directory: str) -> bool:
    """Stops the agent started in directory; False when none was running."""
    d, conf, _, pid_file, _ = _files(directory)
    pid = _read_pid(pid_file)
    if pid is None or not _is_our_agent(pid, conf):
        return False
    _terminate(pid, conf)
    return True


def _variant(args) -> pp.Profile:
    return pp.variant(pp.load_profile(args.profile), omit=args.omit,
                      sys_object_id=args.sys_object_id, sys_name=args.sys_name,
                      values=[tuple(pair) for pair in args.set])


def _users(args) -> List[pp.V3User]:
    users = []
    for fields, writable in [(u, False) for u in args.v3_user] + [(u, True) for u in args.v3_rwuser]:
        user = pp.V3User(*fields, writable=writable)
        user.validate()
        users.append(user)
    return users


def _write(text: str, out: Optional[str]) -> None:
    if out:
        tmp = out + ".tmp"
        with open(tmp, "w", encoding="latin-1") as f:
            f.write(text)
        os.replace(tmp, out)
    else:
        sys.stdout.write(text)


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)

    def variant_options(p):
        p.add_argument("profile")
        p.add_argument("--sys-object-id")
        p.add_argument("--sys-name")
        p.add_argument("--omit", action="append", default=[], metavar="OID_PREFIX")
        p.add_argument("--set", action="append", default=[], nargs=2, metavar=("OID", "VALUE"),
                       help="another value for an object of the profile, of the same type")

    def user_options(p):
        for flag in ("--v3-user", "--v3-rwuser"):
            p.add_argument(flag, nargs=6, action="append", default=[],
                           metavar=("NAME", "LEVEL", "AUTH", "AUTHPASS", "PRIV", "PRIVPASS"))
        p.add_argument("--v3-only", action="store_true",
                       help="no communities: answer SNMPv3 requests of the users only")

    p = sub.add_parser("config", help="print the snmpd configuration")
    variant_options(p)
    user_options(p)
    p.add_argument("--out")
    p = sub.add_parser("values", help="print the values, one object a line")
    variant_options(p)
    p.add_argument("--out")
    p = sub.add_parser("start", help="start snmpd in the current network namespace")
    variant_options(p)
    user_options(p)
    p.add_argument("--dir", required=True)
    p.add_argument("--listen", default=DEFAULT_LISTEN)
    p = sub.add_parser("stop", help="stop the agent of --dir")
    p.add_argument("--dir", required=True)
    args = parser.parse_args(argv)

    try:
        if args.command == "config":
            _write(pp.snmpd_config(_variant(args), _users(args), args.v3_only), args.out)
        elif args.command == "values":
            _write(pp.values_text(_variant(args)), args.out)
        elif args.command == "start":
            agent = start_agent(_variant(args), args.dir, args.listen, _users(args), args.v3_only)
            print(f"simulated printer running: pid {agent.pid}, {agent.listen}, {agent.dir}")
        else:
            if not stop_agent(args.dir):
                print(f"no agent running for {os.path.abspath(args.dir)}")
    except (pp.ProfileError, AgentError, OSError) as e:
        print(f"simprinter: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
