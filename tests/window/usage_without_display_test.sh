#!/usr/bin/env bash
# import_images --help and --version need no display (over ssh, on a
# console): they answer without a window system, and still with the exact
# texts they give where there is one.
# Usage: tests/window/usage_without_display_test.sh build/import_images
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@"; }

usage="Usage: $program [options] [FILE]
Images import for Vornique Reelbook

Options:
  -h, --help     Displays help on commandline options.
  --help-all     Displays help including Qt specific options.
  -v, --version  Displays version information.

Arguments:
  FILE           The source catalog (.vrb) to start with."
version=$(QT_QPA_PLATFORM=offscreen "$program" --version 2>/dev/null)
[[ $version == "import_images "* ]] || fail "--version with a display printed: $version"

# Option $1 prints exactly $2 and ends with status 0.
expect_text() {
  local status=0 out
  out=$(headless "$1" 2>&1) || status=$?
  [[ $status == 0 ]] || fail "$1 ended with status $status: $out"
  [[ $out == "$2" ]] || fail "$1 printed: $out"
}
expect_text --help "$usage"
expect_text -h "$usage"
expect_text --version "$version"
expect_text -v "$version"
echo "usage without display: 4 passed, 0 failed"
