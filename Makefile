# A thin front for CMake. Every target installs the packages it needs.

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
SOURCES = $(shell find apps src tests benchmarks fuzz -name '*.cpp' -o -name '*.h')

.PHONY: all demo install test sanitize bench fuzz lint format packages configure clean

all: configure
	@cmake --build build -j $(JOBS) --target pravik zelkor

demo: all
	@tools/run-example hydrogen-ignition

# make install [PREFIX=/usr/local]: pravik and zelkor into PREFIX/bin (DESTDIR is honoured)
install: all
	@cmake --install build --prefix $(PREFIX)

test: configure
	@cmake --build build -j $(JOBS)
	@ctest --test-dir build -j $(JOBS) --output-on-failure

sanitize: packages
	@test -f build-sanitize/build.ninja || cmake -S . -B build-sanitize -G Ninja -DZELKOR_SANITIZE=ON
	@cmake --build build-sanitize -j $(JOBS)
	@ctest --test-dir build-sanitize -j $(JOBS) --output-on-failure

bench: configure
	@tools/install-packages benchmarks/packages.txt
	@cmake -S . -B build > /dev/null
	@cmake --build build -j $(JOBS) --target benchmarks
	@build/bin/benchmarks --benchmark_repetitions=7 --benchmark_min_time=0.25

# make fuzz [MINUTES=10] [FUZZ_JOBS=cores] [HARNESSES="work_file ..."] [KEEP=1]
MINUTES ?= 10
FUZZ_JOBS ?= $(JOBS)
fuzz:
	@tools/fuzz --minutes $(MINUTES) --jobs $(FUZZ_JOBS) $(if $(KEEP),--keep) $(HARNESSES)

lint: configure
	@clang-format --dry-run --Werror $(SOURCES)
	@tools/check-layers
	@find apps src -name '*.cpp' | xargs -P $(JOBS) -n 1 clang-tidy -p build --quiet

format: packages
	@clang-format -i $(SOURCES)

packages:
	@tools/install-packages

configure: packages
	@test -f build/build.ninja || cmake -S . -B build -G Ninja

clean:
	rm -rf build build-sanitize build-fuzz
