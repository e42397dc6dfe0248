#!/usr/bin/env bash
# import_images --help and --version need no display (over ssh, on a
# console): they answer without a window system, and still with the exact
# texts they give where there is one. Wrong arguments end the program with
# status 2, one line naming the fault and a pointer to --help, as vrb-import
# does.
# Usage: tests/window/usage_without_display_test.sh build/import_images
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@"; }
offscreen() { QT_QPA_PLATFORM=offscreen "$program" "$@"; }

usage=$(offscreen --help 2>/dev/null)
[[ $usage == "Usage: import_images [OPTION]... [--] [FILE]"* ]] || fail "--help with a display printed: $usage"
[[ $usage == *"--codepage=NAME"*"--map=PREFIX=FOLDER"*"--search=FOLDER"*"--locale=NAME"* ]] ||
  fail "--help names not every option: $usage"
version=$(offscreen --version 2>/dev/null)
[[ $version == "import_images 1.0.0.2"$'\n'* ]] || fail "--version with a display printed: $version"

# Arguments $@ print exactly $expected and end with status 0.
expect_text() {
  local status=0 out
  out=$(headless "$@" 2>&1) || status=$?
  [[ $status == 0 ]] || fail "$* ended with status $status: $out"
  [[ $out == "$expected" ]] || fail "$* printed: $out"
}
expected=$usage
for words in --help -h --he "--help --bogus"; do
  # shellcheck disable=SC2086
  expect_text $words
done
expected=$version
for words in --version -V --vers; do expect_text "$words"; done

# Arguments $@ end the program with status 2 and exactly two lines on
# standard error: "import_images: $line" and the pointer to --help.
expect_wrong() {
  local status=0 out
  out=$(offscreen "$@" 2>&1 >/dev/null) || status=$?
  [[ $status == 2 ]] || fail "$* ended with status $status: $out"
  [[ $out == "import_images: $line"$'\n'"Try 'import_images --help' for more information." ]] || fail "$* printed: $out"
}
line="unrecognized option '--bogus'"; expect_wrong --bogus
line="invalid option -- 'v'"; expect_wrong -v
line="unrecognized option '--check'"; expect_wrong --check a.vrb
# Start asks before replacing and keeps TARGET~ itself.
line="unrecognized option '--backup'"; expect_wrong --backup a.vrb
line="invalid option -- 'b'"; expect_wrong -b a.vrb
# The window always reads on past damage.
line="unrecognized option '--no-recover'"; expect_wrong --no-recover a.vrb
line="Expected at most one source file, got 2 names"; expect_wrong a.vrb b.vrb
line="option '--search' requires an argument"; expect_wrong --search
line="option '--map' expects PREFIX=FOLDER, with PREFIX a drive (C:\\...), a share (\\\\server\\share...) or a rooted folder (\\...), not \"films\""
expect_wrong --map films
line="Folder \"/no/such/folder\" given to --search: No such file or directory"
expect_wrong --sea=/no/such/folder a.vrb
line="Unknown code page \"NO-SUCH-PAGE\" (iconv --list names the known ones)"
expect_wrong --codepage NO-SUCH-PAGE
echo "usage without display: every check passed"
