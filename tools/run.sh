#!/usr/bin/env bash
# The system's main job.  The printer management interface is not built yet, so
# for now this builds both configurations of the libraries and lists what was
# made; it will find and read a simulated printer once that interface exists.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/deps.sh
lur_install_deps
for preset in linux windows; do
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "$(nproc)" >/dev/null
done
echo "Built:"
ls -l build/linux/bin/zeltrak5.so build/windows/bin/zeltrak5.dll
echo "The printer management interface is not built yet: nothing further to run."
