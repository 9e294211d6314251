#!/usr/bin/env bash
# hostile_wine_test.sh RUNNER STATE_DIR PROGRAM AGENT PROFILE: runs the
# Windows build of the hostile-agent table (PROGRAM, HostileAgentTest.cpp)
# under Wine.  The table's rows are shared out among a few lanes that run at
# the same time, each on a private network of its own
# (tests/wine/private_net.sh): host 0 the client, host 1 the agent, host 2
# the stranger.  A lane takes the next row nobody has taken, starts AGENT
# (hostile_agent.py) on PROFILE in the row's mode and runs the row in a run
# of PROGRAM of its own on the client host.  Every datagram, the broadcasts
# included, stays inside the lanes' namespaces.
#
# Needs root, ip (iproute2) and python3; without them it skips (77).
set -uo pipefail
runner=$1 state=$2 program=$3 agent_script=$4 profile=$5

. "$(dirname "$0")/../wine/private_net.sh"

# The client's timing as the rows use it (HostileAgentTest.cpp); the agent's
# late answers follow it.
timeout_ms=500 retries=1
stranger_port=9161
# The walk to the row bound takes longest: two lanes let the other rows run
# beside it.
lanes=2
# Upper bounds of the steps that wait.
start_limit=10
list_limit=60
# Above the largest bound of a row that runs (the walk to the row bound).
row_limit=300
lock_limit=10

net_check
command -v python3 >/dev/null || net_skip "python3 is not installed"
dir=$(mktemp -d /tmp/lurhostw$$.XXXXXX)
lane_pids=()
clean_up() {
  local pid
  for pid in "${lane_pids[@]}"; do
    kill "${pid}" 2>/dev/null || true
  done
  # Each lane removes its own network; its waits are bounded.
  wait
  rm -rf "${dir}"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

# The rows, from the program itself: "Modes/HostileAgentTest.AnswersWithinTheBound/MODE_CALL".
# Listing sends nothing, so it runs where the script runs.
timeout "${list_limit}" "${runner}" "${state}" "${program}" --gtest_list_tests >"${dir}/list.txt" 2>"${dir}/list.err"
list_status=$?
if [ "${list_status}" -ne 0 ]; then
  echo "FAIL listing the rows (${list_status})"
  cat "${dir}/list.txt" "${dir}/list.err"
  exit 1
fi
suite=
rows=()
while IFS= read -r line; do
  line=${line%$'\r'}
  if [[ "${line}" =~ ^([A-Za-z0-9_/]+\.)$ ]]; then
    suite=${BASH_REMATCH[1]}
  elif [[ "${line}" =~ ^\ \ ([A-Za-z0-9_/]+) ]]; then
    rows+=("${suite}${BASH_REMATCH[1]}")
  fi
done <"${dir}/list.txt"
[ "${#rows[@]}" -gt 0 ] || { echo "FAIL the program lists no rows"; cat "${dir}/list.txt"; exit 1; }

echo 0 >"${dir}/next"

# next_row: the next row no lane has taken, in ${row}; false when none is
# left.
next_row() {
  local i
  exec 7>>"${dir}/next.lock"
  flock -w "${lock_limit}" 7 || { exec 7>&-; return 1; }
  i=$(cat "${dir}/next")
  echo $((i + 1)) >"${dir}/next"
  exec 7>&-
  [ "${i}" -lt "${#rows[@]}" ] || return 1
  row=${rows[${i}]}
}

ready() { grep -q '^ready' "$1" 2>/dev/null; }

# start VAR LOG COMMAND...: in the background, its pid in VAR at once (the
# clean-up stops it); answers once it printed "ready", and the lane fails
# when it does not within the bound.
start() {
  local log=$2
  "${@:3}" >"${log}" 2>&1 &
  printf -v "$1" '%s' $!
  if ! net_wait_for "${start_limit}" ready "${log}"; then
    echo "FAIL did not start within ${start_limit} s: ${*:3}"
    cat "${log}"
    exit 1
  fi
}

# lane N: a subshell with a network of its own; its status is 0 when every
# row it ran passed.
lane() {
  agent_pid= stranger_pid=
  lane_clean_up() {
    [ -z "${agent_pid}" ] || net_stop "${agent_pid}"
    [ -z "${stranger_pid}" ] || net_stop "${stranger_pid}"
    net_end
  }
  trap lane_clean_up EXIT
  trap 'exit 1' INT TERM
  net_begin "lurhostw$$l$1" "${runner}" "${state}"
  local client agent stranger agent4 stranger4
  net_add_host
  client=${net_host}
  net_add_host
  agent=${net_host} agent4=192.0.2.11
  net_add_host
  stranger=${net_host} stranger4=192.0.2.12

  start stranger_pid "${net_dir}/stranger.log" ip netns exec "${stranger}" python3 "${agent_script}" stranger \
    --port "${stranger_port}"
  local status=0 log begin name mode
  while next_row; do
    # ".../MODE_CALL"
    name=${row##*/}
    mode=${name%_*}
    log="${net_dir}/agent-${name}.log"
    start agent_pid "${log}" ip netns exec "${agent}" python3 "${agent_script}" agent "${profile}" --mode "${mode}" \
      --stranger "${stranger4}:${stranger_port}" --timeout-ms "${timeout_ms}" --retries "${retries}"
    begin=${SECONDS}
    net_run_program "${client}" "${row_limit}" LUR_HOSTILE_AGENT="${agent4}" LUR_HOSTILE_MODE="${mode}" \
      LUR_HOSTILE_TIMING="${timeout_ms},${retries}" "${program}" --gtest_filter="${row}"
    echo "row ${name}: status ${net_status} in $((SECONDS - begin)) s"
    net_stop "${agent_pid}"
    agent_pid=
    if [ "${net_status}" -ne 0 ]; then
      echo "the row ${name} failed (${net_status}); the agent's output:"
      tail -n 20 "${log}"
      status=1
    fi
  done
  exit "${status}"
}

for ((n = 0; n < lanes; n++)); do
  (lane "${n}") >"${dir}/lane${n}.log" 2>&1 &
  lane_pids+=($!)
done
status=0 skipped=0
for ((n = 0; n < lanes; n++)); do
  wait "${lane_pids[${n}]}"
  lane_status=$?
  echo "=== lane ${n} (${lane_status})"
  cat "${dir}/lane${n}.log"
  case "${lane_status}" in
    0) ;;
    77) skipped=$((skipped + 1)) ;;
    *) status=1 ;;
  esac
done
lane_pids=()
# A lane skips only when it cannot make its network: then all do.
[ "${status}" -eq 0 ] && [ "${skipped}" -eq "${lanes}" ] && exit 77
[ "${skipped}" -eq 0 ] || status=1
exit "${status}"
