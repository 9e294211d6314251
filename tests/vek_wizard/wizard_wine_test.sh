#!/usr/bin/env bash
# wizard_wine_test.sh RUNNER STATE_DIR PROGRAM PRINTER_DIR USM_DEFAULTS: runs
# the Windows wizard test program (VekWizardTest.cpp) under Wine against
# simulated printers (PRINTER_DIR/simprinter.py, Debian's snmpd), on hosts of
# a private network made here: a bridge in a namespace of its own, the client
# (192.0.2.10, 2001:db8::a), printers 1 to 3 (192.0.2.11 to 13, 2001:db8::b
# to d) and an IPv6-only client (2001:db8::e, its IPv4 address and routes
# removed); tests/wine/private_net.sh builds it.  The program runs twice: on
# the client with every test but those of the IPv6-only computer, then on
# the IPv6-only client with those.  Every datagram, the broadcasts to
# 255.255.255.255 and ff02::1 included, stays inside these namespaces, which
# are removed on every exit.
#
# USM_DEFAULTS is the settings file the build compiled in: the printers serve
# its SNMPv3 user.  The UI mode of RUNNER (LUR_WINE_UI=1, set by ctest) puts
# the windows on the virtual display.
#
# Needs root, ip (iproute2), python3 and snmpd; without them it skips (77).
set -uo pipefail
runner=$1 state=$2 program=$3 printer_dir=$4 usm_defaults=$5

. "$(dirname "$0")/../wine/private_net.sh"

printers_started=0
clean_up() {
  local n
  for ((n = 1; n <= printers_started; n++)); do
    timeout "${net_command_limit}" python3 "${printer_dir}/simprinter.py" stop --dir "${net_dir}/p${n}" \
      >/dev/null 2>&1
  done
  net_end
}
trap clean_up EXIT
trap 'exit 1' INT TERM

net_begin lurwiz$$ "${runner}" "${state}"
command -v python3 >/dev/null || net_skip "python3 is not installed"
command -v snmpd >/dev/null || [ -x /usr/sbin/snmpd ] || net_skip "snmpd is not installed"
# Upper bounds of the steps that wait.
printer_limit=40
program_limit=900

# Hosts 0 to 4: the client, printers 1 to 3 and the IPv6-only computer.
for n in 0 1 2 3 4; do
  net_add_host
done
client=${net_prefix}h0
ipv6_client=${net_prefix}h4
net_run ip -n "${ipv6_client}" -4 addr flush dev eth0
net_run ip -n "${ipv6_client}" -4 route flush dev eth0

# The SNMPv3 user of the settings file, as simprinter.py takes it.
usm_value() {
  sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*\(.*[^[:space:]]\)[[:space:]]*$/\1/p" "${usm_defaults}" | head -n 1
}
auth=$(usm_value AuthProtocol)
priv=$(usm_value PrivProtocol)
user=(--v3-user "$(usm_value UserName)" "$(usm_value SecurityLevel)" "${auth#HMAC-}" "$(usm_value AuthPassPhrase)"
      "${priv}" "$(usm_value PrivPassPhrase)")

printers=
for n in 1 2 3; do
  profile=varnel2600
  extra=()
  [ "${n}" -eq 2 ] && extra=(--v3-only)
  [ "${n}" -eq 3 ] && profile=varnel3000
  if ! timeout "${printer_limit}" ip netns exec "${net_prefix}h${n}" python3 "${printer_dir}/simprinter.py" start \
      "${printer_dir}/profiles/${profile}.profile" --dir "${net_dir}/p${n}" --sys-name "lur-wiz-${n}" "${user[@]}" \
      "${extra[@]}" >"${net_dir}/step.log" 2>&1; then
    printers_started=${n}
    echo "FAIL printer ${n} did not start"
    cat "${net_dir}/step.log"
    exit 1
  fi
  printers_started=${n}
  link_local=$(ip -n "${net_prefix}h${n}" -6 -o addr show dev eth0 scope link | sed -n 's/.* inet6 \(fe80[^/]*\)\/.*/\1/p')
  [ -n "${link_local}" ] || { echo "FAIL printer ${n} has no link-local address"; exit 1; }
  printers="${printers}${printers:+;}192.0.2.$((10 + n)) 2001:db8::$(printf %x $((10 + n))) ${link_local}"
done

status=0
for pass in "${client} dual -VekWizardIpv6Only.*" "${ipv6_client} ipv6-only VekWizardIpv6Only.*"; do
  read -r ns kind filter <<<"${pass}"
  net_run_program "${ns}" "${program_limit}" LUR_WIZ_PRINTERS="${printers}" LUR_WIZ_CLIENT="${kind}" "${program}" \
    --gtest_filter="${filter}"
  if [ "${net_status}" -ne 0 ]; then
    echo "the program failed on the ${kind} client (${net_status})"
    status=1
  fi
done
exit "${status}"
