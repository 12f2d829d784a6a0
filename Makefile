# make run: set up, build and start the application. make test: set up, build and run the tests.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: all bootstrap configure build run test test-asan format clean

all: build

bootstrap:
	@bash scripts/bootstrap

# Configured every time (quick once done), so a change of CI reaches the warning setting.
configure: bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_WERROR=$(WERROR) > /dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vorn

test: build
	@bash scripts/run-tests $(BUILD)

test-asan: bootstrap
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@bash scripts/run-tests $(ASAN_BUILD)

format:
	find src tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
