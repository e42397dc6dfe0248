#!/usr/bin/env bash
# Installs what building and testing need on Debian 12. Idempotent: does
# nothing when everything is already there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev
  # vrb-import --json writes its lines with it, and the tests read them
  # back with Python's parser.
  nlohmann-json3-dev python3
  xvfb xauth xdotool imagemagick
  # A session bus of its own for the test of the desktop notification.
  dbus-daemon
  locales
  # The C library's messages in other languages: a test shows a Japanese
  # system error text beside a catalog's name.
  libc-l10n
  # Replacing a file carries its ACL over (libacl); the tests set ACLs and
  # user attributes with the command-line tools.
  libacl1-dev acl attr
  # The translations: msgfmt and xgettext for the engine's texts, lrelease
  # and lupdate for the window's, and Qt's own for its dialogs' buttons.
  gettext qt6-l10n-tools qt6-translations-l10n
  # The manual pages in German and French, from po/man.
  po4a
)
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
if [[ "${1:-}" == "--lint" ]]; then
  packages+=(clang-format-14 clang-tidy-14)
fi
if [[ "${1:-}" == "--package" ]]; then
  # lintian checks the package; xdg-utils, shared-mime-info and the Perl
  # mime library show which type the desktop gives a catalog.
  packages+=(dpkg-dev file desktop-file-utils appstream man-db lintian xdg-utils shared-mime-info libfile-mimeinfo-perl)
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Tests of locale-dependent number and date texts use these locales:
# German and English conventions, and Japanese, whose date format has
# separators longer than one character; German in ISO-8859-1 too, whose
# system messages are not UTF-8; the translations' tests French.
need_locales=()
for l in de_DE.utf8 de_DE.iso88591 en_US.utf8 fr_FR.utf8 ja_JP.utf8; do
  locale -a 2>/dev/null | grep -qx "$l" || need_locales+=("$l")
done
if ((${#need_locales[@]})); then
  "${sudo_cmd[@]}" sed -i -E 's/^# *(de_DE.UTF-8 UTF-8|de_DE ISO-8859-1|en_US.UTF-8 UTF-8|fr_FR.UTF-8 UTF-8|ja_JP.UTF-8 UTF-8)$/\1/' /etc/locale.gen
  "${sudo_cmd[@]}" locale-gen
fi
