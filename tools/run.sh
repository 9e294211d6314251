#!/usr/bin/env bash
# The system's main job: builds the Linux configuration, starts the simulated
# printer in a network namespace of its own and runs the TIQ client tool
# (tools/tiqtool) against it from another namespace: first a search by
# broadcast (255.255.255.255, and ff02::1), then the printer by its address,
# both over SNMPv1 and then again over SNMPv3 with the library's default
# SNMPv3 user (the printer is started with that user).
# The tool loads zeltrak5 by file name and calls the TIQ interface as a
# printer driver's configuration module does, and prints the printer's
# options, trays, toner, alerts and jobs.  Then the driver host
# (tools/jomvektool) loads zelvek3 as a printer driver does and selects the
# printer by its port and by a try address, and a second printer that answers
# only SNMPv3.  Needs root (network namespaces);
# nothing is sent outside the private network, which is removed on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/deps.sh
lur_install_deps
if [ "$(id -u)" -ne 0 ]; then
  echo "The main job builds a private network of network namespaces: run it as root." >&2
  exit 1
fi
echo "=== building the linux configuration (tiqtool, jomvektool, zeltrak5, zelvek3 and the platform stand-ins)"
mkdir -p build
log=build/mainjob-build.log
if ! { cmake --preset linux && cmake --build --preset linux -j "$(nproc)" --target tiqtool jomvektool; } >"${log}" 2>&1; then
  tail -n 40 "${log}" >&2
  echo "The build failed; its whole output is in ${log}." >&2
  exit 1
fi
bash tools/lib/mainjob.sh build/linux/bin
