# Sourced by the scripts that drive the real window: an X server of their
# own on a free display, the program in it, and clean-up on every exit.
# Needs: Xvfb, xdotool. Sets DISPLAY, SESSION_DIR, APP_WINDOW, BOX_WINDOW.
# The callers run under `set -euo pipefail`: a command whose failure has a
# message of its own below ends in `|| true`, so that the message is printed.

SESSION_DIR=$(mktemp -d)
chmod 700 "$SESSION_DIR"
XVFB_PID=
APP_PID=

session_cleanup() {
  local pid
  for pid in $APP_PID $XVFB_PID; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$SESSION_DIR"
}
trap session_cleanup EXIT

# Starts Xvfb on the first display that has neither a lock nor a socket.
# Another server may take the display first: the display is ours only while
# our Xvfb runs and holds its lock.
start_x_server() {
  local n
  for n in $(seq 99 160); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$SESSION_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local tries
    for tries in $(seq 50); do
      if [[ -S /tmp/.X11-unix/X$n ]] && kill -0 "$XVFB_PID" 2>/dev/null &&
         [[ "$(tr -d ' \n' 2>/dev/null </tmp/.X$n-lock || true)" == "$XVFB_PID" ]]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=
  done
  echo "no X server could be started" >&2
  return 1
}

# Starts the program given as $1, with the arguments after it, and waits
# for its window. Settings go to the session's own folder. A sanitizer build
# that ends by itself checks for leaks: the D-Bus library that the X
# platform loads keeps a buffer to the end, which is not ours to free.
start_program() {
  mkdir -p "$SESSION_DIR/runtime"; chmod 700 "$SESSION_DIR/runtime"
  printf 'leak:libdbus-1.so\n' >"$SESSION_DIR/leaks.supp"
  XDG_RUNTIME_DIR="$SESSION_DIR/runtime" XDG_CONFIG_HOME="$SESSION_DIR/config" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$SESSION_DIR/leaks.supp" "$@" >"$SESSION_DIR/program.log" 2>&1 &
  APP_PID=$!
  APP_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name 'Images import' | head -1 || true)
  if [[ -z "$APP_WINDOW" ]]; then
    echo "the window did not appear" >&2
    cat "$SESSION_DIR/program.log" >&2
    return 1
  fi
  timeout 10 xdotool windowfocus --sync "$APP_WINDOW" || { echo "the window could not be focused" >&2; return 1; }
}

# Copies the committed sample catalog and its covers into $1.
copy_sample() {
  local repo
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mkdir -p "$1"
  cp -r "$repo/examples/sample.vrb" "$repo/examples/covers" "$1/"
}

# Fills both fields by typing (the source field is clicked first), then
# presses Start with the keyboard.
type_paths_and_start() {
  xdotool mousemove --window "$APP_WINDOW" 100 70 click 1
  xdotool type --delay 10 "$1"
  xdotool key Tab
  xdotool type --delay 10 "$2"
  xdotool key Tab space
}

# Waits for the box whose title holds $1 and checks that the title is
# exactly $1; the box is then BOX_WINDOW.
wait_for_box() {
  local title
  BOX_WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1 || true)
  [[ -n "$BOX_WINDOW" ]] || { echo "no box \"$1\" appeared" >&2; return 1; }
  title=$(xdotool getwindowname "$BOX_WINDOW" || true)
  [[ "$title" == "$1" ]] || { echo "the box is titled \"$title\", not \"$1\"" >&2; return 1; }
}

# Answers Start's question about a target that exists with Replace: the
# question is the window of the program's title that is not APP_WINDOW;
# Cancel has the focus, Tab moves it to Replace.
answer_replace() {
  local box=
  for _ in $(seq 400); do
    box=$(xdotool search --onlyvisible --name '^Images import for Vornique Reelbook$' 2>/dev/null | grep -vx "$APP_WINDOW" | head -1 || true)
    [[ -n $box ]] && break
    sleep 0.05
  done
  [[ -n $box ]] || { echo "no question before replacing the target appeared" >&2; return 1; }
  timeout 10 xdotool windowfocus --sync "$box" || { echo "the question could not be focused" >&2; return 1; }
  xdotool key Tab space
}

# Ends the program started last.
stop_program() {
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
}

# Closes BOX_WINDOW with Return.
close_box() {
  timeout 10 xdotool windowfocus --sync "$BOX_WINDOW" || { echo "the box could not be focused" >&2; return 1; }
  xdotool key Return
}
