# make run: set up, build and start the application. make test: set up, build and run the tests.
# make test-asan: the tests built with clang under the sanitizers, leaks detected. make fuzz: every
# fuzz program over its corpus and then for FUZZ_SECONDS more, in parallel.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# Warnings are errors when WERROR=ON (.ci/run sets it).
WERROR ?= OFF
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap configure build run test test-asan configure-asan fuzz format clean

all: build

bootstrap:
	@bash scripts/bootstrap

# Configured every time (quick once done), so a change of WERROR reaches the build.
configure: bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_WERROR=$(WERROR) > /dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vorn

test: build
	@bash scripts/run-tests $(BUILD)

# One clang build serves the sanitizer tests and the fuzz programs; -O1 keeps fuzzing fast while
# the Debug configuration keeps the assertions. A build folder made by another compiler is redone.
configure-asan:
	@bash scripts/bootstrap clang
	@if grep -qs '^CMAKE_CXX_COMPILER:.*clang' $(ASAN_BUILD)/CMakeCache.txt; then :; \
	  else rm -rf $(ASAN_BUILD); fi
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVORN_FUZZ=ON -DVORN_WERROR=$(WERROR) > /dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: configure-asan
	@ASAN_OPTIONS=detect_leaks=1 bash scripts/run-tests $(ASAN_BUILD)

fuzz: configure-asan
	@bash scripts/fuzz $(ASAN_BUILD) $(FUZZ_SECONDS)

format:
	find src tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
