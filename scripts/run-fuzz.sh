#!/usr/bin/env bash
# Builds the loader fuzzer (clang, its own tree build-fuzz/) and runs it on
# a working copy of the seed corpus with the format's dictionary. Exits
# non-zero on any finding: a crash, a leak, a time-out, an allocation over
# the memory limit or a broken round trip. Findings are kept in
# build-fuzz/artifacts/; copy each into tests/catalog/regressions/.
#
#   scripts/run-fuzz.sh                     # about two minutes, one process
#   FUZZ_SECONDS=3600 FUZZ_JOBS=8 scripts/run-fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-120}
jobs=${FUZZ_JOBS:-1}

scripts/install-deps.sh --fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFUZZ=ON -DBUILD_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target load_fuzzer

# The working corpus grows from run to run; the committed seeds and every
# earlier finding are added to it each time.
work=fuzz/corpus-work
artifacts=build-fuzz/artifacts
mkdir -p "$work" "$artifacts"
cp -n fuzz/corpus/* "$work"/
cp -n tests/catalog/regressions/* "$work"/ 2>/dev/null || true
before=$(find "$artifacts" -type f | wc -l)

options=(
  -dict=fuzz/vrb.dict
  -max_total_time="$seconds"
  -malloc_limit_mb=64
  -rss_limit_mb=2048
  -max_len=65536
  -timeout=10
  -print_final_stats=1
  -artifact_prefix="$artifacts"/
)
if ((jobs > 1)); then options+=(-fork="$jobs"); fi

status=0
build-fuzz/load_fuzzer "${options[@]}" "$work" || status=$?
after=$(find "$artifacts" -type f | wc -l)
if ((status != 0 || after != before)); then
  echo "run-fuzz: findings in $artifacts (exit status $status)" >&2
  exit 1
fi
echo "run-fuzz: no findings in ${seconds} s"
