# Pieces of the runners that put a Windows test program and its peers on
# hosts of a private network (sourced): a bridge in a namespace of its own,
# and hosts joined to it, each a namespace with lo and eth0.  The caller
# sets `dir` (its scratch folder) and `command_limit` (seconds a step may
# take) and removes the namespaces itself.

run() {  # run COMMAND...: a step of the set-up that must work
  if ! timeout "${command_limit}" "$@" >"${dir}/step.log" 2>&1; then
    echo "FAIL set-up step: $*"
    cat "${dir}/step.log"
    exit 1
  fi
}

# lur_add_bridge NS: the bridge's namespace (made by the caller) forwards
# frames only.
lur_add_bridge() {
  run ip netns exec "$1" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
  run ip -n "$1" link set lo up
  run ip -n "$1" link add br0 type bridge mcast_snooping 0
  run ip -n "$1" link set br0 up
}

# lur_add_host BRIDGE NS PORT ADDR4 ADDR6: host NS on the bridge's port PORT
# with ADDR4/24 ("-" for a host without IPv4) and ADDR6/64, its link-local
# address ready at once (no duplicate address detection), and default
# routes, which the broadcasts need to leave the host.
lur_add_host() {
  local bridge=$1 ns=$2 port=$3 addr4=$4 addr6=$5
  run ip netns add "${ns}"
  run ip netns exec "${ns}" sysctl -qw net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0
  run ip -n "${ns}" link set lo up
  run ip -n "${bridge}" link add "${port}" type veth peer name eth0 netns "${ns}"
  run ip -n "${bridge}" link set "${port}" master br0 up
  if [ "${addr4}" != - ]; then
    run ip -n "${ns}" addr add "${addr4}/24" broadcast + dev eth0
  fi
  run ip -n "${ns}" addr add "${addr6}/64" dev eth0 nodad
  run ip -n "${ns}" link set eth0 up
  if [ "${addr4}" != - ]; then
    run ip -n "${ns}" route add default dev eth0
  fi
  run ip -n "${ns}" -6 route add default dev eth0
}
