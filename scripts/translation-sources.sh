# Sourced by the translation scripts: where the texts are, and how each
# kind is extracted. The engine and both programs' terminal texts are
# marked for gettext (runtime/translation.h), the window's for Qt Linguist
# (QT_TRANSLATE_NOOP and the .ui), the manual pages' paragraphs by po4a.
repo=${repo:?}
gettext_languages=$(cat "$repo/po/LINGUAS")
qt_languages=$gettext_languages
window_catalog() { echo "$repo/window/translations/import_images_$1.ts"; }

# Every marked text of the engine and vrb-import, as a template on stdout.
extract_gettext_texts() {
  (cd "$repo" && find runtime catalog conversion cli window -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --language=C++ --from-code=UTF-8 --keyword --keyword=N_ --keyword=NC_:1c,2 --keyword=Translated \
      --keyword=TranslatedPlural:1,2 --keyword=TranslatedInContext:1c,2 --flag=FormatText:1:c-format \
      --add-comments=TRANSLATORS: --sort-by-file --add-location=file --no-wrap --package-name=images-import --msgid-bugs-address=developers@imagesimport.org \
      --files-from=- --output=-)
}

# The manual pages' paragraphs merged into the po4a catalog $1 (po/man/LANG.po).
manual_pages="packaging/vrb-import.1.in packaging/import_images.1.in"
extract_manual_texts() {
  local masters=() page
  for page in $manual_pages; do masters+=(-m "$repo/$page"); done
  po4a-updatepo --format man "${masters[@]}" --master-charset UTF-8 --wrap-po no --msgmerge-opt --no-wrap \
    --po "$1" >/dev/null 2>&1
}

# lupdate over the window's sources and form into the Linguist file $1,
# of language $2.
extract_qt_texts() {
  local lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
  "$lupdate" -silent -locations none -no-obsolete -target-language "$2" "$repo/window" -ts "$1"
}
