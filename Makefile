# Set-up, build, run and test in one step each; see README.md.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CI treats compiler warnings as errors.
WERROR ?= $(if $(filter true,$(CI)),ON,OFF)

.PHONY: all deps configure build run test bench bench-batch bench-pixels bench-memory clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTAVOLUX_WERROR=$(WERROR)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the program; under a virtual X server when there is no display.
run: build
	@[ -n "$$DISPLAY" ] || echo "No display: running under a virtual X server."
	@scripts/with-display $(BUILD_DIR)/bin/tavolux

# One virtual X server serves the whole run when there is no display.
test: build
	@cd $(BUILD_DIR) && ../scripts/with-display ctest --output-on-failure -j $(JOBS)

# Formats every C++ source by .clang-format, or checks that it is (CI).
format: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 -i
format-check: deps
	@scripts/check-format

# Builds and runs the preview, C array export, conversion and settings
# benchmarks; BENCH_ARGS go to Google Benchmark (every program). Then the
# responsiveness benchmark, which takes RESPONSIVENESS_ARGS.
BENCH_ARGS ?= --benchmark_repetitions=3
RESPONSIVENESS_ARGS ?=
bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target preview_bench cdata_bench convert_bench settings_bench \
	  responsiveness_bench
	@scripts/with-display $(BUILD_DIR)/bench/preview_bench $(BENCH_ARGS)
	@$(BUILD_DIR)/bench/cdata_bench $(BENCH_ARGS)
	@$(BUILD_DIR)/bench/convert_bench $(BENCH_ARGS)
	@scripts/with-display $(BUILD_DIR)/bench/settings_bench $(BENCH_ARGS)
	@scripts/with-display $(BUILD_DIR)/bench/responsiveness_bench $(RESPONSIVENESS_ARGS)

# The batch benchmark of tavolux-convert against mogrify and vips over
# BATCH_PHOTOS generated photographs (bench/batch_bench.sh).
BATCH_PHOTOS ?= 200
bench-batch: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tavolux-convert tavolux-decode batch_photos
	@bench/batch_bench.sh $(BUILD_DIR) $(BATCH_PHOTOS)

# The pixel array benchmark: tavolux-convert --to pixels against ffmpeg and
# ImageMagick with xxd -i, PIXELS_ROUNDS rounds in turns, and the window's
# preview of each format (bench/pixels_bench.sh).
PIXELS_ROUNDS ?= 7
bench-pixels: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tavolux-convert tavolux-decode pixels_preview_bench
	@bench/pixels_bench.sh $(BUILD_DIR) $(PIXELS_ROUNDS)

# The peak memory of one conversion per source format and output type, for
# a picture of MEMORY_SIZE (bench/memory_bench.sh).
MEMORY_SIZE ?= 4000x3000
bench-memory: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tavolux-convert tavolux-decode
	@bench/memory_bench.sh $(BUILD_DIR) $(MEMORY_SIZE)

# Installs under PREFIX (below DESTDIR, if given): the program's bundle in
# lib/tavolux, the tavolux command, desktop entry, icons, metadata, manual.
PREFIX ?= /usr/local
.PHONY: install package
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# Builds the Debian package $(BUILD_DIR)/tavolux_<version>_<arch>.deb.
package: build
	@cmake --build $(BUILD_DIR) --target package

# Builds the libFuzzer targets of fuzz/ with clang and the address and
# undefined-behaviour sanitizers in FUZZ_BUILD_DIR, then runs each for
# FUZZ_SECONDS; anything found fails. See fuzz/README.md.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14
.PHONY: fuzz
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DTAVOLUX_FUZZ=ON -DTAVOLUX_BUILD_TESTS=OFF -DTAVOLUX_BUILD_BENCHMARKS=OFF
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzzers
	@scripts/with-display fuzz/run-fuzzers $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

clean:
	@rm -rf $(BUILD_DIR)
