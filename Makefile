# Set-up and everyday commands. `make play` and `make test` work on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build play test bench sanitize clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/wreckfield play $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	scripts/run-benchmarks $(BUILD)

# The whole suite under ASan and UBSan; the benchmark programs are left out of that build.
sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DWF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DWF_BENCH=OFF"

clean:
	rm -rf build build-sanitize
