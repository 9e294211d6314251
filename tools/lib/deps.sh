# Shared by the tools: installs the Debian packages the build and the tests use
# when any of them is missing.
LUR_DEPS=(cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
          snmpd snmp libsnmp-dev iproute2 python3 dpkg-dev)
LUR_DEPS_NO_RECOMMENDS=(wine wine64)

lur_install_deps() {
  local missing=() p
  for p in "${LUR_DEPS[@]}" "${LUR_DEPS_NO_RECOMMENDS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]} (run as root to install them)" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${LUR_DEPS[@]}" >/dev/null
  apt-get install -y -qq --no-install-recommends "${LUR_DEPS_NO_RECOMMENDS[@]}" >/dev/null
}
