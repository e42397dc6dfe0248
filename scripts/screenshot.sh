#!/usr/bin/env bash
# A picture of the window after a run, for the README: docs/screenshot.png.
# Usage: scripts/screenshot.sh [build/import_images]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/import_images}")
source "$repo/scripts/window-session.sh"

# Short paths read better in the picture.
work=$(mktemp -d /tmp/reelbook.XXXXXX)
trap 'session_cleanup; rm -rf "$work"' EXIT
copy_sample "$work"
start_x_server
start_program "$program"
type_paths_and_start "$work/sample.vrb" "$work/stored.vrb"
wait_for_box 'Information'
close_box
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
/usr/bin/import -window root "$SESSION_DIR/root.png"
/usr/bin/convert "$SESSION_DIR/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$repo/docs/screenshot.png"
echo "wrote docs/screenshot.png (${WIDTH}x${HEIGHT})"
