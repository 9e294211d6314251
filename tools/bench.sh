#!/usr/bin/env bash
# Benchmarks the codec "TransStream" against Net-SNMP's own build and parse on
# the same SNMPv1 messages (a GET of one binding, a response of 20 bindings of
# mixed syntaxes, a row of 60 bindings) and prints the ratio for each: the
# library's time divided by ours, so above 1 means ours is faster; then runs
# tools/bench-v3.sh (an SNMPv3 GET against Net-SNMP's snmpget).  Linux only
# (libsnmp-dev, libbenchmark-dev, snmp, snmpd); a Release build in build/bench.
#
#   bash tools/bench.sh [benchmark options]
#
# The runs are interleaved and repeated, and the fastest repetition of each
# counts, so that other work on the machine disturbs both sides alike.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/bench
cmake -S . -B "${dir}" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "${dir}" --target lus_codec_bench
status=0
"${dir}/bin/lus_codec_bench" --benchmark_min_time=0.02 --benchmark_repetitions=30 \
  --benchmark_enable_random_interleaving=true "$@" || status=$?
# Then the SNMPv3 request against snmpget (tools/bench-v3.sh), in the same
# build tree; the options above are the codec benchmark's only.
echo
LUR_BENCH_DIR=${dir} bash tools/bench-v3.sh || status=$?
exit "${status}"
