# Shared by the tools: installs the Debian packages the build and the tests use
# when any of them is missing.
LUR_DEPS=(cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
          snmpd snmp libsnmp-dev iproute2 python3 dpkg-dev
          xvfb x11-apps imagemagick locales fonts-wqy-microhei fonts-nanum fonts-thai-tlwg)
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

# The locales of the 19 languages of zelvek3's resources: Wine takes its ANSI
# code page from the locale, so each language's pictures are rendered in its
# own.  Generated once (locale-gen) when any is missing.
LUR_LOCALES=(zh_TW cs_CZ de_DE el_GR en_US fr_FR hu_HU it_IT ja_JP ko_KR pl_PL pt_BR ro_RO ru_RU
             th_TH tr_TR vi_VN zh_CN es_ES)

lur_install_locales() {
  local missing=() l have
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z')
  for l in "${LUR_LOCALES[@]}"; do
    grep -qx "$(echo "${l}.utf8" | tr 'A-Z' 'a-z')" <<<"${have}" || missing+=("${l}")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing locales: ${missing[*]} (run as root to generate them)" >&2
    return 1
  fi
  for l in "${missing[@]}"; do
    grep -qx "${l}.UTF-8 UTF-8" /etc/locale.gen || echo "${l}.UTF-8 UTF-8" >>/etc/locale.gen
  done
  echo "Generating locales: ${missing[*]}"
  locale-gen >/dev/null
}
