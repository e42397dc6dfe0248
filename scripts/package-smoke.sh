#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, uses what it
# installed as a user would, and removes it again. Safe to run repeatedly:
# an earlier installation is removed first, and the package is removed on
# every way out. Needs root, or sudo.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
package=images-import

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
apt_get() { DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -y -q "$@"; }
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; }
fail() { echo "package-smoke: FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  if installed; then apt_get remove "$package" >/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

deb=$("$repo/scripts/build-package.sh")
echo "package-smoke: built $deb"
# Debian's own checks of the package; informational tags do not fail it.
lintian_report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $lintian_report"

if installed; then apt_get remove "$package" >/dev/null; fi
# A stale package index is the usual reason for missing dependencies.
apt_get install "$deb" >/dev/null || { apt_get update >/dev/null && apt_get install "$deb" >/dev/null; }
installed || fail "$package is not installed"

for program in /usr/bin/vrb-import /usr/bin/import_images; do
  [[ -x $program ]] || fail "$program missing"
  if ldd "$program" | grep -q 'not found'; then fail "$program lacks libraries: $(ldd "$program" | grep 'not found')"; fi
done

version=$(/usr/bin/vrb-import --version | head -n 1)
[[ $version == "vrb-import $(dpkg-deb -f "$deb" Version)" ]] || fail "--version printed \"$version\""

# The sample, copied so that nothing is written into the repository.
cp "$repo/examples/sample.vrb" "$work/"
cp -r "$repo/examples/covers" "$work/"
(
  cd "$work"
  set +e
  vrb-import --check sample.vrb >check.out 2>check.err
  echo $? >check.status
  vrb-import sample.vrb converted.vrb >run.out 2>run.err
  echo $? >run.status
)
# The sample links one picture that does not exist.
[[ $(cat "$work/check.status") == 3 ]] || fail "--check exited with $(cat "$work/check.status"): $(cat "$work/check.err")"
[[ -s $work/check.err ]] && fail "--check wrote to standard error: $(cat "$work/check.err")"
# The target lacks that picture: status 4.
[[ $(cat "$work/run.status") == 4 ]] || fail "conversion exited with $(cat "$work/run.status"): $(cat "$work/run.err")"
[[ -s $work/run.err ]] && fail "conversion wrote to standard error: $(cat "$work/run.err")"
[[ $(tail -n 1 "$work/run.out") == "Conversion finished successfully" ]] || fail "conversion printed: $(cat "$work/run.out")"
# Every failure the check announced is one the conversion reported.
diff <(head -n -1 "$work/check.out") <(head -n -1 "$work/run.out") >/dev/null \
  || fail "check and conversion disagree: $(diff <(head -n -1 "$work/check.out") <(head -n -1 "$work/run.out"))"
[[ $(head -c 8 "$work/converted.vrb") == " VRB_4.1" ]] || fail "converted catalog is no 4.1 catalog"

# The window starts and keeps running until it is ended.
set +e
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/import_images >"$work/window.log" 2>&1
window_status=$?
set -e
[[ $window_status == 124 ]] || fail "import_images ended with $window_status: $(cat "$work/window.log")"
# As a file manager starts it for a catalog.
set +e
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/import_images "$work/sample.vrb" >"$work/window.log" 2>&1
window_status=$?
set -e
[[ $window_status == 124 ]] || fail "import_images FILE ended with $window_status: $(cat "$work/window.log")"

# The desktop knows a catalog by its name and, renamed, by its signature.
cp "$work/sample.vrb" "$work/renamed.catalog"
if command -v xdg-mime >/dev/null; then
  for file in sample.vrb renamed.catalog; do
    type=$(xdg-mime query filetype "$work/$file")
    [[ $type == application/x-vrb-catalog ]] || fail "xdg-mime calls $file \"$type\""
  done
  handler=$(xdg-mime query default application/x-vrb-catalog)
  [[ $handler == org.imagesimport.import_images.desktop ]] || fail "catalogs open with \"$handler\""
else
  echo "package-smoke: xdg-mime not installed, mime type not checked"
fi

# Completion of options and of catalogs (other files are not offered).
completion=/usr/share/bash-completion/completions/vrb-import
[[ -f $completion ]] || fail "$completion missing"
complete_words() {
  (cd "$work" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vrb_import
                          printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$@" | sort | tr '\n' ' ')
}
[[ $(complete_words vrb-import --ch) == "--check " ]] || fail "completion of --ch: $(complete_words vrb-import --ch)"
[[ $(complete_words vrb-import --co) == "--codepage= " ]] || fail "completion of --co: $(complete_words vrb-import --co)"
[[ $(complete_words vrb-import --j) == "--json " ]] || fail "completion of --j: $(complete_words vrb-import --j)"
[[ $(complete_words vrb-import --q) == "--quiet " ]] || fail "completion of --q: $(complete_words vrb-import --q)"
[[ $(complete_words vrb-import --codepage = CP93) == "CP932 CP936 " ]] \
  || fail "completion of a code page: $(complete_words vrb-import --codepage = CP93)"
[[ $(complete_words vrb-import --check s) == "sample.vrb " ]] \
  || fail "completion of a catalog: $(complete_words vrb-import --check s)"
[[ $(complete_words vrb-import sample.vrb c) == "converted.vrb covers " ]] \
  || fail "completion of a target: $(complete_words vrb-import sample.vrb c)"

desktop-file-validate /usr/share/applications/org.imagesimport.import_images.desktop || fail "desktop entry"
[[ $(dpkg-deb -f "$deb" Recommends) == bash-completion ]] || fail "recommends: $(dpkg-deb -f "$deb" Recommends)"
# The catalog type's icon, named as its type.
[[ -f /usr/share/icons/hicolor/48x48/mimetypes/application-x-vrb-catalog.png ]] || fail "no icon for the catalog type"
appstreamcli validate --no-net /usr/share/metainfo/org.imagesimport.import_images.metainfo.xml >/dev/null \
  || fail "metainfo: $(appstreamcli validate --no-net /usr/share/metainfo/org.imagesimport.import_images.metainfo.xml)"

for page in vrb-import import_images; do
  file=/usr/share/man/man1/$page.1.gz
  [[ -f $file ]] || fail "$file missing"
  warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man $page: $warnings"
  MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man $page renders no NAME section"
done

# German and French: the catalogs of texts, the translated pages, and the
# installed programs finding them under /usr/share.
heading_de=BEZEICHNUNG heading_fr=NOM finished_de="Umwandlung erfolgreich abgeschlossen"
finished_fr="Conversion terminée avec succès"
for language in de fr; do
  for file in /usr/share/locale/$language/LC_MESSAGES/images-import.mo \
              /usr/share/import_images/translations/import_images_$language.qm; do
    [[ -s $file ]] || fail "$file missing"
  done
  for page in vrb-import import_images; do
    file=/usr/share/man/$language/man1/$page.1.gz
    [[ -f $file ]] || fail "$file missing"
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man $language $page: $warnings"
    heading=heading_$language
    MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^${!heading}" || fail "man $language $page renders no ${!heading} section"
  done
  finished=finished_$language
  # The sample's missing picture makes the status 4; the last line is the point here.
  (cd "$work" && LC_ALL=${language}_${language^^}.UTF-8 LANGUAGE= vrb-import sample.vrb translated.vrb >"$work/$language.out" 2>&1) || true
  last=$(tail -n 1 "$work/$language.out")
  [[ $last == "${!finished}" ]] || fail "under ${language}_${language^^}.UTF-8 the conversion ended with: $last"
done
(cd "$work" && LC_ALL=en_US.UTF-8 LANGUAGE= vrb-import sample.vrb translated.vrb >"$work/en.out" 2>&1) || true
last=$(tail -n 1 "$work/en.out")
[[ $last == "Conversion finished successfully" ]] || fail "under en_US.UTF-8 the conversion ended with: $last"

apt_get remove "$package" >/dev/null
installed && fail "$package still installed after removal"
[[ -e /usr/bin/vrb-import ]] && fail "/usr/bin/vrb-import left behind"
[[ -e /usr/share/locale/de/LC_MESSAGES/images-import.mo ]] && fail "the German texts outlived the package"
[[ -e /usr/share/mime/application/x-vrb-catalog.xml ]] && fail "the mime type outlived the package"
echo "package-smoke: passed"
