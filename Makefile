# A thin front for CMake. Every target installs the packages it needs.

JOBS ?= $(shell nproc)
SOURCES = $(shell find apps src tests benchmarks -name '*.cpp' -o -name '*.h')

.PHONY: all packages configure test format format-check clean

all: configure
	cmake --build build -j $(JOBS)

packages:
	@tools/install-packages

configure: packages
	@test -f build/build.ninja || cmake -S . -B build -G Ninja

test: configure
	cmake --build build -j $(JOBS)
	ctest --test-dir build -j $(JOBS) --output-on-failure

format: packages
	@clang-format -i $(SOURCES)

format-check: packages
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
