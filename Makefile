# Two ways in: `make run` opens the program on the demo database,
# `make test` builds with sanitizers and runs every test.
.PHONY: deps run test build bench clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release

run: build
	./build/release/src/main/korvald --demo

test: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	./build/bench/bench/calc_bench

clean:
	rm -rf build
