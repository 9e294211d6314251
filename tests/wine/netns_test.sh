#!/usr/bin/env bash
# netns_test.sh RUNNER STATE_DIR PROBE: a Windows program started through the
# runner inside a network namespace must make its sockets in that namespace,
# also while the main prefix's wineserver runs in the machine's namespace.
# Nothing is sent: the probe only connects a UDP socket.  Skips (77) without
# the rights to make a namespace.
set -uo pipefail
runner=$1 state=$2 probe=$3
ns=lurwine$$
inside=10.250.77.1
peer=10.250.77.2

ip netns add "${ns}" 2>/dev/null || { echo "cannot create a network namespace: skipped"; exit 77; }
trap 'ip netns del "${ns}" 2>/dev/null' EXIT
ip -n "${ns}" link set lo up
ip -n "${ns}" link add veth0 type veth peer name veth1
ip -n "${ns}" addr add "${inside}/24" dev veth0
ip -n "${ns}" link set veth0 up
ip -n "${ns}" link set veth1 up

failures=0
check() {  # check WHAT OUTPUT WANT
  # Windows programs end their lines with CR LF.
  if tr -d '\r' <<<"$2" | grep -qx "local=$3"; then
    echo "ok   $1"
  else
    echo "FAIL $1: got '$2', want local=$3"
    failures=$((failures + 1))
  fi
}

# Start the main prefix's server in this namespace first, so that a namespace
# run that wrongly shared it would make its socket here.
out=$(timeout 60 "${runner}" "${state}" "${probe}" 127.0.0.1 2>&1)
check "machine's namespace" "${out}" 127.0.0.1
for round in 1 2; do
  out=$(timeout 60 ip netns exec "${ns}" "${runner}" "${state}" "${probe}" "${peer}" 2>&1)
  check "inside the namespace, run ${round}" "${out}" "${inside}"
done
# Stop the namespace prefix's server before the namespace goes, leaving the
# main prefix's server to the other tests and the clean-up step.
ip netns exec "${ns}" "${runner}" "${state}" --stop
[ "${failures}" -eq 0 ]
