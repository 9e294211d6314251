#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine and answers the program's exit
# code.  ctest uses it as the emulator of the windows build:
#
#   wine-run.sh STATE_DIR PROGRAM [ARGS...]   run PROGRAM in the build's prefix
#   wine-run.sh STATE_DIR --setup             create the prefix (test fixture)
#   wine-run.sh STATE_DIR --shutdown          stop the wineservers of all the
#                                             prefixes and every Wine process
#   wine-run.sh STATE_DIR --stop              stop the wineserver of the prefix
#                                             of the caller's network namespace
#
# The prefix lives in STATE_DIR/prefix inside the build tree, never in $HOME.
# It is created once, under a lock, by whichever call comes first, because
# ctest starts several programs at the same time.  The wineserver stays up a
# short while after its last program so that parallel tests share it; the
# shutdown step (ctest's clean-up fixture) ends it at once.
#
# Network namespaces: Wine creates every socket inside the wineserver, so a
# program started in a namespace (ip netns exec NS wine-run.sh ...) would send
# from the namespace of whichever process started the server.  The main
# prefix therefore serves only the network namespace it was created in (the
# machine's own, normally); a call from any other namespace gets a prefix of
# its own, STATE_DIR/netns/INODE (a hard-linked copy of the main prefix),
# whose wineserver it starts inside that namespace.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 STATE_DIR {PROGRAM [ARGS...] | --setup | --shutdown | --stop}" >&2
  exit 2
fi
state=$1
shift
mkdir -p "${state}"
state=$(cd "${state}" && pwd)

base_prefix="${state}/prefix"
export WINEPREFIX="${base_prefix}"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installer, no desktop menu entries, no window system.
# No crash debugger either: while winedbg writes its report the crashed
# program's exit code is sometimes lost (0); without it an unhandled exception
# always ends the program with the exception's code.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# Seconds the wineserver waits after its last client before it exits by
# itself: covers the gaps between test programs, and bounds the life of a
# server whose clean-up step never ran (an interrupted ctest).
server_linger=20
# Upper bounds for the steps that may hang.
setup_limit=300
lock_limit=330

wine_bin=$(command -v wine || true)
wineserver_bin=$(command -v wineserver || true)
if [ -z "${wine_bin}" ] || [ -z "${wineserver_bin}" ]; then
  echo "wine-run.sh: wine and wineserver are needed (Debian packages wine, wine64)" >&2
  exit 2
fi

ready_mark=.lur-prefix-ready
netns_mark=.lur-prefix-netns
own_netns=$(stat -L -c %i /proc/self/ns/net)

start_server() {
  # Starting it ourselves sets its persistence (Debian's default is to exit
  # with the last program).  The first program of a new server also starts
  # Wine's own background processes (services, devices, desktop), which keep
  # the output pipes they inherit open for the server's life, and ctest waits
  # for a test's pipes to close: so whoever starts the server starts them at
  # once with no tie to any caller's output, under a lock that makes the other
  # callers wait for that.
  exec 8>"${WINEPREFIX}.server-lock"
  if ! flock -w "${lock_limit}" 8; then
    echo "wine-run.sh: timed out waiting for the server lock of ${WINEPREFIX}" >&2
    exit 2
  fi
  # It fails (harmlessly) when a server for this prefix already runs.  The
  # lock's descriptor is closed for them: a server holding it would hold the
  # lock for its whole life.
  if "${wineserver_bin}" -p"${server_linger}" </dev/null >/dev/null 2>&1 8>&-; then
    timeout "${setup_limit}" "${wine_bin}" cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 8>&- || true
  fi
  exec 8>&-
}

lock_state() {
  exec 9>"${state}/prefix.lock"
  if ! flock -w "${lock_limit}" 9; then
    echo "wine-run.sh: timed out waiting for the prefix lock in ${state}" >&2
    exit 2
  fi
}

ensure_base_prefix() {
  [ -f "${base_prefix}/${ready_mark}" ] && return 0
  lock_state
  if [ ! -f "${base_prefix}/${ready_mark}" ]; then
    rm -rf "${base_prefix}"
    mkdir -p "${base_prefix}"
    local started=${SECONDS}
    if ! timeout "${setup_limit}" "${wine_bin}" wineboot --init </dev/null >"${state}/wineboot.log" 2>&1 9>&-; then
      echo "wine-run.sh: creating the Wine prefix failed (see ${state}/wineboot.log)" >&2
      "${wineserver_bin}" -k >/dev/null 2>&1 9>&- || true
      exit 2
    fi
    # Wait until the registry is on disk: copies for namespaces start from it.
    "${wineserver_bin}" -k >/dev/null 2>&1 9>&- || true
    timeout 30 "${wineserver_bin}" -w >/dev/null 2>&1 9>&- || true
    echo "wine-run.sh: created ${base_prefix} in $((SECONDS - started)) s" >&2
    echo "${own_netns}" >"${base_prefix}/${netns_mark}"
    touch "${base_prefix}/${ready_mark}"
  fi
  exec 9>&-
}

# Selects the prefix for the calling process's network namespace.
select_prefix() {
  if [ "$(cat "${base_prefix}/${netns_mark}")" = "${own_netns}" ]; then
    return 0
  fi
  local prefix="${state}/netns/${own_netns}"
  export WINEPREFIX="${prefix}"
  [ -f "${prefix}/${ready_mark}" ] && return 0
  lock_state
  if [ ! -f "${prefix}/${ready_mark}" ]; then
    rm -rf "${prefix}" "${prefix}.new"
    mkdir -p "${state}/netns"
    # Hard links keep the copy small; the registry files, which the server
    # rewrites, are copied.
    cp -al "${base_prefix}" "${prefix}.new"
    echo "${own_netns}" >"${prefix}.new/${netns_mark}.tmp"
    mv "${prefix}.new/${netns_mark}.tmp" "${prefix}.new/${netns_mark}"
    local reg
    for reg in "${base_prefix}"/*.reg; do
      cp --remove-destination "${reg}" "${prefix}.new/"
    done
    mv "${prefix}.new" "${prefix}"
  fi
  exec 9>&-
}

all_prefixes() {
  local p
  for p in "${base_prefix}" "${state}"/netns/*; do
    if [ -d "${p}" ]; then
      echo "${p}"
    fi
  done
}

stop_server() {  # stop_server PREFIX
  [ -d "$1" ] || return 0
  WINEPREFIX="$1" "${wineserver_bin}" -k >/dev/null 2>&1 || true
  # -w waits for the server to go; bound it in case it does not.
  WINEPREFIX="$1" timeout 30 "${wineserver_bin}" -w >/dev/null 2>&1 || true
}

case "$1" in
  --setup)
    ensure_base_prefix
    exit 0
    ;;
  --shutdown)
    while read -r prefix; do
      stop_server "${prefix}"
    done < <(all_prefixes)
    # The namespaces' copies belong to namespaces that are gone by now.
    rm -rf "${state}/netns"
    exit 0
    ;;
  --stop)
    if [ -f "${base_prefix}/${ready_mark}" ]; then
      select_prefix
      stop_server "${WINEPREFIX}"
    fi
    exit 0
    ;;
esac

ensure_base_prefix
select_prefix
start_server
# exec keeps the program's exit code as ours (Wine answers it unchanged).
exec "${wine_bin}" "$@"
