# private_net.sh: sourced by the scripts that run a Windows test program under
# Wine on a private network of network namespaces: a bridge in a namespace of
# its own and hosts hung on it, host N at 192.0.2.(10+N) and 2001:db8::(a+N).
# Every datagram, a broadcast to 255.255.255.255 included, stays inside these
# namespaces.
#
#   net_check                     skips (77) without root or ip
#   net_begin NAME RUNNER STATE   net_check; makes the scratch folder
#                                 ${net_dir} and the bridge
#   net_add_host                  one more host; its namespace in ${net_host}
#   net_run COMMAND...            a set-up step that must work (bounded)
#   net_wait_for SECONDS TEST...  waits, bounded, until TEST... succeeds
#   net_run_program HOST LIMIT COMMAND...
#                                 runs COMMAND (after env assignments: the
#                                 program) through the Wine runner in HOST's
#                                 namespace; the status in ${net_status}, a
#                                 skip of the program (77) counted as failure
#   net_stop PID                  ends a process this script started (TERM,
#                                 then KILL after 5 s)
#   net_end                       stops the wineservers of the hosts that ran
#                                 a program, removes the namespaces and the
#                                 scratch folder
#
# The caller traps EXIT, before net_begin, with a clean-up of its own that
# ends with net_end.

net_command_limit=20
net_bridge= net_dir= net_runner= net_state=
net_hosts=() net_wine_hosts=() net_program_pid=

net_skip() { echo "skipped: $*"; exit 77; }

net_check() {
  [ "$(id -u)" -eq 0 ] || net_skip "needs root for network namespaces"
  command -v ip >/dev/null || net_skip "the ip command (iproute2) is not installed"
}

net_begin() {
  net_prefix=$1 net_runner=$2 net_state=$3
  net_check
  net_dir=$(mktemp -d "/tmp/${net_prefix}.XXXXXX")
  ip netns add "${net_prefix}br" 2>/dev/null || net_skip "cannot create a network namespace"
  net_bridge=${net_prefix}br
  # The bridge's namespace forwards frames only.
  net_run ip netns exec "${net_bridge}" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 \
    net.ipv6.conf.default.disable_ipv6=1
  net_run ip -n "${net_bridge}" link set lo up
  net_run ip -n "${net_bridge}" link add br0 type bridge mcast_snooping 0
  net_run ip -n "${net_bridge}" link set br0 up
}

net_run() {
  if ! timeout "${net_command_limit}" "$@" >"${net_dir}/step.log" 2>&1; then
    echo "FAIL set-up step: $*"
    cat "${net_dir}/step.log"
    exit 1
  fi
}

net_add_host() {
  local n=${#net_hosts[@]}
  net_host=${net_prefix}h${n}
  local addr4=192.0.2.$((10 + n)) addr6
  addr6=2001:db8::$(printf '%x' $((10 + n)))
  net_hosts+=("${net_host}")
  net_run ip netns add "${net_host}"
  net_run ip netns exec "${net_host}" sysctl -qw net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0
  net_run ip -n "${net_host}" link set lo up
  net_run ip -n "${net_bridge}" link add "p${n}" type veth peer name eth0 netns "${net_host}"
  net_run ip -n "${net_bridge}" link set "p${n}" master br0 up
  net_run ip -n "${net_host}" addr add "${addr4}/24" broadcast + dev eth0
  net_run ip -n "${net_host}" addr add "${addr6}/64" dev eth0 nodad
  net_run ip -n "${net_host}" link set eth0 up
  # 255.255.255.255 needs a route to leave the host.
  net_run ip -n "${net_host}" route add default dev eth0
  net_run ip -n "${net_host}" -6 route add default dev eth0
}

net_wait_for() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

net_run_program() {
  local host=$1 limit=$2
  shift 2
  local vars=()
  while [ $# -gt 0 ] && [[ "$1" == *=* ]]; do
    vars+=("$1")
    shift
  done
  net_wine_hosts+=("${host}")
  # The runner gives the program a prefix and wineserver of its own in the
  # host's namespace.  Waiting for it in the background lets a signal end
  # the script (and net_end the program) at once.
  timeout "${limit}" ip netns exec "${host}" env "${vars[@]}" "${net_runner}" "${net_state}" "$@" &
  net_program_pid=$!
  wait "${net_program_pid}"
  net_status=$?
  net_program_pid=
  # A skip code of the program must not read as a skip of the whole test.
  [ "${net_status}" -eq 77 ] && net_status=1
  return 0
}

net_stop() {
  local pid=$1 i
  kill "${pid}" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "${pid}" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "${pid}" 2>/dev/null || true
}

net_end() {
  [ -z "${net_program_pid}" ] || net_stop "${net_program_pid}"
  # A host's wineserver goes with its namespace; the main prefix's server is
  # left to the other tests and the clean-up fixture.
  local ns
  for ns in $(printf '%s\n' "${net_wine_hosts[@]}" | sort -u); do
    if [ -e "/run/netns/${ns}" ]; then
      timeout "${net_command_limit}" ip netns exec "${ns}" "${net_runner}" "${net_state}" --stop \
        >/dev/null 2>&1 || true
    fi
  done
  for ns in "${net_hosts[@]}" ${net_bridge}; do
    ip netns del "${ns}" 2>/dev/null || true
  done
  [ -z "${net_dir}" ] || rm -rf "${net_dir}"
}
