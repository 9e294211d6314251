# Private networks of network namespaces for scripts (source it):
# a bridge in a namespace of its own and hosts joined to it by veth pairs,
# with addresses from 192.0.2.0/24 and 2001:db8::/64.  Every frame, the
# broadcasts and multicasts included, stays inside these namespaces.
#
#   . tools/lib/netns.sh
#   lur_net_available || skip "${LUR_NET_WHY}"
#   trap 'lur_net_remove' EXIT
#   lur_net_bridge PREFIX                   the bridge namespace PREFIXbr
#   lur_net_host NAME IPV4 [IPV6]           a host; without IPV6 it has no IPv6
#   lur_net_wait_link NAME                  its eth0 up with a link-local address
#   lur_net_remove                          every namespace made, in reverse
#
# The functions answer non-zero (after printing the failed step and its
# output on standard error) when a step fails; every command has a time
# limit.  Needs root and ip (iproute2).

LUR_NET_COMMAND_S=${LUR_NET_COMMAND_S:-20}
LUR_NET_BRIDGE=""
LUR_NET_MADE=()
LUR_NET_WHY=""

# True when this process may build namespaces; otherwise LUR_NET_WHY says why.
lur_net_available() {
  if [ "$(id -u)" -ne 0 ]; then
    LUR_NET_WHY="needs root for network namespaces"
  elif ! command -v ip >/dev/null; then
    LUR_NET_WHY="the ip command (iproute2) is not installed"
  else
    return 0
  fi
  return 1
}

# lur_net_step COMMAND...: one set-up step that must work.  Its output goes
# to a file, not a pipe: a daemon it starts may keep a pipe open for ever.
lur_net_step() {
  local log status=0
  log=$(mktemp /tmp/lur-net-step.XXXXXX)
  timeout -k 2 "${LUR_NET_COMMAND_S}" "$@" >"${log}" 2>&1 </dev/null || status=$?
  if [ "${status}" -ne 0 ]; then
    echo "set-up step failed: $*" >&2
    cat "${log}" >&2
  fi
  rm -f "${log}"
  return "${status}"
}

# lur_net_bridge PREFIX: the namespace PREFIXbr with bridge br0, which only
# forwards frames (no addresses, no IPv6 of its own; multicast goes to every
# port).  Answers 2 when no namespace can be made at all.
lur_net_bridge() {
  LUR_NET_BRIDGE="$1br"
  lur_net_step ip netns add "${LUR_NET_BRIDGE}" 2>/dev/null || return 2
  LUR_NET_MADE+=("${LUR_NET_BRIDGE}")
  lur_net_step ip netns exec "${LUR_NET_BRIDGE}" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 \
    net.ipv6.conf.default.disable_ipv6=1 &&
    lur_net_step ip -n "${LUR_NET_BRIDGE}" link set lo up &&
    lur_net_step ip -n "${LUR_NET_BRIDGE}" link add br0 type bridge mcast_snooping 0 &&
    lur_net_step ip -n "${LUR_NET_BRIDGE}" link set br0 up
}

# lur_net_host NAME IPV4 [IPV6]: namespace NAME with eth0 on the bridge
# (port p<n>), its addresses, and default routes on eth0 (255.255.255.255
# and ff02::1 need them to leave the host).  With IPV6, duplicate address
# detection is off so that the address works at once; without it the host
# has IPv6 switched off.
lur_net_host() {
  local ns=$1 ipv4=$2 ipv6=${3:-}
  local port="p${#LUR_NET_MADE[@]}"
  lur_net_step ip netns add "${ns}" || return 1
  LUR_NET_MADE+=("${ns}")
  if [ -n "${ipv6}" ]; then
    lur_net_step ip netns exec "${ns}" sysctl -qw net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0
  else
    lur_net_step ip netns exec "${ns}" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 \
      net.ipv6.conf.default.disable_ipv6=1
  fi || return 1
  lur_net_step ip -n "${ns}" link set lo up &&
    lur_net_step ip -n "${LUR_NET_BRIDGE}" link add "${port}" type veth peer name eth0 netns "${ns}" &&
    lur_net_step ip -n "${LUR_NET_BRIDGE}" link set "${port}" master br0 up &&
    lur_net_step ip -n "${ns}" addr add "${ipv4}/24" broadcast + dev eth0 || return 1
  if [ -n "${ipv6}" ]; then
    lur_net_step ip -n "${ns}" addr add "${ipv6}/64" dev eth0 nodad || return 1
  fi
  lur_net_step ip -n "${ns}" link set eth0 up &&
    lur_net_step ip -n "${ns}" route add default dev eth0 || return 1
  if [ -n "${ipv6}" ]; then
    lur_net_step ip -n "${ns}" -6 route add default dev eth0 || return 1
  fi
}

# lur_net_wait_link NAME: waits (at most 5 s) until eth0 of host NAME is up
# with its IPv6 link-local address, which multicasts to ff02::1 leave from.
lur_net_wait_link() {
  local try addr link
  for ((try = 0; try < 100; ++try)); do
    addr=$(timeout -k 2 "${LUR_NET_COMMAND_S}" ip -n "$1" -6 -o addr show dev eth0 scope link 2>/dev/null || true)
    link=$(timeout -k 2 "${LUR_NET_COMMAND_S}" ip -n "$1" -o link show dev eth0 2>/dev/null || true)
    if [[ "${addr}" == *"inet6 fe80"* && "${addr}" != *tentative* && "${link}" == *LOWER_UP* ]]; then
      return 0
    fi
    sleep 0.05
  done
  echo "eth0 of $1 did not come up" >&2
  return 1
}

# Removes the namespaces made, hosts before the bridge.
lur_net_remove() {
  local i
  for ((i = ${#LUR_NET_MADE[@]} - 1; i >= 0; i--)); do
    timeout -k 2 "${LUR_NET_COMMAND_S}" ip netns del "${LUR_NET_MADE[i]}" 2>/dev/null || true
  done
  LUR_NET_MADE=()
}
