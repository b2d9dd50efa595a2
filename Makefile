# Two ways in: `make run` opens the program on the demo database,
# `make test` builds with sanitizers and runs every test.
.PHONY: deps run test build bench soak clean package

# Tests run side by side, one per core by default (each on its own temporary
# database, SQLite or PostgreSQL); `make test TEST_JOBS=1` runs them one at a time.
TEST_JOBS ?= $(shell nproc 2>/dev/null || echo 2)

deps:
	bash scripts/install-deps.sh

# Only the program and the command-line tool (no tests, no benchmarks).
build: deps
	cmake --preset release
	cmake --build --preset release --target korvald korvald-cli

run: build
	./build/release/src/main/korvald --demo

# Every test with sanitizers, leak detection and warnings as errors; then a
# short fuzz run of the fuzz targets when clang's libFuzzer is present (the
# asan tests replay their corpus either way). It ends with the time of each step.
test:
	TEST_JOBS=$(TEST_JOBS) bash scripts/testar.sh

# The long run of the model-based window tests: thousands of random user
# actions per window family, on SQLite, under the sanitizers.
soak: deps
	cmake --preset asan
	cmake --build --preset asan
	KORVALD_MODELO_ACOES=10000 ctest --preset asan -L modelo -LE postgresql

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	./build/bench/bench/calc_bench
	./build/bench/bench/corte_bench

# The Debian package of the release build (build/release/korvald_*.deb).
package: deps
	cmake --preset release
	cmake --build --preset release --target korvald korvald-cli
	cd build/release && cpack -G DEB

clean:
	rm -rf build
