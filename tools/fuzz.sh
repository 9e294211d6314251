#!/usr/bin/env bash
# Fuzzes the BER decoder of the codec "TransStream" with libFuzzer for a
# bounded time (default 90 seconds): clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build directory of its own (build/fuzz),
# starting from a seed corpus of valid messages that our encoder writes.
#
#   bash tools/fuzz.sh [SECONDS]
#
# A crash leaves its input in build/fuzz/findings/ and fails the script; add
# the input as a case of tests/snmp/LusCodecRegressionTest.cpp when it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-90}"
dir="${LUR_FUZZ_DIR:-build/fuzz}"

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (apt-get install clang)" >&2
  exit 1
fi

mkdir -p "${dir}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "${dir}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="${flags}" -DCMAKE_CXX_FLAGS="${flags}" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DLUR_FUZZ=ON >/dev/null
cmake --build "${dir}" --target lus_ber_fuzz lus_ber_seeds

corpus="${dir}/corpus"
findings="${dir}/findings"
mkdir -p "${corpus}" "${findings}"
"${dir}/bin/lus_ber_seeds" "${corpus}"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# libFuzzer reports every new input it keeps; that goes to a log of its own,
# and only its closing statistics (or, on a crash, its tail) are shown.
log="${dir}/fuzz.log"
if ! "${dir}/bin/lus_ber_fuzz" -max_total_time="${seconds}" -max_len=2048 -timeout=10 \
     -artifact_prefix="${findings}/" -print_final_stats=1 "${corpus}" >"${log}" 2>&1; then
  tail -n 60 "${log}" >&2
  echo "fuzz.sh: the fuzzer failed; the input is in ${findings}/" >&2
  exit 1
fi
grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "${log}" || true
echo "fuzz.sh: no crash in ${seconds} s"
