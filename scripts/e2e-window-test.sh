#!/usr/bin/env bash
# The real program in a real X server: type a source and a target, press
# Start, close the box, and check that a 4.1 catalog with the pictures
# stored was written. Usage: scripts/e2e-window-test.sh [build/import_images]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/import_images}")
source "$repo/scripts/window-session.sh"

work="$SESSION_DIR/catalogs"
copy_sample "$work"
start_x_server
start_program "$program"
type_paths_and_start "$work/sample.vrb" "$work/converted.vrb"
wait_for_box 'Information'
# Centred on the screen (1024 x 768, no panels), not on the window.
eval "$(xdotool getwindowgeometry --shell "$BOX_WINDOW")"
centre_x=$((X + WIDTH / 2)) centre_y=$((Y + HEIGHT / 2))
if (( centre_x < 511 || centre_x > 513 || centre_y < 383 || centre_y > 385 )); then
  echo "FAIL: box centred at $centre_x,$centre_y, not at the screen's 512,384" >&2
  exit 1
fi
close_box

for _ in $(seq 100); do [[ -s "$work/converted.vrb" ]] && break; sleep 0.1; done
[[ -s "$work/converted.vrb" ]] || { echo "FAIL: no converted catalog" >&2; exit 1; }
signature=$(head -c 8 "$work/converted.vrb")
[[ "$signature" == " VRB_4.1" ]] || { echo "FAIL: signature \"$signature\"" >&2; exit 1; }
# Both covers' bytes now live inside the catalog.
for cover in "$work"/covers/*; do
  grep -qF -- "$(od -An -tx1 -v "$cover" | tr -d ' \n')" \
    <(od -An -tx1 -v "$work/converted.vrb" | tr -d ' \n') \
    || { echo "FAIL: $(basename "$cover") not stored" >&2; exit 1; }
done
# The window is still there and usable after the run.
kill -0 "$APP_PID"
echo "e2e window test: 1 passed, 0 failed"
