#!/usr/bin/env bash
# wizard_wine_test.sh RUNNER STATE_DIR PROGRAM PRINTER_DIR USM_DEFAULTS: runs
# the Windows wizard test program (VekWizardTest.cpp) under Wine against
# simulated printers (PRINTER_DIR/simprinter.py, Debian's snmpd), on hosts of
# a private network made here: a bridge in a namespace of its own, the client
# (192.0.2.10, 2001:db8::a), printers 1 to 3 (192.0.2.11 to 13, 2001:db8::b
# to d) and an IPv6-only client (2001:db8::e, no IPv4).  The program runs
# twice: on the client with every test but those of the IPv6-only computer,
# then on the IPv6-only client with those.  Every datagram, the broadcasts to
# 255.255.255.255, 192.0.2.255 and ff02::1 included, stays inside these
# namespaces, which are removed on every exit.
#
# USM_DEFAULTS is the settings file the build compiled in: the printers serve
# its SNMPv3 user.  The UI mode of RUNNER (LUR_WINE_UI=1, set by ctest) puts
# the windows on the virtual display.
#
# Needs root, ip (iproute2), python3 and snmpd; without them it skips (77).
set -uo pipefail
runner=$1 state=$2 program=$3 printer_dir=$4 usm_defaults=$5

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces"
command -v ip >/dev/null || skip "the ip command (iproute2) is not installed"
command -v python3 >/dev/null || skip "python3 is not installed"
command -v snmpd >/dev/null || [ -x /usr/sbin/snmpd ] || skip "snmpd is not installed"

prefix=lurwiz$$
bridge=${prefix}br
client=${prefix}h0
ipv6_client=${prefix}h4
dir=$(mktemp -d /tmp/lur-wizwine.XXXXXX)
# Upper bounds of the steps that wait.
command_limit=20
printer_limit=40
program_limit=400

ip netns add "${bridge}" 2>/dev/null || { rm -rf "${dir}"; skip "cannot create a network namespace"; }

clean_up() {
  local n ns
  for n in 1 2 3; do
    [ -d "${dir}/p${n}" ] && timeout "${command_limit}" python3 "${printer_dir}/simprinter.py" stop --dir "${dir}/p${n}" \
      >/dev/null 2>&1
  done
  # The clients' wineservers go with their namespaces; the main prefix's
  # server is left to the other tests and the clean-up fixture.
  for ns in "${client}" "${ipv6_client}"; do
    if [ -e "/run/netns/${ns}" ]; then
      timeout "${command_limit}" ip netns exec "${ns}" "${runner}" "${state}" --stop >/dev/null 2>&1 || true
    fi
  done
  for n in 0 1 2 3 4; do
    ip netns del "${prefix}h${n}" 2>/dev/null || true
  done
  ip netns del "${bridge}" 2>/dev/null || true
  rm -rf "${dir}"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

. "$(dirname "$0")/../wine/netns_hosts.sh"
lur_add_bridge "${bridge}"
for n in 0 1 2 3 4; do
  addr4=192.0.2.$((10 + n))
  # Host 4 is the IPv6-only computer.
  [ "${n}" -eq 4 ] && addr4=-
  lur_add_host "${bridge}" "${prefix}h${n}" "p${n}" "${addr4}" "2001:db8::$(printf %x $((10 + n)))"
done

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
  if ! timeout "${printer_limit}" ip netns exec "${prefix}h${n}" python3 "${printer_dir}/simprinter.py" start \
      "${printer_dir}/profiles/${profile}.profile" --dir "${dir}/p${n}" --sys-name "lur-wiz-${n}" "${user[@]}" \
      "${extra[@]}" >"${dir}/step.log" 2>&1; then
    echo "FAIL printer ${n} did not start"
    cat "${dir}/step.log"
    exit 1
  fi
  link_local=$(ip -n "${prefix}h${n}" -6 -o addr show dev eth0 scope link | sed -n 's/.* inet6 \(fe80[^/]*\)\/.*/\1/p')
  [ -n "${link_local}" ] || { echo "FAIL printer ${n} has no link-local address"; exit 1; }
  printers="${printers}${printers:+;}192.0.2.$((10 + n)) 2001:db8::$(printf %x $((10 + n))) ${link_local}"
done

status=0
for pass in "${client} dual -VekWizardIpv6Only.*" "${ipv6_client} ipv6-only VekWizardIpv6Only.*"; do
  read -r ns kind filter <<<"${pass}"
  # A prefix and wineserver of its own in each client's namespace (the
  # runner sees to that).
  timeout "${program_limit}" ip netns exec "${ns}" env LUR_WIZ_PRINTERS="${printers}" LUR_WIZ_CLIENT="${kind}" \
    "${runner}" "${state}" "${program}" --gtest_filter="${filter}"
  result=$?
  if [ "${result}" -ne 0 ]; then
    echo "the program failed on the ${kind} client (${result})"
    # A skip code of the program must not read as a skip of the whole test.
    status=1
  fi
done
exit "${status}"
