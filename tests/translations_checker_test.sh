#!/usr/bin/env bash
# The translations' check against copies of the sources: it passes on them
# as they are, and fails once a marked text has no translation, in the
# engine's gettext texts as in the window's and the manual pages'.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
check=$repo/scripts/check-translations.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
  rm -rf "$work/repo"
  mkdir "$work/repo"
  cp -r "$repo/runtime" "$repo/catalog" "$repo/conversion" "$repo/cli" "$repo/window" "$repo/po" "$repo/packaging" \
    "$work/repo/"
}
expect() {
  local want=$1 what=$2 status=0
  "$check" "$work/repo" >"$work/out" 2>&1 || status=$?
  if [[ $want == pass && $status != 0 ]] || [[ $want == fail && $status == 0 ]]; then
    echo "FAIL: the check should $want $what:"; cat "$work/out"; exit 1
  fi
}

# Fails the test when an edit below found nothing to change.
changed() { grep -q "$2" "$1" || { echo "FAIL: the sources no longer hold the text the test changes in $1"; exit 1; }; }

copy
expect pass "on the sources as they are"

copy
printf '\ninline constexpr const char* NewText = N_("A text nobody translated");\n' >>"$work/repo/conversion/picture_file.h"
changed "$work/repo/conversion/picture_file.h" 'A text nobody translated'
expect fail "on a new engine text"
grep -q 'A text nobody translated' "$work/out" || { echo "FAIL: the new text is not named"; cat "$work/out"; exit 1; }

copy
sed -i '0,/^msgstr "[^"]/s/^msgstr "[^"].*"$/msgstr ""/' "$work/repo/po/fr.po"
expect fail "on a French text emptied"

copy
python3 - "$work/repo/po/de.po" <<'PY'
import sys
p = sys.argv[1]; s = open(p, encoding='utf-8').read()
s = s.replace('\nmsgid "Picture file is empty"', '\n#, fuzzy\nmsgid "Picture file is empty"', 1)
open(p, 'w', encoding='utf-8').write(s)
PY
expect fail "on a fuzzy German text"

copy
sed -i 's|QT_TRANSLATE_NOOP("window", "All files (\*)")|QT_TRANSLATE_NOOP("window", "Every file (*)")|' "$work/repo/window/main_form.cpp"
changed "$work/repo/window/main_form.cpp" 'Every file'
expect fail "on a new window text"

copy
sed -i 's/^the file has no bytes\.$/the file holds no bytes./' "$work/repo/packaging/vrb-import.1.in"
changed "$work/repo/packaging/vrb-import.1.in" 'the file holds no bytes'
expect fail "on a changed paragraph of a manual page"

echo "translations checker: passed"
