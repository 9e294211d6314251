#!/usr/bin/env bash
# Benchmarks one SNMPv3 authPriv GET (SHA-1, AES-128) through zeltrak5's
# SNMPv3 session (library start, engine-ID discovery, request, stop) against
# the same GET by Net-SNMP's snmpget program, and the library's start and
# stop alone; prints snmpget's time divided by ours (above 1: ours is faster)
# and the share of start and stop in our whole request.  The agent is snmpd
# on 127.0.0.1 at a free high port, started and stopped by the program.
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
cmake --build "${dir}" --target lus_v3_bench
exec "${dir}/bin/lus_v3_bench" --benchmark_min_time=0.3 --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true "$@"
