#!/usr/bin/env bash
# Fuzzes with libFuzzer for a bounded time (default 90 seconds in all): two
# thirds for the BER decoder of the codec "TransStream", starting from valid
# messages that our encoder writes, and the rest for the whole TIQ stack
# (tests/tiq_fuzz: reply datagrams fed through set-up, refresh, tables, jobs,
# cancel and discovery), starting from a simple printer's replies.  clang
# with AddressSanitizer and UndefinedBehaviorSanitizer, in a build directory
# of its own (build/fuzz).
#
#   bash tools/fuzz.sh [SECONDS]
#
# A crash leaves its input in build/fuzz/findings-lus_ber/ or
# findings-tiq_stack/ and fails the script; add the input as a regression case when it is fixed
# (tests/snmp/LusCodecRegressionTest.cpp for the decoder).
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
cmake --build "${dir}" --target lus_ber_fuzz lus_ber_seeds tiq_stack_fuzz tiq_stack_seeds

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# run NAME SECONDS MAX_LEN: one fuzzer from its seeds.  libFuzzer reports
# every new input it keeps; that goes to a log of its own, and only its
# closing statistics (or, on a crash, its tail) are shown.
run() {
  local name="$1" time="$2" max_len="$3"
  local corpus="${dir}/corpus-${name}" findings="${dir}/findings-${name}" log="${dir}/fuzz-${name}.log"
  mkdir -p "${corpus}" "${findings}"
  "${dir}/bin/${name}_seeds" "${corpus}" >/dev/null
  if ! "${dir}/bin/${name}_fuzz" -max_total_time="${time}" -max_len="${max_len}" -timeout=10 \
       -artifact_prefix="${findings}/" -print_final_stats=1 "${corpus}" >"${log}" 2>&1; then
    tail -n 60 "${log}" >&2
    echo "fuzz.sh: ${name}_fuzz failed; the input is in ${findings}/" >&2
    exit 1
  fi
  echo "${name}_fuzz:"
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "${log}" || true
}

decoder_seconds=$((seconds * 2 / 3))
run lus_ber "${decoder_seconds}" 2048
# The stack's replies may exceed a receive buffer.
run tiq_stack "$((seconds - decoder_seconds))" 4096
echo "fuzz.sh: no crash in ${seconds} s"
