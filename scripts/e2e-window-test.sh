#!/usr/bin/env bash
# The real program in a real X server: type a source and a target, press
# Start, close the box, and check that a 4.1 catalog with the pictures
# stored was written. Then, given the large_catalog test program, start
# with a large catalog as a file manager would, press Stop during the run,
# and check that the target was left alone; the same for SIGTERM, SIGHUP
# and SIGINT sent to the program during a run, which then ends; and once
# more for SIGTERM to the idle program.
# Usage: scripts/e2e-window-test.sh [build/import_images [large_catalog]]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/import_images}")
large_catalog=${2:-}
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
stop_program

# Started with a catalog whose name is no UTF-8, as a file manager passes
# one copied from Windows: Enter converts it to the target suggested beside it.
odd_name=$(printf 'film\xe9')
cp "$work/sample.vrb" "$work/$odd_name.vrb"
start_program "$program" "$work/$odd_name.vrb"
xdotool key Return
wait_for_box 'Information'
close_box
for _ in $(seq 100); do [[ -s "$work/$odd_name-stored.vrb" ]] && break; sleep 0.1; done
[[ -s "$work/$odd_name-stored.vrb" ]] || { echo "FAIL: no catalog converted from a name that is no UTF-8" >&2; exit 1; }
stop_program

# Keyboard only: the source field has the focus at start; Tab suggests the
# target beside the source and moves there, Tab goes on to Start, Enter
# presses it, Enter closes the box, Ctrl+Q ends the program.
rm -f "$work/sample-stored.vrb"
start_program "$program"
xdotool type --delay 10 "$work/sample.vrb"
xdotool key Tab Tab Return
wait_for_box 'Information'
close_box
for _ in $(seq 100); do [[ -s "$work/sample-stored.vrb" ]] && break; sleep 0.1; done
[[ $(head -c 8 "$work/sample-stored.vrb" 2>/dev/null) == " VRB_4.1" ]] ||
  { echo "FAIL: Tab, Tab, Enter did not convert to the suggested target" >&2; exit 1; }
timeout 10 xdotool windowfocus --sync "$APP_WINDOW"
xdotool key ctrl+q
status=0 state=
# Ended once it is a zombie, before it is waited for.
for _ in $(seq 200); do
  state=$(sed 's/.*) //' "/proc/$APP_PID/stat" 2>/dev/null | cut -d' ' -f1 || true)
  [[ $state == Z || -z $state ]] && break
  sleep 0.1
done
[[ $state == Z || -z $state ]] || { echo "FAIL: Ctrl+Q did not end the program" >&2; exit 1; }
wait "$APP_PID" || status=$?
APP_PID=
[[ $status == 0 ]] || { echo "FAIL: Ctrl+Q ended the program with status $status" >&2; exit 1; }

if [[ -z $large_catalog ]]; then
  echo "e2e window test: 3 passed, 0 failed (Stop and the options not tried: no large_catalog given)"
  exit 0
fi

# As a desktop file or script starts it: pictures that only --map and
# --search find (the catalog's folder holds neither).
windows="$SESSION_DIR/windows"
mkdir -p "$windows/catalog" "$windows/films" "$windows/photos"
cp "$work/covers/harbour.png" "$windows/films/"
cp "$work/covers/lighthouse.png" "$windows/photos/"
"$large_catalog" "$windows/catalog/films.vrb" 2 'C:\Films\harbour.png' 'E:\Elsewhere\lighthouse.png'
start_program "$program" --search "$windows/photos" --map "C:\Films=$windows/films" "$windows/catalog/films.vrb"
xdotool key Return
wait_for_box 'Information'
close_box
stored="$windows/catalog/films-stored.vrb"
for _ in $(seq 100); do [[ -s "$stored" ]] && break; sleep 0.1; done
for cover in "$windows/films/harbour.png" "$windows/photos/lighthouse.png"; do
  grep -qF -- "$(od -An -tx1 -v "$cover" | tr -d ' \n')" <(od -An -tx1 -v "$stored" | tr -d ' \n') ||
    { echo "FAIL: $(basename "$cover") not stored through --map and --search" >&2; exit 1; }
done
stop_program

big="$SESSION_DIR/big"
mkdir -p "$big"
"$large_catalog" "$big/large.vrb" 200000

# Started with the source; the suggested target has the focus, selected,
# so typing replaces it and Enter starts. The target exists: Start asks
# first, and Replace goes on. Start is then Stop, with the focus.
# The program is started by the command given.
start_large_run() {
  printf 'old target' >"$big/target.vrb"
  start_program "$@" "$big/large.vrb"
  xdotool type --delay 10 "$big/target.vrb"
  xdotool key Return
  answer_replace
  timeout 10 xdotool windowfocus --sync "$APP_WINDOW"
  # The run is under way once its temporary file stands beside the target
  # (a sanitizer build takes some seconds to get there).
  for _ in $(seq 1200); do [[ $(ls -A "$big" | wc -l) == 3 ]] && break; sleep 0.05; done
  [[ $(ls -A "$big" | wc -l) == 3 ]] || { echo "FAIL: Enter in the target field started no run" >&2; exit 1; }
}

# Nothing but the source and the old target is left in the folder.
expect_target_untouched() {
  # A loaded machine or a sanitizer build may take some seconds to stop.
  for _ in $(seq 300); do [[ $(ls -A "$big" | wc -l) == 2 ]] && break; sleep 0.1; done
  leftovers=$(ls -A "$big" | grep -vx -e large.vrb -e target.vrb || true)
  [[ -z $leftovers ]] || { echo "FAIL ($1): left in the folder: $leftovers" >&2; exit 1; }
  [[ $(cat "$big/target.vrb") == "old target" ]] || { echo "FAIL ($1): the target was changed" >&2; exit 1; }
}

# Sends signal $1 to the program and checks that it ends, by itself, with
# 128 + the signal's number.
expect_ended_by() {
  local status=0 state
  kill -s "$1" "$APP_PID"
  # Ended once it is a zombie, before it is waited for.
  for _ in $(seq 300); do
    state=$(sed 's/.*) //' "/proc/$APP_PID/stat" 2>/dev/null | cut -d' ' -f1 || true)
    [[ $state == Z || -z $state ]] && break
    sleep 0.1
  done
  [[ $state == Z || -z $state ]] || { echo "FAIL: SIG$1 did not end the program" >&2; exit 1; }
  wait "$APP_PID" || status=$?
  APP_PID=
  local expected=$((128 + $(kill -l "$1")))
  if [[ $status != "$expected" ]]; then
    echo "FAIL: SIG$1 ended the program with status $status, not $expected" >&2
    cat "$SESSION_DIR/program.log" >&2
    exit 1
  fi
}

# Stop with Space on the focused Stop, and with Escape.
for key in space Escape; do
  start_large_run "$program"
  xdotool key "$key"
  if timeout 3 xdotool search --sync --onlyvisible --name '^Information$' >/dev/null 2>&1; then
    echo "FAIL: the run was not stopped by $key: a finished box appeared" >&2
    exit 1
  fi
  expect_target_untouched "$key"
  kill -0 "$APP_PID"
  stop_program
done

# A logout's SIGTERM or SIGHUP, or Ctrl+C's SIGINT, during a run stops it as
# Stop does, and the program then ends. (A background job starts with SIGINT
# ignored; env gives the program the default back.)
for signal in TERM HUP INT; do
  start_large_run env --default-signal=INT,TERM,HUP "$program"
  expect_ended_by "$signal"
  expect_target_untouched "SIG$signal"
done
# Idle, it simply ends; also while its finished box is open.
start_program env --default-signal=INT,TERM,HUP "$program"
expect_ended_by TERM
start_program env --default-signal=INT,TERM,HUP "$program"
type_paths_and_start "$work/sample.vrb" "$work/again.vrb"
wait_for_box 'Information'
expect_ended_by HUP
echo "e2e window test: 11 passed, 0 failed"
