#!/usr/bin/env bash
# Builds every configuration (linux, sanitize, windows) and runs all tests.
# Installs what it needs from Debian's registry when it is missing (run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/deps.sh
lur_install_deps

jobs=$(nproc)
status=0
for preset in linux sanitize windows; do
  echo "=== ${preset}: configure and build"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
done
for preset in linux sanitize windows; do
  echo "=== ${preset}: tests"
  ctest --preset "${preset}" -j "${jobs}" || status=1
done
exit ${status}
