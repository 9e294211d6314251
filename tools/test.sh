#!/usr/bin/env bash
# Builds every configuration (linux, sanitize, windows) and runs all tests:
# the Linux tests natively, the sanitize build's tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the Windows build's tests (and the DLLs'
# export-table checks) under Wine; then builds the threaded tests under
# ThreadSanitizer (preset tsan, only the programs that label tsan needs) and
# runs them.  Installs what it needs from Debian's registry when it is missing
# (run as root).
#
# LUR_BUILD_ROOT names the folder of the build trees (default: build,
# the presets' folders), e.g. LUR_BUILD_ROOT=/tmp/ci bash tools/test.sh for a
# clean run beside a working tree's builds.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/deps.sh
lur_install_deps

root=${LUR_BUILD_ROOT:-build}
jobs=$(nproc)
presets=(linux sanitize windows)
status=0
timings=()
started=${SECONDS}

# The wineserver of the Windows tests ends with ctest's clean-up fixture; this
# also ends it when ctest itself is interrupted.
stop_wine() {
  if [ -d "${root}/windows/wine" ]; then
    bash tools/wine-run.sh "${root}/windows/wine" --shutdown || true
  fi
}
trap stop_wine EXIT

# A configuration that does not build fails the run; the others still build
# and run their tests.
built=()
for preset in "${presets[@]}"; do
  step=${SECONDS}
  echo "=== ${preset}: configure and build"
  if cmake --preset "${preset}" -B "${root}/${preset}" >/dev/null &&
     cmake --build "${root}/${preset}" -j "${jobs}"; then
    built+=("${preset}")
    timings+=("build ${preset}: $((SECONDS - step)) s")
  else
    echo "=== ${preset}: BUILD FAILED"
    timings+=("build ${preset}: $((SECONDS - step)) s, FAILED")
    status=1
  fi
done
for preset in "${built[@]}"; do
  step=${SECONDS}
  echo "=== ${preset}: tests"
  ctest --test-dir "${root}/${preset}" -j "${jobs}" --output-on-failure || status=1
  timings+=("tests ${preset}: $((SECONDS - step)) s")
done
stop_wine

# The threaded tests under ThreadSanitizer: the programs with label tsan and
# the modules they load.  A race report fails its test (ThreadSanitizer's exit
# code); nothing of ours is suppressed.
tsan_targets=(lur_base_test lur_log_test lur_net_concurrent_bind_test lus_session_thread_test
              tiq_api_thread_test zeltrak5 lurplat_net)
step=${SECONDS}
echo "=== tsan: configure, build and threaded tests"
if cmake --preset tsan -B "${root}/tsan" >/dev/null &&
   cmake --build "${root}/tsan" -j "${jobs}" --target "${tsan_targets[@]}"; then
  TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
    ctest --test-dir "${root}/tsan" -L tsan -j "${jobs}" --output-on-failure || status=1
else
  echo "=== tsan: BUILD FAILED"
  status=1
fi
timings+=("tsan: $((SECONDS - step)) s")

# zelvek3's dialogs and message boxes, and its wizard at work against
# simulated printers, rendered under Wine for three languages (one of them
# in a locale of its own), as a check that the pictures work.
if [[ " ${built[*]} " == *" windows "* ]]; then
  step=${SECONDS}
  echo "=== pictures: 1033 1031 1041"
  LUR_BUILD_ROOT="${root}" bash tools/pictures.sh 1033 1031 1041 || status=1
  timings+=("pictures: $((SECONDS - step)) s")
fi

# The BER decoder under libFuzzer for a bounded time, from a seed corpus of
# valid messages (clang, AddressSanitizer, UndefinedBehaviorSanitizer).
step=${SECONDS}
echo "=== fuzz: BER decoder and the whole TIQ stack"
LUR_FUZZ_DIR="${root}/fuzz" bash tools/fuzz.sh "${LUR_FUZZ_SECONDS:-90}" || status=1
timings+=("fuzz: $((SECONDS - step)) s")

echo "=== times"
printf '  %s\n' "${timings[@]}"
echo "  total: $((SECONDS - started)) s"
exit ${status}
