#!/usr/bin/env bash
# Fails when a text that a user can see lacks its German or French
# translation: every text marked in the sources of the repository given
# (default: this one) is extracted afresh and merged into each language's
# file, which must then have no untranslated and no fuzzy entry (msgfmt
# --check --statistics; lrelease's report for the window). Nothing in the
# repository is changed. scripts/update-translations.sh adds new texts to
# the files for translation.
set -euo pipefail
repo=$(cd "${1:-$(dirname "$0")/..}" && pwd)
source "$(dirname "$0")/translation-sources.sh"
lrelease=${LRELEASE:-/usr/lib/qt6/bin/lrelease}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

extract_gettext_texts >"$work/images-import.pot" 2>"$work/xgettext.log" || { cat "$work/xgettext.log" >&2; exit 1; }
for language in $gettext_languages; do
  msgmerge --quiet --no-wrap "$repo/po/$language.po" "$work/images-import.pot" -o "$work/$language.po"
  report=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$work/$language.po" 2>&1) || { echo "$language.po: $report" >&2; failed=1; continue; }
  echo "$language.po: $report"
  if [[ $report == *fuzzy* || $report == *untranslated* ]]; then
    for kind in --untranslated --only-fuzzy; do
      # The first line of each text, for a long one.
      msgattrib "$kind" --no-wrap "$work/$language.po" |
        awk -v label="$language.po: ${kind##*-}" '/^msgid / { s = substr($0, 7); if (s != "\"\"") print label, s; else want = 1; next }
                                                   want && /^"/ { print label, $0 " ..."; want = 0 } /^msgstr/ { want = 0 }' >&2

    done
    failed=1
  fi
done

for language in $gettext_languages; do
  cp "$repo/po/man/$language.po" "$work/man-$language.po"
  extract_manual_texts "$work/man-$language.po" || { echo "man/$language.po: po4a-updatepo failed" >&2; failed=1; continue; }
  report=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$work/man-$language.po" 2>&1)
  echo "man/$language.po: $report"
  if [[ $report == *fuzzy* || $report == *untranslated* ]]; then
    for kind in --untranslated --only-fuzzy; do
      msgattrib "$kind" --no-wrap "$work/man-$language.po" |
        awk -v label="man/$language.po: ${kind##*-}" '/^msgid / { s = substr($0, 7); if (s != "\"\"") print label, s; else want = 1; next }
                                                       want && /^"/ { print label, $0 " ..."; want = 0 } /^msgstr/ { want = 0 }' >&2
    done
    failed=1
  fi
done

for language in $qt_languages; do
  catalog=$work/import_images_$language.ts
  cp "$(window_catalog "$language")" "$catalog"
  extract_qt_texts "$catalog" "$language"
  report=$("$lrelease" "$catalog" -qm "$work/import_images_$language.qm" 2>&1)
  summary=$(grep -E 'Generated|Ignored' <<<"$report" | tr '\n' ' ')
  echo "import_images_$language.ts: $summary"
  if [[ $report == *Ignored* || ! $report =~ \ 0\ unfinished ]]; then
    grep -B1 'type="unfinished"' "$catalog" | grep '<source>' >&2 || true
    failed=1
  fi
done

if ((failed)); then
  echo "check-translations: texts above lack a translation; run scripts/update-translations.sh and translate them" >&2
fi
exit "$failed"
