#!/usr/bin/env bash
# Renders zelvek3's dialogs and message boxes under Wine on a virtual X
# display, in each language, into PNG files, and the printer search wizard
# at work against simulated printers:
#
#   bash tools/pictures.sh [LANGUAGE-ID...]     all 19 languages when none is given
#
#   build/pictures/<language id>/<dialog or string id>.png   e.g. 1041/3002.png
#   build/pictures/<language id>/wizard-<page>-<state>.png   e.g. 1041/wizard-2-found.png
#   build/pictures/sheet-<id>.png      one item in every language side by side
#
# The wizard's states: page 1 with the driver's community (wizard-1-method),
# the search details (wizard-1-details), the progress dialog of a search
# (wizard-2-searching), page 2 listing the printers the search found
# (wizard-2-found), page 3 with a typed host name (wizard-3-address), and the
# warnings over the page that gives them (wizard-1-4106, wizard-2-4105,
# wizard-2-4101, wizard-2-4103, wizard-3-4104, wizard-3-4102).  The program
# (tests/resources/WizardShot.cpp) is a driver that selects by a port that
# does not resolve, and works the wizard from a second thread.  It runs on a
# private network made here (tests/wine/private_net.sh): a bridge, the
# client host and three simulated printers (tests/printer, Debian's snmpd)
# on IPv4, one of which is stopped once the list is photographed, so that
# reading it fails (4101).  Nothing leaves these namespaces, which are
# removed at the end.  The wizard pictures need root; without it they are
# left out.
#
# Each language runs with its own locale (Wine takes its ANSI code page from
# LANG/LC_ALL, and the ANSI dialogs show only what that code page holds).
# The Windows build (LUR_BUILD_ROOT/windows, default build/windows) is
# configured and the picture programs built when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/deps.sh
lur_install_deps
lur_install_locales

root=${LUR_BUILD_ROOT:-build}
build="${root}/windows"
out="${root}/pictures"
state="${build}/wine-pictures"
# Upper bounds: one item's window to appear and be photographed (after a
# search or a failing read of the wizard), one language's whole run.
item_limit=45
language_limit=300

declare -A locale_of=(
  [1028]=zh_TW [1029]=cs_CZ [1031]=de_DE [1032]=el_GR [1033]=en_US [1036]=fr_FR [1038]=hu_HU
  [1040]=it_IT [1041]=ja_JP [1042]=ko_KR [1045]=pl_PL [1046]=pt_BR [1048]=ro_RO [1049]=ru_RU
  [1054]=th_TH [1055]=tr_TR [1066]=vi_VN [2052]=zh_CN [3082]=es_ES)
all_languages=(1028 1029 1031 1032 1033 1036 1038 1040 1041 1042 1045 1046 1048 1049 1054 1055 1066 2052 3082)
items=(3002 3003 3004 3101 3102 3103 4003 4004 4005 4006 4101 4102 4103 4104 4105 4106)

languages=("$@")
[ ${#languages[@]} -eq 0 ] && languages=("${all_languages[@]}")
for lang in "${languages[@]}"; do
  if [ -z "${locale_of[${lang}]:-}" ]; then
    echo "pictures.sh: unknown language id ${lang} (known: ${all_languages[*]})" >&2
    exit 2
  fi
done

if [ ! -f "${build}/CMakeCache.txt" ]; then
  cmake --preset windows -B "${build}" >/dev/null
fi
cmake --build "${build}" -j 6 --target zelvek3_dialog_shot zelvek3_wizard_shot >/dev/null
program="${build}/bin/zelvek3_dialog_shot.exe"
wizard_program="${build}/bin/zelvek3_wizard_shot.exe"
wizard_items=(wizard-1-method wizard-1-4106 wizard-2-searching wizard-2-found wizard-2-4105 wizard-2-4101
              wizard-1-details wizard-2-4103 wizard-3-4104 wizard-3-4102 wizard-3-address)

# ---- the private network of the wizard ----------------------------------------

# Made with tests/wine/private_net.sh: host N at 192.0.2.(10+N), host 0 the
# client, hosts 1 to 3 the printers, whose sysNames are below.  The first
# printer is also known to the address resolution by a host name; the last
# one stops answering once the list that holds it is photographed.
printer_names=(VARNEL2600-3F-EAST VARNEL2600-2F-WEST VARNEL2600-1F-LOBBY)
failing=3
port=LPT_WIZARD
typed_host=varnel2600-3f-east
unreachable=192.0.2.99
quiet_broadcast=192.0.2.254
profile=tests/printer/profiles/varnel2600.profile
printer_limit=30
net_dir=""
labelled=""

printer_dir() { echo "${net_dir}/printer$1"; }
start_printer() {  # start_printer HOST
  timeout -k 2 "${printer_limit}" ip netns exec "${net_hosts[$1]}" python3 tests/printer/simprinter.py start \
    "${profile}" --dir "$(printer_dir "$1")" --listen udp:161 --sys-name "${printer_names[$1 - 1]}" \
    >"${net_dir}/printer$1.log" 2>&1
}
stop_printer() {  # stop_printer HOST
  [ -f "$(printer_dir "$1")/snmpd.pid" ] || return 0
  timeout -k 2 "${printer_limit}" python3 tests/printer/simprinter.py stop --dir "$(printer_dir "$1")" \
    >/dev/null 2>&1 || true
  rm -f "$(printer_dir "$1")/snmpd.pid"
}

# The wizard's pictures of every language, in a subshell of its own:
# private_net.sh ends its shell on a failed set-up step (1) or when no
# namespace can be made (77), and this one's clean-up removes the network.
wizard_pictures() {
  set +e
  . tests/wine/private_net.sh
  wizard_clean_up() {
    local host
    for host in 1 2 3; do
      stop_printer "${host}"
    done
    if [ -n "${net_hosts[0]:-}" ] && [ -e "/run/netns/${net_hosts[0]}" ]; then
      LUR_WINE_UI=1 timeout -k 2 60 ip netns exec "${net_hosts[0]}" bash tools/wine-run.sh "${state}" --stop \
        >/dev/null 2>&1
    fi
    net_end
  }
  trap wizard_clean_up EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  net_begin "lurpic$$" tools/wine-run.sh "${state}"
  local host lang result=0
  for host in 0 1 2 3; do
    net_add_host
    # IPv4 only: the search lists the printers by their IPv4 addresses.
    net_run ip netns exec "${net_host}" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 \
      net.ipv6.conf.default.disable_ipv6=1 net.ipv6.conf.eth0.disable_ipv6=1
  done
  for host in 1 2 3; do
    start_printer "${host}" || { cat "${net_dir}/printer${host}.log"; exit 1; }
  done
  printf '%s 0.0.0.0 -1\n%s 192.0.2.11\n' "${port}" "${typed_host}" >"${net_dir}/ports"
  for lang in "${languages[@]}"; do
    if [ ! -f "$(printer_dir "${failing}")/snmpd.pid" ] && ! start_printer "${failing}"; then
      echo "pictures.sh: the simulated printer of host ${failing} did not start" >&2
      exit 1
    fi
    shoot "${lang}" wizard "${#wizard_items[@]}" ip netns exec "${net_hosts[0]}" \
      env LUR_RESOLVER_PORTS="Z:${net_dir}/ports" bash tools/wine-run.sh "${state}" "${wizard_program}" "${lang}" \
      "${port}" "192.0.2.$((10 + failing))" "${unreachable}" "${quiet_broadcast}" "${typed_host}" || result=1
  done
  exit "${result}"
}

clean_up() {
  bash tools/wine-run.sh "${state}" --shutdown || true
  [ -n "${labelled}" ] && rm -rf "${labelled}"
  return 0
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bash tools/wine-run.sh "${state}" --setup
# A Wine virtual desktop draws the windows' frames and captions (the display
# has no window manager); its screen starts at the display's origin.  The
# prefix's server stops so that the registry is on disk before the UI copy.
bash tools/wine-run.sh "${state}" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
bash tools/wine-run.sh "${state}" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null
bash tools/wine-run.sh "${state}" --stop
bash tools/wine-run.sh "${state}" --display-start $$
display=":$(cat "${state}/display")"

# What happens after a picture, before the program goes on: the printer that
# is to fail stops once the list that holds it is photographed.
after_shot() {
  if [ "$1" = wizard-2-found ]; then
    stop_printer "${failing}"
  fi
}

# shoot LANG KIND WANT COMMAND...: runs COMMAND (the picture program and its
# arguments under the Wine runner) for one language and photographs each
# item it reports; true when WANT items were photographed and it succeeded.
shoot() {
  local lang=$1 kind=$2 want=$3 loc="${locale_of[$1]}.UTF-8" line word id left top right bottom shown=0
  local over_left over_top over_right over_bottom
  local started=${SECONDS}
  shift 3
  mkdir -p "${out}/${lang}"
  coproc SHOT {
    LUR_WINE_UI=1 LANG="${loc}" LC_ALL="${loc}" timeout "${language_limit}" "$@" 2>"${state}/${lang}-${kind}.log"
  }
  local from=${SHOT[0]} to=${SHOT[1]} pid=${SHOT_PID}
  while read -r -t "${item_limit}" -u "${from}" line; do
    # Wine's console writes CR LF.
    read -r word id left top right bottom over_left over_top over_right over_bottom <<<"${line//$'\r'/}"
    case "${word}" in
      SHOT)
        if [ -z "${over_left}" ]; then
          xwd -root -display "${display}" -silent |
            convert xwd:- -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "${out}/${lang}/${id}.png"
        else
          # A dialog or message box of the wizard, shown beside it (a window
          # over another is not drawn under Wine's virtual desktop), goes
          # over the middle of the wizard, where Windows shows it.
          xwd -root -display "${display}" -silent |
            convert xwd:- \( -clone 0 -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage \) \
              \( -clone 0 -crop "$((over_right - over_left))x$((over_bottom - over_top))+${over_left}+${over_top}" \
              +repage \) -delete 0 -gravity center -composite "${out}/${lang}/${id}.png"
        fi
        shown=$((shown + 1))
        after_shot "${id}"
        echo next >&"${to}"
        ;;
      FAIL)
        echo "pictures.sh: ${lang}: item ${id} could not be shown" >&2
        ;;
    esac
  done
  local status=0
  wait "${pid}" || status=$?
  echo "${lang} (${loc}) ${kind}: ${shown} of ${want} pictures in $((SECONDS - started)) s"
  [ "${status}" -eq 0 ] && [ "${shown}" -eq "${want}" ]
}

status=0
for lang in "${languages[@]}"; do
  shoot "${lang}" dialogs "${#items[@]}" bash tools/wine-run.sh "${state}" "${program}" "${lang}" || status=1
done

if [ "$(id -u)" -ne 0 ]; then
  echo "pictures.sh: no wizard pictures: the private network needs root" >&2
else
  result=0
  (wizard_pictures) || result=$?
  case "${result}" in
    0) ;;
    77) echo "pictures.sh: no wizard pictures: no private network here" >&2 ;;
    *) status=1 ;;
  esac
fi

# One sheet per item: every language's picture of it, each with its language
# id written above it (montage's own labels go astray when the pictures of a
# row differ in height).
labelled=$(mktemp -d)
for id in "${items[@]}" "${wizard_items[@]}"; do
  pictures=()
  for lang in "${all_languages[@]}"; do
    [ -f "${out}/${lang}/${id}.png" ] || continue
    convert "${out}/${lang}/${id}.png" -background '#d0d0d0' -gravity north -splice 0x22 -font DejaVu-Sans \
      -pointsize 14 -annotate +0+3 "${lang}" "${labelled}/${lang}.png"
    pictures+=("${labelled}/${lang}.png")
  done
  [ ${#pictures[@]} -eq 0 ] && continue
  montage "${pictures[@]}" -tile 5x -geometry +6+6 -gravity north -background '#d0d0d0' -font DejaVu-Sans \
    -title "${id}" "${out}/sheet-${id}.png"
  rm -f "${labelled}"/*.png
done
echo "pictures in ${out}"
exit "${status}"
