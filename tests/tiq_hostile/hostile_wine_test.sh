#!/usr/bin/env bash
# hostile_wine_test.sh RUNNER STATE_DIR PROGRAM AGENT PROFILE: runs the
# Windows build of the hostile-agent table (PROGRAM, HostileAgentTest.cpp)
# under Wine on a private network made here (tests/wine/private_net.sh):
# host 0 the client, host 1 the agent, host 2 the stranger.  For every agent
# mode of the table it starts AGENT (hostile_agent.py) on PROFILE in that
# mode and runs the mode's rows in one run of PROGRAM on the client host.
# Every datagram, the broadcasts included, stays inside these namespaces.
#
# Needs root, ip (iproute2) and python3; without them it skips (77).
set -uo pipefail
runner=$1 state=$2 program=$3 agent_script=$4 profile=$5

. "$(dirname "$0")/../wine/private_net.sh"

# The client's timing as the rows use it (HostileAgentTest.cpp); the agent's
# late answers follow it.
timeout_ms=500 retries=1
stranger_port=9161
# Upper bounds of the steps that wait.
start_limit=10
list_limit=60
mode_limit=120

agent_pid= stranger_pid=
clean_up() {
  [ -z "${agent_pid}" ] || net_stop "${agent_pid}"
  [ -z "${stranger_pid}" ] || net_stop "${stranger_pid}"
  net_end
}
trap clean_up EXIT
trap 'exit 1' INT TERM

net_begin lurhostw$$ "${runner}" "${state}"
command -v python3 >/dev/null || net_skip "python3 is not installed"
net_add_host
client=${net_host}
net_add_host
agent=${net_host}
net_add_host
stranger=${net_host}
agent4=192.0.2.11 stranger4=192.0.2.12

ready() { grep -q '^ready' "$1" 2>/dev/null; }

# start LOG COMMAND...: in the background, answers its pid in ${started}
# once it printed "ready"; the set-up fails when it does not within the bound.
start() {
  local log=$1
  shift
  "$@" >"${log}" 2>&1 &
  started=$!
  if ! net_wait_for "${start_limit}" ready "${log}"; then
    echo "FAIL did not start within ${start_limit} s: $*"
    cat "${log}"
    exit 1
  fi
}

start "${net_dir}/stranger.log" ip netns exec "${stranger}" python3 "${agent_script}" stranger --port "${stranger_port}"
stranger_pid=${started}

# The rows, from the program itself: "Modes/HostileAgentTest.AnswersWithinTheBound/MODE_CALL".
net_run_program "${client}" "${list_limit}" "${program}" --gtest_list_tests >"${net_dir}/list.txt" 2>"${net_dir}/list.err"
if [ "${net_status}" -ne 0 ]; then
  echo "FAIL listing the rows (${net_status})"
  cat "${net_dir}/list.txt" "${net_dir}/list.err"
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
done <"${net_dir}/list.txt"
[ "${#rows[@]}" -gt 0 ] || { echo "FAIL the program lists no rows"; cat "${net_dir}/list.txt"; exit 1; }

# The modes in the table's order, each with the filter of its rows.
modes=()
declare -A filters
for row in "${rows[@]}"; do
  name=${row##*/}
  mode=${name%_*}
  [ -n "${filters[${mode}]+set}" ] || modes+=("${mode}")
  filters[${mode}]+="${filters[${mode}]:+:}${row}"
done

status=0
for mode in "${modes[@]}"; do
  log="${net_dir}/agent-${mode}.log"
  start "${log}" ip netns exec "${agent}" python3 "${agent_script}" agent "${profile}" --mode "${mode}" \
    --stranger "${stranger4}:${stranger_port}" --timeout-ms "${timeout_ms}" --retries "${retries}"
  agent_pid=${started}
  begin=${SECONDS}
  net_run_program "${client}" "${mode_limit}" LUR_HOSTILE_AGENT="${agent4}" LUR_HOSTILE_MODE="${mode}" \
    LUR_HOSTILE_TIMING="${timeout_ms},${retries}" "${program}" --gtest_filter="${filters[${mode}]}"
  echo "mode ${mode}: status ${net_status} in $((SECONDS - begin)) s"
  net_stop "${agent_pid}"
  agent_pid=
  if [ "${net_status}" -ne 0 ]; then
    echo "the rows of ${mode} failed (${net_status}); the agent's output:"
    tail -n 20 "${log}"
    status=1
  fi
done
exit "${status}"
