#!/usr/bin/env bash
# The code's habits: every tracked C++ file in the format of .clang-format,
# and the product code (not tests, benchmarks or fuzzer) free of the
# warnings of .clang-tidy, by the compile commands of build/ (make build
# first). Fails on any difference or warning; JOBS sets the parallel runs.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

scripts/install-deps.sh --lint
if [[ ! -f build/compile_commands.json ]]; then
  echo "lint: build/compile_commands.json is missing: run make build first" >&2
  exit 1
fi

status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format-14 --dry-run -Werror "${sources[@]}" || status=1
run-clang-tidy-14 -p build -j "${JOBS:-$(nproc)}" -quiet \
  "^$repo/(runtime|catalog|conversion|cli|window|controls)/[^/]+\.cpp\$" || status=1
if ((status != 0)); then echo "lint: failed" >&2; fi
exit $status
