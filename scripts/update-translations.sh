#!/usr/bin/env bash
# Brings the translation files up to date with the sources: every text
# marked in the engine and vrb-import (po/LANG.po), in the window
# (window/translations/import_images_LANG.ts) and every paragraph of the
# manual pages (po/man/LANG.po) is added, new ones without a
# translation, texts gone from the sources dropped. A language listed in
# po/LINGUAS that has no files yet gets them. Then translate what is new
# (in any text editor, or Qt Linguist for the .ts) and run
# scripts/check-translations.sh.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/translation-sources.sh"

template=$(mktemp --suffix=.pot)
trap 'rm -f "$template"' EXIT
extract_gettext_texts >"$template"
for language in $gettext_languages; do
  po=$repo/po/$language.po
  if [[ -f $po ]]; then
    msgmerge --quiet --update --backup=none --no-wrap --add-location=file --sort-by-file "$po" "$template"
  else
    LC_ALL=C.UTF-8 msginit --no-translator --no-wrap --locale="$language.UTF-8" --input="$template" --output-file="$po"
    sed -i "s/charset=ASCII/charset=UTF-8/" "$po"
  fi
  # Texts dropped from the sources stay no longer as "obsolete" entries.
  msgattrib --no-obsolete --no-wrap --add-location=file --sort-by-file --output-file="$po" "$po"
done
for language in $qt_languages; do
  extract_qt_texts "$(window_catalog "$language")" "$language"
done
for language in $gettext_languages; do
  extract_manual_texts "$repo/po/man/$language.po"
  msgattrib --no-obsolete --no-wrap --output-file="$repo/po/man/$language.po" "$repo/po/man/$language.po"
done
