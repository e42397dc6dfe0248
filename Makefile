# Front door for building: each target installs what it needs first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The dependencies installed, the window's end-to-end test must run; OFF
# lets a machine without an X server build and test the rest.
REQUIRE_E2E ?= ON

.PHONY: deps build run test test-sanitize fuzz package package-smoke bench clean

deps:
	scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON -DREQUIRE_E2E=$(REQUIRE_E2E) $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

run: build
	./build/import_images

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DWARNINGS_AS_ERRORS=ON -DREQUIRE_E2E=$(REQUIRE_E2E) $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# FUZZ_SECONDS=3600 FUZZ_JOBS=8 make fuzz runs it longer.
fuzz:
	scripts/run-fuzz.sh

package:
	scripts/build-package.sh

package-smoke:
	scripts/package-smoke.sh

# Release build of the benchmarks, then the table; BENCH_FLAGS=--quick for a smoke run.
BENCH_FLAGS ?=

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=ON -DBUILD_GUI=OFF -DWARNINGS_AS_ERRORS=ON $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS) --target catalog_bench
	./build-bench/catalog_bench $(BENCH_FLAGS)

clean:
	rm -rf build build-sanitize build-bench build-fuzz build-package
