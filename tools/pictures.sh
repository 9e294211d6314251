#!/usr/bin/env bash
# Renders zelvek3's dialogs and message boxes under Wine on a virtual X
# display, in each language, into PNG files:
#
#   bash tools/pictures.sh [LANGUAGE-ID...]     all 19 languages when none is given
#
#   build/pictures/<language id>/<dialog or string id>.png   e.g. 1041/3002.png
#   build/pictures/sheet-<id>.png      one item in every language side by side
#
# Each language runs with its own locale (Wine takes its ANSI code page from
# LANG/LC_ALL, and the ANSI dialogs show only what that code page holds).
# The Windows build (LUR_BUILD_ROOT/windows, default build/windows) is
# configured and the picture program built when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/deps.sh
lur_install_deps
lur_install_locales

root=${LUR_BUILD_ROOT:-build}
build="${root}/windows"
out="${root}/pictures"
state="${build}/wine-pictures"
# Upper bounds: one item's window to appear and be photographed, one
# language's whole run.
item_limit=30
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
cmake --build "${build}" -j 6 --target zelvek3_dialog_shot >/dev/null
program="${build}/bin/zelvek3_dialog_shot.exe"

stop() { bash tools/wine-run.sh "${state}" --shutdown || true; }
trap stop EXIT
bash tools/wine-run.sh "${state}" --setup
# A Wine virtual desktop draws the windows' frames and captions (the display
# has no window manager); its screen starts at the display's origin.  The
# prefix's server stops so that the registry is on disk before the UI copy.
bash tools/wine-run.sh "${state}" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
bash tools/wine-run.sh "${state}" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null
bash tools/wine-run.sh "${state}" --stop
bash tools/wine-run.sh "${state}" --display-start $$
display=":$(cat "${state}/display")"

# shoot LANG: runs the program for one language and photographs each item
# it reports.
shoot() {
  local lang=$1 loc="${locale_of[$1]}.UTF-8" line word id left top right bottom shown=0
  mkdir -p "${out}/${lang}"
  coproc SHOT {
    LUR_WINE_UI=1 LANG="${loc}" LC_ALL="${loc}" \
      timeout "${language_limit}" bash tools/wine-run.sh "${state}" "${program}" "${lang}" 2>"${state}/${lang}.log"
  }
  local from=${SHOT[0]} to=${SHOT[1]} pid=${SHOT_PID}
  while read -r -t "${item_limit}" -u "${from}" line; do
    # Wine's console writes CR LF.
    read -r word id left top right bottom <<<"${line//$'\r'/}"
    case "${word}" in
      SHOT)
        xwd -root -display "${display}" -silent |
          convert xwd:- -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "${out}/${lang}/${id}.png"
        shown=$((shown + 1))
        echo next >&"${to}"
        ;;
      FAIL)
        echo "pictures.sh: ${lang}: item ${id} could not be shown" >&2
        ;;
    esac
  done
  local status=0
  wait "${pid}" || status=$?
  echo "${lang} (${loc}): ${shown} of ${#items[@]} pictures"
  [ "${status}" -eq 0 ] && [ "${shown}" -eq "${#items[@]}" ]
}

status=0
for lang in "${languages[@]}"; do
  shoot "${lang}" || status=1
done

# One sheet per item: every language's picture of it, each with its language
# id written above it (montage's own labels go astray when the pictures of a
# row differ in height).
labelled=$(mktemp -d)
trap 'stop; rm -rf "${labelled}"' EXIT
for id in "${items[@]}"; do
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
