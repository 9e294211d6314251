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

. "$(dirname "$0")/private_net.sh"

dir=
stop_agent() {
  local pid
  pid=$(cat "${dir}/snmpd.pid" 2>/dev/null || true)
  # Only the snmpd started on this script's configuration.
  if [[ "${pid}" =~ ^[0-9]+$ ]] && tr '\0' ' ' <"/proc/${pid}/cmdline" 2>/dev/null | grep -qF "${dir}/snmpd.conf"; then
    net_stop "${pid}"
  fi
}
clean_up() {
  [ -z "${dir}" ] || stop_agent
  net_end
}
trap clean_up EXIT
trap 'exit 1' INT TERM

net_begin lurv3w$$ "${runner}" "${state}"
snmpd=$(command -v snmpd || true)
[ -n "${snmpd}" ] || { [ -x /usr/sbin/snmpd ] && snmpd=/usr/sbin/snmpd; }
[ -n "${snmpd}" ] || net_skip "snmpd is not installed"
dir=${net_dir}
# Upper bounds of the steps that wait.
agent_start_limit=10
program_limit=150

net_add_host
client=${net_host}
net_add_host
agent=${net_host}
agent4=192.0.2.11 agent6=2001:db8::b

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
net_run ip netns exec "${agent}" env MIBS= "${snmpd}" -C -c "${dir}/snmpd.conf" --persistentDir="${dir}/persist" \
  -Lf "${dir}/snmpd.log" -p "${dir}/snmpd.pid" -I "${modules_off}" udp:161,udp6:161
agent_up() { [ -s "${dir}/snmpd.pid" ] && grep -q "NET-SNMP version" "${dir}/snmpd.log" 2>/dev/null; }
if ! net_wait_for "${agent_start_limit}" agent_up; then
  echo "FAIL snmpd did not start within ${agent_start_limit} s"
  cat "${dir}/snmpd.log" 2>/dev/null
  exit 1
fi

# The program in the client's namespace.
net_run_program "${client}" "${program_limit}" LUR_V3_AGENT="${agent4}" LUR_V3_AGENT6="${agent6}" "${program}"
if [ "${net_status}" -ne 0 ]; then
  echo "the program failed (${net_status}); the agent's log:"
  tail -n 40 "${dir}/snmpd.log"
fi
exit "${net_status}"
