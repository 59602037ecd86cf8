# Set-up, build, run and test in one step each; see README.md.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the program; under a virtual X server when there is no display.
run: build
	@[ -n "$$DISPLAY" ] || echo "No display: running under a virtual X server."
	@scripts/with-display $(BUILD_DIR)/bin/tavolux

# One virtual X server serves the whole run when there is no display.
test: build
	@cd $(BUILD_DIR) && ../scripts/with-display ctest --output-on-failure -j $(JOBS)

# Builds and runs the preview, C array export and conversion benchmarks;
# BENCH_ARGS go to Google Benchmark (every program).
BENCH_ARGS ?= --benchmark_repetitions=3
bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target preview_bench cdata_bench convert_bench
	@scripts/with-display $(BUILD_DIR)/bench/preview_bench $(BENCH_ARGS)
	@$(BUILD_DIR)/bench/cdata_bench $(BENCH_ARGS)
	@scripts/with-display $(BUILD_DIR)/bench/convert_bench $(BENCH_ARGS)

clean:
	@rm -rf $(BUILD_DIR)
