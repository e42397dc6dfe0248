#!/usr/bin/env bash
# Pictures of the window for the README: docs/screenshot.png after a run of
# the sample, at the desktop's default font, and docs/screenshot-14pt.png
# during a run of a large catalog at 14 points, with Stop in Start's place;
# docs/options.png and docs/options-14pt.png, the options of a catalog from
# Windows at the design font (8 points) and at 14 points.
# Usage: scripts/screenshot.sh [build/import_images [large_catalog]]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/import_images}")
large_catalog=$(realpath "${2:-$repo/build/tests/window/large_catalog}")
source "$repo/scripts/window-session.sh"

# Short paths read better in the picture.
work=$(mktemp -d /tmp/reelbook.XXXXXX)
trap 'session_cleanup; rm -rf "$work"' EXIT

# The window $2 (the program's window when not given) as it is shown,
# cropped from the whole screen, into $1.
shoot() {
  eval "$(xdotool getwindowgeometry --shell "${2:-$APP_WINDOW}")"
  /usr/bin/import -window root "$SESSION_DIR/root.png"
  /usr/bin/convert "$SESSION_DIR/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
  echo "wrote ${1#"$repo"/} (${WIDTH}x${HEIGHT})"
}

copy_sample "$work"
start_x_server
start_program "$program"
type_paths_and_start "$work/sample.vrb" "$work/stored.vrb"
wait_for_box 'Information'
close_box
sleep 0.5
shoot "$repo/docs/screenshot.png"
stop_program

"$large_catalog" "$work/large.vrb" 200000
printf '* { font-size: 14pt; }\n' >"$SESSION_DIR/14pt.qss"
# The size kept from the first start is that of the design font.
rm -rf "$SESSION_DIR/config"
start_program "$program" -stylesheet "$SESSION_DIR/14pt.qss" "$work/large.vrb"
# At the design's place the larger window would leave the screen.
xdotool windowmove --sync "$APP_WINDOW" 40 40
xdotool key Return
sleep 1
shoot "$repo/docs/screenshot-14pt.png"
xdotool key space
stop_program

# The options dialog, opened with Alt+O on a catalog started with options
# as a script would give them.
mkdir -p "$work/films" "$work/photos" "$work/old-photos"
for points in 8 14; do
  printf '* { font-size: %dpt; }\n' "$points" >"$SESSION_DIR/options.qss"
  rm -rf "$SESSION_DIR/config"
  start_program "$program" -stylesheet "$SESSION_DIR/options.qss" --search "$work/photos" --search "$work/old-photos" \
    --map "C:\\Films=$work/films" --codepage CP1250 "$work/sample.vrb"
  xdotool windowmove --sync "$APP_WINDOW" 40 40
  xdotool key alt+o
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Options$' | head -1)
  xdotool windowmove --sync "$dialog" 60 60
  sleep 0.5
  suffix=$([[ $points == 8 ]] && echo "" || echo "-${points}pt")
  shoot "$repo/docs/options$suffix.png" "$dialog"
  xdotool key Escape
  stop_program
done
