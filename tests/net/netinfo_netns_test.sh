#!/usr/bin/env bash
# netinfo_netns_test.sh RUNNER STATE_DIR PROGRAM: runs netinfo_host_test in a
# network namespace made here, whose tables it then reads: eth0 with
# 192.0.2.10/24, eth1 with 198.51.100.10/24, the default route through
# 198.51.100.1 on eth1 and a host route to 192.0.2.200 on eth1.  RUNNER "-"
# runs the program itself (Linux); otherwise it is tools/wine-run.sh.  Nothing
# is sent: the program only reads the tables.  Needs root and ip; skips (77)
# without them.
set -uo pipefail
runner=$1 state=$2 program=$3

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces"
command -v ip >/dev/null || skip "the ip command (iproute2) is not installed"
ns=lurnetinfo$$
command_limit=20
program_limit=150

ip netns add "${ns}" 2>/dev/null || skip "cannot create a network namespace"
clean_up() {
  if [ "${runner}" != "-" ]; then
    timeout "${command_limit}" ip netns exec "${ns}" "${runner}" "${state}" --stop >/dev/null 2>&1 || true
  fi
  ip netns del "${ns}" 2>/dev/null || true
}
trap clean_up EXIT
trap 'exit 1' INT TERM

run() {  # run COMMAND...: a set-up step that must work
  local out
  if ! out=$(timeout "${command_limit}" "$@" 2>&1); then
    echo "FAIL set-up step: $*"
    echo "${out}"
    exit 1
  fi
}

run ip -n "${ns}" link set lo up
# Each interface is one end of a veth pair whose other end stays in the
# namespace too, so that both have a carrier and nothing leaves.
for i in 0 1; do
  run ip -n "${ns}" link add "eth${i}" type veth peer name "peer${i}"
  run ip -n "${ns}" link set "peer${i}" up
done
run ip -n "${ns}" addr add 192.0.2.10/24 dev eth0
run ip -n "${ns}" addr add 198.51.100.10/24 dev eth1
run ip -n "${ns}" link set eth0 up
run ip -n "${ns}" link set eth1 up
run ip -n "${ns}" route add default via 198.51.100.1 dev eth1
run ip -n "${ns}" route add 192.0.2.200/32 dev eth1

# On its subnet, behind the default route, over the host route, on the
# other subnet.
cases=192.0.2.77=192.0.2.10,203.0.113.5=198.51.100.10,192.0.2.200=198.51.100.10,198.51.100.50=198.51.100.10
if [ "${runner}" = "-" ]; then
  timeout "${program_limit}" ip netns exec "${ns}" env LUR_NETINFO_CASES="${cases}" "${program}"
else
  timeout "${program_limit}" ip netns exec "${ns}" env LUR_NETINFO_CASES="${cases}" "${runner}" "${state}" "${program}"
fi
status=$?
if [ "${status}" -ne 0 ]; then
  echo "the program failed (${status}); the namespace's routes:"
  ip -n "${ns}" route show table all 2>&1 | head -40
  [ "${status}" -eq 77 ] && status=1
fi
exit "${status}"
