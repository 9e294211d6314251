#!/usr/bin/env bash
# The main job on a private network: the simulated printer on one host, the
# TIQ client tool on another, found by broadcast and then reached by address,
# over SNMPv1 and then over SNMPv3 with the library's default SNMPv3 user.
#
#   bash tools/lib/mainjob.sh BIN_DIR [PROFILE]
#
# BIN_DIR is a Linux build's bin folder (tiqtool, zeltrak5.so and the
# platform stand-ins); PROFILE a printer profile (default: the supported
# model, tests/printer/profiles/varnel2600.profile).  Needs root: it builds
# network namespaces joined by a bridge, as the test harness does
# (tests/netharness/): a bridge namespace, host 0 (the client) with
# 192.0.2.10 and 2001:db8::a, host 1 (the printer) with 192.0.2.11 and
# 2001:db8::b, link-local addresses ready, duplicate address detection off,
# default routes on eth0.  Every packet stays inside these namespaces; they
# are removed on exit.  The printer serves the default SNMPv3 user of the
# settings file that the build compiled in (TIQ_USM_DEFAULTS_FILE in the
# build's CMakeCache.txt next to BIN_DIR, else config/usm-defaults.ini); its
# pass phrases are never printed.  Then the driver host (tools/jomvektool)
# reads the printer through zelvek3 by its port and by a try address, and a
# second printer, host 2 (192.0.2.12, 2001:db8::c), that answers only
# SNMPv3.  Exit status: 0 when all runs succeed, 1 when one fails, 77
# without root (nothing is done then).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: bash tools/lib/mainjob.sh BIN_DIR [PROFILE]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
profile=${2:-${root}/tests/printer/profiles/varnel2600.profile}
if [ "$(id -u)" -ne 0 ]; then
  echo "mainjob: building the private network (network namespaces) needs root; run as root" >&2
  exit 77
fi
for program in "${bin}/tiqtool" "${bin}/zeltrak5.so" "${bin}/jomvektool" "${bin}/zelvek3.so" "${bin}/addreso.so"; do
  if [ ! -x "${program}" ] && [ ! -f "${program}" ]; then
    echo "mainjob: ${program} is missing: build the tool first" >&2
    exit 1
  fi
done

# Time limits: every command on the network has its own.
readonly COMMAND_S=10        # one ip or sysctl command
readonly LINK_WAIT_TRIES=100 # link-local addresses: 100 x 0.05 s
readonly TOOL_S=180          # one run of the tool (its waits are its time-outs)
readonly TOOL_TIMEOUT_MS=${LUR_MAINJOB_TIMEOUT_MS:-1000}
readonly TOOL_RETRIES=${LUR_MAINJOB_RETRIES:-1}

prefix="lurjob$$"
bridge="${prefix}br"
client="${prefix}h0"
printer="${prefix}h1"
printer_v3="${prefix}h2"
client_ipv4=192.0.2.10
printer_ipv4=192.0.2.11
printer_v3_ipv4=192.0.2.12
work=""
made=()

run_ip() {
  timeout -k 2 "${COMMAND_S}" ip "$@"
}

# Namespaces of an earlier run whose process is gone (killed before its
# clean-up ran).
remove_stale() {
  local name rest pid
  for name in $(timeout "${COMMAND_S}" ip netns list 2>/dev/null | awk '{print $1}'); do
    case "${name}" in lurjob[0-9]*) ;; *) continue ;; esac
    rest=${name#lurjob}
    pid=${rest%%[!0-9]*}
    if [ -n "${pid}" ] && [ ! -d "/proc/${pid}" ]; then
      run_ip netns del "${name}" 2>/dev/null || true
    fi
  done
}

clean_up() {
  local status=$?
  trap - EXIT INT TERM
  local agent
  for agent in printer printer-v3; do
    if [ -n "${work}" ] && [ -f "${work}/${agent}/snmpd.pid" ]; then
      timeout -k 2 20 python3 "${root}/tests/printer/simprinter.py" stop --dir "${work}/${agent}" >/dev/null 2>&1 || true
    fi
  done
  local ns
  for ns in "${made[@]}"; do
    run_ip netns del "${ns}" 2>/dev/null || true
  done
  if [ -n "${work}" ]; then
    rm -rf "${work}"
  fi
  exit "${status}"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# ---- the network -------------------------------------------------------------

remove_stale
work=$(mktemp -d /tmp/lurjob.XXXXXX)

# The bridge's namespace forwards frames only: no addresses of its own.
run_ip netns add "${bridge}"
made+=("${bridge}")
run_ip netns exec "${bridge}" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
run_ip -n "${bridge}" link set lo up
run_ip -n "${bridge}" link add br0 type bridge mcast_snooping 0
run_ip -n "${bridge}" link set br0 up

add_host() {
  local ns=$1 index=$2 ipv4=$3 ipv6=$4
  run_ip netns add "${ns}"
  made+=("${ns}")
  run_ip netns exec "${ns}" sysctl -qw net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0
  run_ip -n "${ns}" link set lo up
  run_ip -n "${bridge}" link add "p${index}" type veth peer name eth0 netns "${ns}"
  run_ip -n "${bridge}" link set "p${index}" master br0 up
  run_ip -n "${ns}" addr add "${ipv4}/24" broadcast + dev eth0
  run_ip -n "${ns}" addr add "${ipv6}/64" dev eth0 nodad
  run_ip -n "${ns}" link set eth0 up
  # 255.255.255.255 and ff02::1 need routes to leave eth0.
  run_ip -n "${ns}" route add default dev eth0
  run_ip -n "${ns}" -6 route add default dev eth0
}
add_host "${client}" 0 "${client_ipv4}" 2001:db8::a
add_host "${printer}" 1 "${printer_ipv4}" 2001:db8::b
add_host "${printer_v3}" 2 "${printer_v3_ipv4}" 2001:db8::c

# The link-local addresses appear once the links are up.
for ns in "${client}" "${printer}" "${printer_v3}"; do
  ready=0
  for ((try = 0; try < LINK_WAIT_TRIES; ++try)); do
    addr=$(run_ip -n "${ns}" -6 -o addr show dev eth0 scope link 2>/dev/null || true)
    link=$(run_ip -n "${ns}" -o link show dev eth0 2>/dev/null || true)
    if [[ "${addr}" == *"inet6 fe80"* && "${addr}" != *tentative* && "${link}" == *LOWER_UP* ]]; then
      ready=1
      break
    fi
    sleep 0.05
  done
  if [ "${ready}" -ne 1 ]; then
    echo "mainjob: eth0 of ${ns} did not come up" >&2
    exit 1
  fi
done

# ---- the printer's SNMPv3 user -------------------------------------------------

# The settings file of the default credentials that the build compiled in.
usm_file=""
if [ -f "${bin}/../CMakeCache.txt" ]; then
  usm_file=$(sed -n 's/^TIQ_USM_DEFAULTS_FILE:[A-Z]*=//p' "${bin}/../CMakeCache.txt" | head -n 1)
fi
if [ -z "${usm_file}" ] || [ ! -f "${usm_file}" ]; then
  usm_file=${root}/config/usm-defaults.ini
fi

# The value of one key of the file's [usm] section (blanks at either end
# dropped, as the build does).
usm_value() {
  awk -v key="$1" '
    { sub(/\r$/, "") }
    /^[ \t]*([;#]|$)/ { next }
    /^[ \t]*\[/ { section = $0; gsub(/[][ \t]/, "", section); next }
    section == "usm" && match($0, /^[ \t]*[A-Za-z]+[ \t]*=/) {
      name = substr($0, RSTART, RLENGTH); gsub(/[ \t=]/, "", name)
      if (name == key) { value = substr($0, RSTART + RLENGTH); gsub(/^[ \t]+|[ \t]+$/, "", value); print value; exit }
    }' "${usm_file}"
}

usm_user=$(usm_value UserName)
usm_level=$(usm_value SecurityLevel)
usm_auth=-
usm_auth_pass=-
usm_priv=-
usm_priv_pass=-
if [ "${usm_level}" = authNoPriv ] || [ "${usm_level}" = authPriv ]; then
  case "$(usm_value AuthProtocol)" in HMAC-SHA) usm_auth=SHA ;; *) usm_auth=MD5 ;; esac
  usm_auth_pass=$(usm_value AuthPassPhrase)
fi
if [ "${usm_level}" = authPriv ]; then
  case "$(usm_value PrivProtocol)" in AES) usm_priv=AES ;; *) usm_priv=DES ;; esac
  usm_priv_pass=$(usm_value PrivPassPhrase)
fi
if [ -z "${usm_user}" ] || [ -z "${usm_level}" ] || [ -z "${usm_auth_pass}" ] || [ -z "${usm_priv_pass}" ]; then
  echo "mainjob: ${usm_file} does not give the default SNMPv3 user in full" >&2
  exit 1
fi

# ---- the printer ---------------------------------------------------------------

echo "=== simulated printer: $(basename "${profile}") on ${printer} (${printer_ipv4}, 2001:db8::b), client ${client} (${client_ipv4})"
echo "=== SNMPv3 user of the printer: ${usm_user} (${usm_level}, ${usm_auth}, ${usm_priv}) from ${usm_file}"
timeout -k 2 30 ip netns exec "${printer}" python3 "${root}/tests/printer/simprinter.py" start "${profile}" \
  --dir "${work}/printer" --listen udp:161,udp6:161 \
  --v3-user "${usm_user}" "${usm_level}" "${usm_auth}" "${usm_auth_pass}" "${usm_priv}" "${usm_priv_pass}"

# ---- the tool ------------------------------------------------------------------

status=0
run_tool() {
  echo
  echo "=== tiqtool $*"
  local rc=0
  timeout -k 5 "${TOOL_S}" ip netns exec "${client}" "${bin}/tiqtool" --timeout "${TOOL_TIMEOUT_MS}" \
    --retries "${TOOL_RETRIES}" "$@" || rc=$?
  echo "=== tiqtool exit status ${rc}"
  [ "${rc}" -eq 0 ] || status=1
}
run_tool --find
run_tool --address "${printer_ipv4}"
# SNMPv3 with the library's default user, which the printer serves.
run_tool --snmp-version 3 --find
run_tool --snmp-version 3 --address "${printer_ipv4}"

# ---- the driver host -------------------------------------------------------------

# zelvek3 as a printer driver uses it: the device reads the printer behind
# the driver's port (resolved by the address-resolution fixture) or at the
# try address; the SNMPv3-only printer is set up with the default SNMPv3
# credentials once SNMPv1 has failed.
# A second printer of the same model that answers only SNMPv3 (no community);
# it starts after the searches of tiqtool, which count the printers found.
echo "=== simulated printer answering only SNMPv3: ${printer_v3} (${printer_v3_ipv4}, 2001:db8::c)"
timeout -k 2 30 ip netns exec "${printer_v3}" python3 "${root}/tests/printer/simprinter.py" start "${profile}" \
  --dir "${work}/printer-v3" --listen udp:161,udp6:161 --sys-name VARNEL2600-SNMPV3 --v3-only \
  --v3-user "${usm_user}" "${usm_level}" "${usm_auth}" "${usm_auth_pass}" "${usm_priv}" "${usm_priv_pass}"
readonly HOST_TIMEOUT_S=$(( (TOOL_TIMEOUT_MS + 999) / 1000 ))
run_host() {
  echo
  echo "=== jomvektool $*"
  local rc=0
  timeout -k 5 "${TOOL_S}" ip netns exec "${client}" "${bin}/jomvektool" --retr-timeout "${HOST_TIMEOUT_S}" \
    --retr-retries "${TOOL_RETRIES}" --resolver addreso.dll --management zeltrak5.dll "$@" || rc=$?
  echo "=== jomvektool exit status ${rc}"
  [ "${rc}" -eq 0 ] || status=1
}
run_host --mode 1 --port "IP_${printer_ipv4}"
run_host --mode 3 --try-address "${printer_ipv4}"
run_host --mode 1 --port "IP_${printer_v3_ipv4}"
exit "${status}"
