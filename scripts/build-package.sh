#!/usr/bin/env bash
# Builds the Debian package of both programs and prints the path of the
# .deb. The build tree is build-package, or $PACKAGE_BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${PACKAGE_BUILD_DIR:-build-package}
scripts/install-deps.sh --package >&2
# Release without tests: the package carries only the two programs.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON \
  -DBUILD_TESTING=OFF -DBUILD_GUI=ON -DSANITIZE=OFF -DHARDENING=ON >&2
cmake --build "$build_dir" -j "$(nproc)" >&2
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack -G DEB >&2)

debs=("$build_dir"/*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
  echo "build-package: expected one .deb in $build_dir" >&2
  exit 1
fi
realpath "${debs[0]}"
