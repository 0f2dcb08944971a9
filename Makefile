# The two commands of the README: `make run` and `make test`.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# Precompiled headers are only cached when ccache may ignore their timestamps.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
JOBS ?= $(shell nproc)
# Tests mostly wait (on slides, timers, a display), so twice as many run side by side as
# there are cores.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 2 )))

# Where `make install` puts the program (bin/, share/posterly/, the menu entry and icons).
PREFIX ?= /usr/local

.PHONY: deps build build-asan run test test-fast test-asan bench clean format install package

deps:
	@./scripts/install-deps.sh

build: deps
	@[ -f build/build.ninja ] || cmake --preset default
	cmake --build build -j $(JOBS)

build-asan: deps
	@[ -f build-asan/build.ninja ] || cmake --preset asan
	cmake --build build-asan -j $(JOBS)

run: build
	./build/app/posterly $(ARGS)

test-fast: build
	ctest --preset default -j $(TEST_JOBS)

test-asan: build-asan
	ctest --preset asan -j $(TEST_JOBS)

test: test-fast test-asan

bench: build
	@status=0; for b in build/bench/bench_*; do if [ -f $$b ] && [ -x $$b ]; then $$b --benchmark_min_time=0.2 $(BENCH_ARGS) || status=1; fi; done; exit $$status

install: build
	cmake --install build --prefix $(PREFIX)

# build/posterly_<version>_<arch>.deb
package: build
	cd build && cpack

clean:
	rm -rf build build-asan

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
