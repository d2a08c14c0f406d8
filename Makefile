# Astrelon: `make run` and `make test` do all the set-up on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_GENERATOR ?= Ninja

PREFIX ?= /usr/local

.PHONY: all setup build run test sanitize soak bench install format clean

all: build

setup:
	@bash tools/setup.sh

build: setup
	cmake -S . -B build -G "$(CMAKE_GENERATOR)" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j $(JOBS)

run: build
	@bash tools/run.sh build

test: build
	cd build && ctest --output-on-failure -j $(JOBS)

# AddressSanitizer + UndefinedBehaviorSanitizer for every test, ThreadSanitizer for the threaded ones.
sanitize: setup
	cmake -S . -B build-asan -G "$(CMAKE_GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DASTRELON_SANITIZE=address
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -LE e2e
	cmake -S . -B build-tsan -G "$(CMAKE_GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DASTRELON_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -L threaded -LE e2e

# The soak test alone and for longer: make soak SOAK_SECONDS=3600 [SOAK_SEED=...] (a seed replays).
SOAK_SECONDS ?= 1200
soak: build
	ASTRELON_SOAK_SECONDS=$(SOAK_SECONDS) $(if $(SOAK_SEED),ASTRELON_SOAK_SEED=$(SOAK_SEED)) \
	    build/tests/soak/soak_test

bench: build
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Installs astrelon, astrelon-batch, the desktop entry and the icon under PREFIX.
install: build
	cmake --install build --prefix "$(PREFIX)"

format:
	find model integrator display shell platform tests bench tools -name '*.cpp' -o -name '*.h' \
	    | xargs -r clang-format -i

clean:
	rm -rf build build-asan build-tsan
