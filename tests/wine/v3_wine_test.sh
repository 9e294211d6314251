#!/usr/bin/env bash
# v3_wine_test.sh RUNNER STATE_DIR PROGRAM: runs the Windows SNMPv3 test
# program (V3WineTest.cpp) under Wine against Debian's snmpd, each on a host
# of a private network made here: a bridge in a namespace of its own and two
# hosts, the client (192.0.2.10, 2001:db8::a) and the agent (192.0.2.11,
# 2001:db8::b).  Every datagram, the broadcast to 255.255.255.255 included,
# stays inside these namespaces, which are removed on every exit.
#
# Needs root, ip (iproute2) and snmpd; without them it skips (77).
set -uo pipefail
runner=$1 state=$2 program=$3

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces"
command -v ip >/dev/null || skip "the ip command (iproute2) is not installed"
snmpd=$(command -v snmpd || true)
[ -n "${snmpd}" ] || { [ -x /usr/sbin/snmpd ] && snmpd=/usr/sbin/snmpd; }
[ -n "${snmpd}" ] || skip "snmpd is not installed"

prefix=lurv3w$$
bridge=${prefix}br
client=${prefix}h0
agent=${prefix}h1
client4=192.0.2.10 agent4=192.0.2.11
client6=2001:db8::a agent6=2001:db8::b
dir=$(mktemp -d /tmp/lur-v3wine.XXXXXX)
# Upper bounds of the steps that wait.
command_limit=20
agent_start_limit=10
program_limit=150

ip netns add "${bridge}" 2>/dev/null || { rm -rf "${dir}"; skip "cannot create a network namespace"; }

stop_agent() {
  local pid
  pid=$(cat "${dir}/snmpd.pid" 2>/dev/null || true)
  # Only the snmpd started on this script's configuration.
  if [[ "${pid}" =~ ^[0-9]+$ ]] && tr '\0' ' ' <"/proc/${pid}/cmdline" 2>/dev/null | grep -qF "${dir}/snmpd.conf"; then
    kill "${pid}" 2>/dev/null
    local i
    for i in $(seq 50); do
      kill -0 "${pid}" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "${pid}" 2>/dev/null || true
  fi
}

clean_up() {
  stop_agent
  # The client namespace's wineserver goes with the namespace; the main
  # prefix's server is left to the other tests and the clean-up fixture.
  if [ -e "/run/netns/${client}" ]; then
    timeout "${command_limit}" ip netns exec "${client}" "${runner}" "${state}" --stop >/dev/null 2>&1 || true
  fi
  local ns
  for ns in "${client}" "${agent}" "${bridge}"; do
    ip netns del "${ns}" 2>/dev/null || true
  done
  rm -rf "${dir}"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

. "$(dirname "$0")/netns_hosts.sh"
lur_add_bridge "${bridge}"
lur_add_host "${bridge}" "${client}" p0 "${client4}" "${client6}"
lur_add_host "${bridge}" "${agent}" p1 "${agent4}" "${agent6}"

# The agent: one configuration file only, state in the scratch folder.  The
# users and values are the ones V3WineTest.cpp expects.
mkdir -p "${dir}/persist"
cat >"${dir}/snmpd.conf" <<'EOF'
exactEngineID lur-v3-engine
sysName lur-v3-agent
sysLocation lur-v3-test
override 1.3.6.1.4.1.99999.7.0 integer 42
createUser lursha SHA "sha-auth-pass" AES "aes-priv-pass"
createUser lurmd5 MD5 "md5-auth-pass" DES "des-priv-pass"
createUser lurnone
rouser lursha priv
rouser lurmd5 priv
rouser lurnone noauth
EOF
modules_off=-hr_system,hrh_storage,hrh_filesys,hr_device,hr_other,hr_proc,hr_network,hr_print,hr_disk,hr_partition,hrSWInstalledTable,hrSWRunPerfTable,hrSWRunTable
# It listens on the wildcard address, where the broadcast arrives, and
# forks into the background once its endpoints are open.
run ip netns exec "${agent}" env MIBS= "${snmpd}" -C -c "${dir}/snmpd.conf" --persistentDir="${dir}/persist" \
  -Lf "${dir}/snmpd.log" -p "${dir}/snmpd.pid" -I "${modules_off}" udp:161,udp6:161
up=0
for i in $(seq $((agent_start_limit * 10))); do
  if [ -s "${dir}/snmpd.pid" ] && grep -q "NET-SNMP version" "${dir}/snmpd.log" 2>/dev/null; then
    up=1
    break
  fi
  sleep 0.1
done
if [ "${up}" -ne 1 ]; then
  echo "FAIL snmpd did not start within ${agent_start_limit} s"
  cat "${dir}/snmpd.log" 2>/dev/null
  exit 1
fi

# The program in the client's namespace, with a prefix and wineserver of its
# own there (the runner sees to that).
timeout "${program_limit}" ip netns exec "${client}" \
  env LUR_V3_AGENT="${agent4}" LUR_V3_AGENT6="${agent6}" "${runner}" "${state}" "${program}"
status=$?
if [ "${status}" -ne 0 ]; then
  echo "the program failed (${status}); the agent's log:"
  tail -n 40 "${dir}/snmpd.log"
  # A skip code of the program must not read as a skip of the whole test.
  [ "${status}" -eq 77 ] && status=1
fi
exit "${status}"
