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
#   wine-run.sh STATE_DIR --display-start [OWNER_PID]
#                                             start the virtual X display of
#                                             the UI tests (test fixture)
#   wine-run.sh STATE_DIR --display-stop      stop it
#
# UI mode: with LUR_WINE_UI=1 in its environment a program runs on the
# virtual X display (Debian's Xvfb) that --display-start started, instead of
# without a window system.  The display picks its own free number; it lives
# until --display-stop, --shutdown, or the end of OWNER_PID (default: the
# caller, ctest for the fixture), so an interrupted run leaves no X server.
# Wine chooses its graphics driver once per wineserver (the desktop process
# of its first program), so UI programs run in a prefix of their own,
# STATE_DIR/netns/ui-INODE, whose server starts with the display.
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
ui_mode=${LUR_WINE_UI:-0}
display_file="${state}/display"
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

# Selects the prefix for the calling process's network namespace (and for
# UI mode).
select_prefix() {
  local key=${own_netns}
  if [ "${ui_mode}" = 1 ]; then
    key="ui-${own_netns}"
  elif [ "$(cat "${base_prefix}/${netns_mark}")" = "${own_netns}" ]; then
    return 0
  fi
  local prefix="${state}/netns/${key}"
  export WINEPREFIX="${prefix}"
  [ -f "${prefix}/${ready_mark}" ] && return 0
  lock_state
  if [ ! -f "${prefix}/${ready_mark}" ]; then
    rm -rf "${prefix}" "${prefix}.new"
    mkdir -p "${state}/netns"
    # Hard links keep the copy small; the registry files, which the server
    # rewrites, are copied.
    cp -al "${base_prefix}" "${prefix}.new"
    echo "${key}" >"${prefix}.new/${netns_mark}.tmp"
    mv "${prefix}.new/${netns_mark}.tmp" "${prefix}.new/${netns_mark}"
    local reg
    for reg in "${base_prefix}"/*.reg; do
      cp --remove-destination "${reg}" "${prefix}.new/"
    done
    if [ "${ui_mode}" = 1 ]; then
      # No window manager runs on the virtual display: windows that Wine
      # leaves to one would wait for it (2 s at every close).
      printf '\n[Software\\\\Wine\\\\X11 Driver] %s\n"Managed"="N"\n' "$(date +%s)" >>"${prefix}.new/user.reg"
    fi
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

# The virtual display: Xvfb chooses a free display number itself
# (-displayfd) and writes it; the number goes to STATE_DIR/display, the
# server's process id to STATE_DIR/display.pid.
display_limit=20
display_stop() {
  local pid
  if [ -f "${display_file}.pid" ]; then
    pid=$(cat "${display_file}.pid")
    if [ -n "${pid}" ] && kill -0 "${pid}" 2>/dev/null; then
      kill "${pid}" 2>/dev/null || true
      local i
      for ((i = 0; i < 50; i++)); do
        kill -0 "${pid}" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "${pid}" 2>/dev/null || true
    fi
  fi
  rm -f "${display_file}" "${display_file}.pid"
}

display_start() {  # display_start OWNER_PID
  local owner=$1 xvfb_bin
  xvfb_bin=$(command -v Xvfb || true)
  if [ -z "${xvfb_bin}" ]; then
    echo "wine-run.sh: Xvfb is needed for UI tests (Debian package xvfb)" >&2
    exit 2
  fi
  display_stop
  local number_file="${display_file}.number"
  rm -f "${number_file}"
  # A session of its own, no tie to the caller's output (ctest waits for a
  # test's pipes to close); a watchdog ends the server with its owner.
  setsid bash -c '
    "$1" -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$2" </dev/null >"$3" 2>&1 &
    xvfb=$!
    echo "${xvfb}" >"$4"
    while kill -0 "$5" 2>/dev/null && kill -0 "${xvfb}" 2>/dev/null; do sleep 1; done
    kill "${xvfb}" 2>/dev/null
  ' lur-display "${xvfb_bin}" "${number_file}" "${state}/xvfb.log" "${display_file}.pid" "${owner}" \
    </dev/null >/dev/null 2>&1 &
  local i number=
  for ((i = 0; i < display_limit * 10; i++)); do
    if [ -s "${number_file}" ]; then
      number=$(tr -dc 0-9 <"${number_file}")
      [ -n "${number}" ] && break
    fi
    sleep 0.1
  done
  if [ -z "${number}" ]; then
    echo "wine-run.sh: the virtual display did not start within ${display_limit} s (see ${state}/xvfb.log)" >&2
    display_stop
    exit 2
  fi
  echo "${number}" >"${display_file}"
  rm -f "${number_file}"
  # UI prefixes of an earlier display would keep a server tied to it.
  local old
  for old in "${state}"/netns/ui-*; do
    [ -d "${old}" ] || continue
    stop_server "${old}"
    rm -rf "${old}"
  done
  echo "wine-run.sh: virtual display :${number}" >&2
}

case "$1" in
  --display-start)
    display_start "${2:-${PPID}}"
    exit 0
    ;;
  --display-stop)
    display_stop
    exit 0
    ;;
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
    display_stop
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

if [ "${ui_mode}" = 1 ]; then
  if [ ! -s "${display_file}" ]; then
    echo "wine-run.sh: UI mode needs the virtual display (wine-run.sh STATE_DIR --display-start)" >&2
    exit 2
  fi
  export DISPLAY=":$(cat "${display_file}")"
fi
ensure_base_prefix
select_prefix
start_server
# exec keeps the program's exit code as ours (Wine answers it unchanged).
exec "${wine_bin}" "$@"
