#!/usr/bin/env bash
# Cross-builds the Net-SNMP library (static libnetsnmp.a and its headers) for
# 64-bit Windows with mingw-w64, from the distribution's own source package
# with the project's patch on top.  The Windows build of cmake/NetSnmp.cmake
# runs it once per clean build tree; it can also be run by hand:
#
#   build.sh --prefix DIR --work DIR --source-cache DIR --patch FILE
#            [--fallback-cache DIR] [--host TRIPLET] [--cc COMPILER] [--jobs N]
#
#   --prefix        where lib/libnetsnmp.a and include/net-snmp/ are put
#   --work          scratch folder for the unpacked and configured sources
#   --source-cache  keeps the downloaded source package (.dsc and its files),
#                   so that later clean builds on this machine unpack it again
#                   instead of downloading it
#   --fallback-cache  used instead of --source-cache when that folder cannot
#                   be written (a build that does not run as root)
#   --patch         the project's patch, applied after the distribution's own
#
# The source package comes from the distribution's registry with
# `apt-get source --download-only`.  When apt has no source entries yet, a
# deb-src entry is added that repeats the distribution's own binary entry (same
# URIs, suites, components and signing key) and the package lists are updated;
# both need root, and nothing else is downloaded.
set -euo pipefail

prefix= work= cache= fallback_cache= patch_file=
host=x86_64-w64-mingw32
cc=x86_64-w64-mingw32-gcc-posix
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --source-cache) cache=$2; shift 2 ;;
    --fallback-cache) fallback_cache=$2; shift 2 ;;
    --patch) patch_file=$2; shift 2 ;;
    --host) host=$2; shift 2 ;;
    --cc) cc=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "${prefix}" ] || [ -z "${work}" ] || [ -z "${cache}" ] || [ -z "${patch_file}" ]; then
  echo "usage: $0 --prefix DIR --work DIR --source-cache DIR --patch FILE [--fallback-cache DIR]" \
       "[--host T] [--cc CC] [--jobs N]" >&2
  exit 2
fi
# Both folders are emptied before use.
for d in "${prefix}" "${work}"; do
  case "$(readlink -m "$d")" in
    / | "$(readlink -m ~)" | /usr | /usr/* | /etc | /etc/*)
      echo "build.sh: refusing to use $d as a scratch folder" >&2; exit 2 ;;
  esac
done
patch_file=$(readlink -f "${patch_file}")
package=net-snmp
# The library version the Windows build is written against.
expected_upstream=5.9.3
started=${SECONDS}

log() { echo "netsnmp: $*" >&2; }

# Writes deb-src entries for the apt entries of the distribution itself: those
# whose suites include the release's code name (other registries, such as a
# vendor's tool repository, name suites of their own).
add_source_entries() {
  local codename out
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [ -z "${codename}" ]; then
    log "cannot tell the distribution's code name from /etc/os-release"
    return 1
  fi
  out=/etc/apt/sources.list.d/lur-deb-src.sources
  {
    echo "# Source entries for the distribution's own registry, added by"
    echo "# tools/netsnmp/build.sh to fetch the Net-SNMP source package."
    echo
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "${out}" ] || continue
      # deb822 stanzas: fields may continue on lines that start with a blank
      # (an inline signing key does), stanzas end at an empty line.
      awk -v codename="${codename}" '
        function flush() {
          if ((" " types " ") ~ / deb / && (" " suites " ") ~ (" " codename " ") &&
              tolower(enabled) != "no" && uris != "") {
            print "Types: deb-src"
            print "URIs: " uris
            print "Suites: " suites
            if (comps != "") print "Components: " comps
            if (key != "") print "Signed-By: " key
            print ""
          }
          types = uris = suites = comps = key = enabled = last = ""
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ { if (last == "signed-by") key = key "\n" $0; next }
        {
          i = index($0, ":"); if (i == 0) next
          name = tolower(substr($0, 1, i - 1)); value = substr($0, i + 1)
          sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
          last = name
          if (name == "types") types = value
          else if (name == "uris") uris = value
          else if (name == "suites") suites = value
          else if (name == "components") comps = value
          else if (name == "signed-by") key = value
          else if (name == "enabled") enabled = value
        }
        END { flush() }' "$f"
    done
  } >"${out}.new"
  # One-line entries of the classic list files.
  local lists=()
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && lists+=("$f")
  done
  local oneline=/etc/apt/sources.list.d/lur-deb-src.list
  if [ ${#lists[@]} -gt 0 ]; then
    awk -v codename="${codename}" '
      $1 == "deb" {
        n = 2
        if ($2 ~ /^\[/) { while (n <= NF && $n !~ /\]$/) n++; n++ }
        if ($(n + 1) == codename) { $1 = "deb-src"; print }
      }' "${lists[@]}" >"${oneline}.new"
  else
    : >"${oneline}.new"
  fi
  if ! grep -q '^Types: deb-src' "${out}.new" && ! [ -s "${oneline}.new" ]; then
    rm -f "${out}.new" "${oneline}.new"
    log "found no apt entry of the distribution (suite ${codename}) to repeat as deb-src"
    return 1
  fi
  if grep -q '^Types: deb-src' "${out}.new"; then
    mv "${out}.new" "${out}"
  else
    rm -f "${out}.new"
  fi
  if [ -s "${oneline}.new" ]; then
    mv "${oneline}.new" "${oneline}"
  else
    rm -f "${oneline}.new"
  fi
  log "added deb-src entries for suite ${codename}"
}

cached_dsc() {
  local f last=
  for f in "${cache}"/${package}_*.dsc; do
    [ -f "$f" ] && last=$f
  done
  echo "${last}"
}

fetch_source() {
  local dsc
  dsc=$(cached_dsc)
  if [ -n "${dsc}" ]; then
    log "source package from the cache: ${dsc}"
    return 0
  fi
  local tmp="${cache}/.download.$$"
  rm -rf "${tmp}"
  mkdir -p "${tmp}"
  if ! (cd "${tmp}" && apt-get source --download-only "${package}" >"${tmp}.log" 2>&1); then
    # No source entries, or package lists that predate them: as root, add
    # the entries when they are missing, update the lists and try once more.
    if [ "$(id -u)" -ne 0 ]; then
      cat "${tmp}.log" >&2
      log "apt cannot fetch the ${package} source package; run this once as root (it adds"
      log "deb-src entries for the distribution and updates the package lists)"
      rm -rf "${tmp}" "${tmp}.log"
      return 1
    fi
    if grep -q "deb-src" "${tmp}.log"; then
      add_source_entries
    fi
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    (cd "${tmp}" && apt-get source --download-only "${package}" >"${tmp}.log" 2>&1) || {
      cat "${tmp}.log" >&2; rm -rf "${tmp}" "${tmp}.log"; return 1; }
  fi
  rm -f "${tmp}.log"
  mv "${tmp}"/* "${cache}/"
  rmdir "${tmp}"
  log "downloaded $(basename "$(cached_dsc)") into ${cache}"
}

# A cache that cannot be written (and holds no package yet) gives way to the
# fallback folder.
if [ -z "$(cached_dsc)" ]; then
  if ! mkdir -p "${cache}" 2>/dev/null || ! [ -w "${cache}" ]; then
    if [ -z "${fallback_cache}" ]; then
      log "cannot write the source cache ${cache}"
      exit 1
    fi
    log "cannot write ${cache}; keeping the source package in ${fallback_cache}"
    cache=${fallback_cache}
    mkdir -p "${cache}"
  fi
fi
# Build trees that fill the same cache at the same time download it once.
if [ -w "${cache}" ]; then
  exec 7>"${cache}/.lock"
  flock -w 600 7 || { log "timed out waiting for the lock of ${cache}"; exit 1; }
fi
fetch_source
exec 7>&-
dsc=$(cached_dsc)
upstream=$(sed -n 's/^Version: *\([0-9][0-9.]*\).*/\1/p' "${dsc}" | head -n 1)
if [ "${upstream}" != "${expected_upstream}" ]; then
  log "the source package is ${package} ${upstream}, the build expects ${expected_upstream}"
  exit 1
fi

# Unpacking checks the files against the .dsc's checksums and applies the
# distribution's own patches.
rm -rf "${work}"
mkdir -p "${work}"
src="${work}/src"
dpkg-source --no-copy -x "${dsc}" "${src}" >"${work}/unpack.log" 2>&1 || {
  cat "${work}/unpack.log" >&2; exit 1; }
# patch(1) accepts an input with no hunks at all; a patch that changed nothing
# is an error here.
if ! patch -d "${src}" -p1 --forward --batch <"${patch_file}" >"${work}/patch.log" 2>&1 ||
   ! grep -q '^patching file' "${work}/patch.log"; then
  cat "${work}/patch.log" >&2
  exit 1
fi
log "unpacked $(basename "${dsc}") and applied $(basename "${patch_file}")"

# Library only, static, without MIB loading, with the user-based security
# model alone and the library's own cryptography (there is no OpenSSL for
# mingw here).  The default transports stay: leaving out the IPv6 ones also
# leaves out the library's own inet_ntop/inet_pton, which the rest needs.
cd "${src}"
step=${SECONDS}
CC="${cc}" ./configure --host="${host}" --with-openssl=internal \
  --disable-agent --disable-applications --disable-manuals --disable-scripts \
  --disable-mibs --disable-mib-loading --without-perl-modules --disable-embedded-perl \
  --without-python-modules --with-defaults --enable-static --disable-shared \
  --disable-snmptrapd-subagent --with-mib-modules= --with-security-modules=usm \
  >"${work}/configure.log" 2>&1 || { tail -n 40 "${work}/configure.log" >&2; exit 1; }
log "configured in $((SECONDS - step)) s"
step=${SECONDS}
make -C snmplib -j"${jobs}" >"${work}/make.log" 2>&1 || { tail -n 40 "${work}/make.log" >&2; exit 1; }
log "built snmplib in $((SECONDS - step)) s"

# The headers: the source tree's public ones plus those configure generated.
rm -rf "${prefix}.new"
mkdir -p "${prefix}.new/lib" "${prefix}.new/include"
cp snmplib/.libs/libnetsnmp.a "${prefix}.new/lib/"
cp -r include/net-snmp "${prefix}.new/include/"
find "${prefix}.new/include" \( -name 'Makefile*' -o -name '*.in' \) -delete
printf '%s\n' "$(basename "${dsc}" .dsc)" "$(basename "${patch_file}")" >"${prefix}.new/SOURCE"
rm -rf "${prefix}"
mv "${prefix}.new" "${prefix}"
log "installed into ${prefix} ($((SECONDS - started)) s in all)"
