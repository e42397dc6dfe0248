#!/usr/bin/env bash
# Pictures of the window for the README: docs/screenshot.png after a run of
# the sample, at the desktop's default font, and docs/screenshot-14pt.png
# during a run of a large catalog at 14 points, with Stop in Start's place.
# Usage: scripts/screenshot.sh [build/import_images [large_catalog]]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/import_images}")
large_catalog=$(realpath "${2:-$repo/build/tests/window/large_catalog}")
source "$repo/scripts/window-session.sh"

# Short paths read better in the picture.
work=$(mktemp -d /tmp/reelbook.XXXXXX)
trap 'session_cleanup; rm -rf "$work"' EXIT

# The window as it is shown, cropped from the whole screen, into $1.
shoot() {
  eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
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
start_program "$program" -stylesheet "$SESSION_DIR/14pt.qss" "$work/large.vrb"
# At the design's place the larger window would leave the screen.
xdotool windowmove --sync "$APP_WINDOW" 40 40
xdotool key Return
sleep 3
shoot "$repo/docs/screenshot-14pt.png"
xdotool key space
