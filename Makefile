# The KORVANEX library editor: build, run, test, install.
#
#   make run      build (release, in build/) and start korvlib on the demo data in run/demo
#                 (copied from examples/demo the first time only); without a display, drive
#                 it under Xvfb through a short walkthrough and keep its screenshots
#   make test     build with AddressSanitizer + UBSan in build-test/, run every test, then
#                 a short fuzzing run
#   make install  put korvlib in $(PREFIX)/bin (default /usr/local)
#   make bench    build and run the benchmarks
#
# Every target first installs the Debian packages that are missing (scripts/setup-deps.sh).

PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
TEST_BUILD := build-test
DEMO := run/demo
SHOTS := run/screenshots
PYTHON ?= python3

.PHONY: all deps build run walkthrough docs-screenshot test install bench clean

all: build

deps:
	@sh scripts/setup-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKORV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target korvlib

# The operator's copy of the demo data is made once and never overwritten.
$(DEMO):
	mkdir -p $(dir $(DEMO))
	cp -R examples/demo $(DEMO)

run: build $(DEMO)
	@if [ -n "$$DISPLAY" ] && xdpyinfo >/dev/null 2>&1; then \
	    cd $(DEMO) && exec "$(CURDIR)/$(BUILD)/korvlib"; \
	else \
	    echo "make run: no display here; driving korvlib under Xvfb instead, screenshots in $(SHOTS)/"; \
	    $(PYTHON) scripts/walkthrough.py --korvlib $(BUILD)/korvlib --data $(DEMO) --out $(SHOTS); \
	fi

# The walkthrough on its own, and the screenshot of the README (docs/screenshot.png).
walkthrough: build $(DEMO)
	$(PYTHON) scripts/walkthrough.py --korvlib $(BUILD)/korvlib --data $(DEMO) --out $(SHOTS)

docs-screenshot: build
	$(PYTHON) scripts/walkthrough.py --korvlib $(BUILD)/korvlib --data examples/demo \
	    --out $(SHOTS) --docs docs/screenshot.png

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --output-log ctest-last.log
	@if [ -f scripts/fuzz.sh ]; then bash scripts/fuzz.sh 20; else echo "make test: no scripts/fuzz.sh, no fuzzing"; fi
	@# The test count once more, after the fuzzers' output.
	@grep -E "tests passed|tests failed" $(TEST_BUILD)/ctest-last.log | tail -n 1

install: build
	@if [ -w "$(PREFIX)" ] || [ "$$(id -u)" -eq 0 ] || ! command -v sudo >/dev/null 2>&1; then \
	    cmake --install $(BUILD) --prefix "$(PREFIX)"; \
	else \
	    sudo cmake --install $(BUILD) --prefix "$(PREFIX)"; \
	fi

bench: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKORV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target korv_bench
	$(BUILD)/korv_bench

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
