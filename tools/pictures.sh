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
# private network made here (tools/lib/netns.sh): a bridge, the client host
# and three simulated printers (tests/printer, Debian's snmpd) on IPv4, one
# of which is stopped once the list is photographed, so that reading it
# fails (4101).  Nothing leaves these namespaces, which are removed at the
# end.  The wizard pictures need root; without it they are left out.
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

. tools/lib/netns.sh
net_prefix=lurpic$$
client=${net_prefix}h0
net_dir=""
labelled=""
# The printers: host, address, sysName (also the host name of the address
# resolution).  The last one stops answering after the search.
printers=("${net_prefix}h1 192.0.2.11 VARNEL2600-3F-EAST" "${net_prefix}h2 192.0.2.12 VARNEL2600-2F-WEST"
          "${net_prefix}h3 192.0.2.13 VARNEL2600-1F-LOBBY")
failing=2
port=LPT_WIZARD
unreachable=192.0.2.99
quiet_broadcast=192.0.2.254
typed_host=varnel2600-3f-east
profile=tests/printer/profiles/varnel2600.profile
printer_limit=30

printer_dir() { echo "${net_dir}/printer$1"; }
start_printer() {  # start_printer INDEX
  local ns address name
  read -r ns address name <<<"${printers[$1]}"
  timeout -k 2 "${printer_limit}" ip netns exec "${ns}" python3 tests/printer/simprinter.py start "${profile}" \
    --dir "$(printer_dir "$1")" --listen udp:161 --sys-name "${name}" >"${net_dir}/printer$1.log" 2>&1
}
stop_printer() {  # stop_printer INDEX
  [ -f "$(printer_dir "$1")/snmpd.pid" ] || return 0
  timeout -k 2 "${printer_limit}" python3 tests/printer/simprinter.py stop --dir "$(printer_dir "$1")" \
    >/dev/null 2>&1 || true
  rm -f "$(printer_dir "$1")/snmpd.pid"
}

# Makes the network and starts the printers; false (with the reason on
# standard error) when the wizard pictures cannot be made here.
start_network() {
  if ! lur_net_available; then
    echo "pictures.sh: no wizard pictures: ${LUR_NET_WHY}" >&2
    return 1
  fi
  net_dir=$(mktemp -d /tmp/lurpic.XXXXXX)
  lur_net_bridge "${net_prefix}" && lur_net_host "${client}" 192.0.2.10 || return 1
  local i ns address name
  for i in "${!printers[@]}"; do
    read -r ns address name <<<"${printers[i]}"
    lur_net_host "${ns}" "${address}" || return 1
    start_printer "${i}" || { cat "${net_dir}/printer${i}.log" >&2; return 1; }
  done
  # The address resolution: the driver's port resolves to nothing, the host
  # name to its printer.
  read -r ns address name <<<"${printers[0]}"
  printf '%s 0.0.0.0 -1\n%s %s\n' "${port}" "${typed_host}" "${address}" >"${net_dir}/ports"
}

clean_up() {
  local i
  if [ -n "${net_dir}" ]; then
    for i in "${!printers[@]}"; do
      stop_printer "${i}"
    done
  fi
  if [ -e "/run/netns/${client}" ]; then
    LUR_WINE_UI=1 timeout -k 2 60 ip netns exec "${client}" bash tools/wine-run.sh "${state}" --stop >/dev/null 2>&1 || true
  fi
  lur_net_remove
  bash tools/wine-run.sh "${state}" --shutdown || true
  [ -n "${net_dir}" ] && rm -rf "${net_dir}"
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

if start_network; then
  for lang in "${languages[@]}"; do
    if [ ! -f "$(printer_dir "${failing}")/snmpd.pid" ] && ! start_printer "${failing}"; then
      echo "pictures.sh: the simulated printer ${printers[failing]} did not start" >&2
      status=1
      break
    fi
    shoot "${lang}" wizard "${#wizard_items[@]}" ip netns exec "${client}" env LUR_RESOLVER_PORTS="Z:${net_dir}/ports" \
      bash tools/wine-run.sh "${state}" "${wizard_program}" "${lang}" "${port}" "$(cut -d' ' -f2 <<<"${printers[failing]}")" \
      "${unreachable}" "${quiet_broadcast}" "${typed_host}" || status=1
  done
elif lur_net_available; then
  echo "pictures.sh: the private network of the wizard could not be made" >&2
  status=1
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
