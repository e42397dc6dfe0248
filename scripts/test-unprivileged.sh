#!/usr/bin/env bash
# Runs the tests of build/ (make test first) as the user 4242, whom file
# permissions bind as they bind everyone but root. That user only reads the
# build tree; its temporary folders and CTest's log go to a fresh folder of
# its own. The window's and the controls' tests are left out: their settings
# and runtime folders are in the build tree, which only its owner may write.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
  echo "test-unprivileged: run it as root, which becomes the user 4242" >&2
  exit 1
fi
user=4242
build=$(pwd)/build
work=$(mktemp -d)
acl_backup="$work/acl-backup"
restore() {
  if [[ -s "$acl_backup" ]]; then setfacl --restore="$acl_backup"; fi
  rm -rf "$work"
}
trap restore EXIT
mkdir "$work/tmp" "$work/ctest"
# A tree below a private folder (a fresh clone in mktemp -d, say): the user
# may pass through each folder above it that bars it, for this run only,
# and each such folder's ACL is put back as it was afterwards.
folder=$(pwd)
while [[ "$folder" != / ]]; do
  if ! setpriv --reuid "$user" --regid "$user" --clear-groups test -x "$folder"; then
    getfacl --absolute-names "$folder" >>"$acl_backup"
    setfacl -m "u:$user:x" "$folder"
  fi
  folder=$(dirname "$folder")
done
# CTest writes its log beside the test list it starts from: a list of one
# entry, the build tree.
echo "subdirs(\"$build\")" >"$work/ctest/CTestTestfile.cmake"
chown -R "$user:$user" "$work"

cd "$work/ctest"
setpriv --reuid "$user" --regid "$user" --clear-groups env TMPDIR="$work/tmp" HOME="$work" \
  ctest --output-on-failure -j "${JOBS:-$(nproc)}" -E '^(window|controls)\.'
