#!/usr/bin/env bash
# Benchmarks one SNMPv3 authPriv GET (SHA-1, AES-128) through zeltrak5's
# SNMPv3 session (engine-ID discovery, keys, request) against the same GET by
# Net-SNMP's snmpget program, and a request's bracket alone; prints snmpget's
# time divided by ours (above 1: ours is faster) and the bracket's share of
# our whole request.  The agent is snmpd on 127.0.0.1 at a free high port,
# started and stopped by the program.
#
# Then (as root: it runs in a network namespace of its own) the refresh
# benchmark: one SNMPv3 full refresh of a simulated printer and 20 threads
# each refreshing its own, through zeltrak5 and through a client of
# Net-SNMP's own library, as ratios side by side; then the resident size over
# LUS_BENCH_CYCLES (1,000) refresh cycles.
# Linux only (libsnmp-dev, libbenchmark-dev, snmp, snmpd); a Release build in
# build/bench.
#
#   bash tools/bench-v3.sh [benchmark options]
#
# The runs are interleaved and repeated, and the fastest repetition of each
# counts, so that other work on the machine disturbs all sides alike.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${LUR_BENCH_DIR:-build/bench}
for tool in snmpd snmpget; do
  if ! command -v "${tool}" >/dev/null && ! [ -x "/usr/sbin/${tool}" ]; then
    echo "bench-v3.sh: ${tool} is not installed (Debian packages snmp, snmpd)" >&2
    exit 2
  fi
done
cmake -S . -B "${dir}" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "${dir}" --target lus_v3_bench tiq_v3_refresh_bench
status=0
"${dir}/bin/lus_v3_bench" --benchmark_min_time=0.3 --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true "$@" || status=$?
if [ "$(id -u)" -ne 0 ]; then
  echo "bench-v3.sh: the refresh benchmark needs root (a network namespace of its own); skipped" >&2
  exit ${status}
fi
"${dir}/bin/tiq_v3_refresh_bench" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true "$@" || status=$?
exit ${status}
