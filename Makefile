# Set-up and everyday commands. `make play` and `make test` work on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)

.PHONY: deps configure build play test bench sanitize fuzz format format-check clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The built-in first session is a new player's, so without ARGS it plays on a new phone each time.
ARGS ?= --fresh
play: build
	$(BUILD)/runner/wreckfield play $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	scripts/run-benchmarks $(BUILD)

# The whole suite under ASan and UBSan; the benchmark programs are left out of that build.
sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DWF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DWF_BENCH=OFF"

# Builds the libFuzzer harnesses with clang and runs each for FUZZ_SECONDS, FUZZ_JOBS at once
# (e.g. make fuzz FUZZ_SECONDS=600 FUZZ_JOBS=6).
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DWF_FUZZ=ON -DWF_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_harnesses
	scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The C++ style of .clang-format, with Debian's clang-format 14 (what CI checks with).
CLANG_FORMAT ?= clang-format-14
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) -i

format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) --dry-run --Werror

clean:
	rm -rf build build-sanitize build-fuzz
