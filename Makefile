# Set-up, build, run and test in one step each; see README.md.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the program; under a virtual X server when there is no display.
run: build
	@if [ -n "$$DISPLAY" ]; then \
		$(BUILD_DIR)/bin/tavolux; \
	else \
		echo "No display: running under a virtual X server (xvfb-run)."; \
		xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/bin/tavolux; \
	fi

# One virtual X server serves the whole run when there is no display.
test: build
	@cd $(BUILD_DIR) && if [ -n "$$DISPLAY" ]; then \
		ctest --output-on-failure -j $(JOBS); \
	else \
		xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS); \
	fi

clean:
	@rm -rf $(BUILD_DIR)
