# Astrelon: `make run` and `make test` do all the set-up on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_GENERATOR ?= Ninja

PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = scenario_parser setup_run
# Warnings are errors in CI's builds.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_OPTIONS = -G "$(CMAKE_GENERATOR)" -DASTRELON_WERROR=$(WERROR)

.PHONY: all setup configure build run test check sanitize soak soak-all fuzz bench install deb deb-check format format-check clean

all: build

setup:
	@bash tools/setup.sh

configure: setup
	cmake -S . -B build $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build build -j $(JOBS)

# The program alone, with the libraries and the embedded resources it is linked from: no tests.
run: configure
	cmake --build build -j $(JOBS) --target astrelon
	@build/shell/astrelon

test: build
	cd build && ctest --output-on-failure -j $(JOBS)

# The inner loop: every test but the end-to-end runs (under X and Wayland) and the soak.
CHECK_EXCLUDED_LABELS = e2e|soak
check: build
	cd build && ctest --output-on-failure -j $(JOBS) -LE '$(CHECK_EXCLUDED_LABELS)'

# AddressSanitizer + UndefinedBehaviorSanitizer for every test and for the program end to end under
# X (the program once, and the features in one process), ThreadSanitizer for the threaded ones.
sanitize: setup
	cmake -S . -B build-asan $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Debug -DASTRELON_SANITIZE=address
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -LE e2e
	cd build-asan && ctest --output-on-failure -R '^EndToEnd\.(ProgramUnderX\.plain|FeaturesUnderX)$$'
	cmake -S . -B build-tsan $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Debug -DASTRELON_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -L 'threaded|golden' -LE e2e

# The soak test alone and for longer: make soak SOAK_SECONDS=3600 [SOAK_SEED=...] (a seed replays).
SOAK_SECONDS ?= 1200
soak: build
	ASTRELON_SOAK_SECONDS=$(SOAK_SECONDS) $(if $(SOAK_SEED),ASTRELON_SOAK_SEED=$(SOAK_SEED)) \
	    build/tests/soak/soak_test

# The soak in each configuration that `make test` and `make sanitize` built, for SOAK_SECONDS
# each (CI: 180); the tests themselves play it for 20 s only.
soak-all:
	@for b in build build-asan build-tsan; do \
	    [ -x $$b/tests/soak/soak_test ] || { echo "soak-all: $$b is not built" >&2; exit 1; }; \
	    echo "soak: $$b for $(SOAK_SECONDS) s"; \
	    ASTRELON_SOAK_SECONDS=$(SOAK_SECONDS) $(if $(SOAK_SEED),ASTRELON_SOAK_SEED=$(SOAK_SEED)) \
	        $$b/tests/soak/soak_test || exit 1; \
	done

# libFuzzer (clang, AddressSanitizer + UndefinedBehaviorSanitizer) on the scenario parser and on
# the Setup fields with a short run, each for FUZZ_SECONDS on a scratch copy of its seed corpus,
# so that the inputs it adds stay out of the repository. Fails on the first finding.
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASTRELON_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	    work=build-fuzz/run/$$t; \
	    rm -rf $$work && mkdir -p $$work/corpus $$work/findings && cp tests/fuzz/corpus/$$t/* $$work/corpus/; \
	    echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	    build-fuzz/tests/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -dict=tests/fuzz/$$t.dict \
	        -artifact_prefix=$$work/findings/ $$work/corpus >$$work/log 2>&1 \
	        || { tail -n 60 $$work/log; echo "fuzz: $$t found a fault, input in $$work/findings/" >&2; exit 1; }; \
	    tail -n 1 $$work/log; \
	done

bench: build
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Installs astrelon, astrelon-batch, the desktop entry and the icon under PREFIX.
install: build
	cmake --install build --prefix "$(PREFIX)"

# The Debian binary package, build/astrelon_<version>_<arch>.deb, made by CPack (installs to /usr).
deb: build
	rm -f build/astrelon_*.deb
	cd build && cpack -G DEB

# lintian on that package, and its batch runner unpacked into a scratch root run on an example.
deb-check: deb
	bash tools/check_deb.sh build

FORMATTED = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format:
	@clang-format -i $(FORMATTED)

# Fails when a source differs from what the repository's .clang-format makes of it.
format-check: setup
	@clang-format --dry-run --Werror $(FORMATTED) && echo "format-check: every source as .clang-format has it"

clean:
	rm -rf build build-asan build-tsan build-fuzz
