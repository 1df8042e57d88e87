# The KORVANEX library editor: build, run, test, install.
#
#   make run      build (release, in build/) and start korvlib on the demo data in run/demo
#                 (copied from examples/demo the first time only); without a display, drive
#                 it under Xvfb through a short walkthrough and keep its screenshots
#   make test     build with AddressSanitizer + UBSan in build-test/, run every test, then
#                 a short fuzzing run
#   make install  install korvlib under $(PREFIX) (default /usr/local): the program, its
#                 man page, desktop entry, icons, AppStream metainfo, the demo and the
#                 template data sets; DESTDIR=... installs into a staging folder
#   make uninstall  remove what make install put under $(PREFIX) (and DESTDIR), with or
#                 without a build folder
#   make package  build the Debian package build/korvlib_VERSION_ARCH.deb (prefix /usr)
#   make bench    build and run the benchmarks
#   make test-kicad  the checks against KiCad itself: installs Debian's kicad (large, so not
#                 part of make test), builds, and runs scripts/kicad-check.py and
#                 scripts/kicad-stock.py (the whole stock footprint library)
#   make format   rewrite the C++ files that differ from .clang-format (make test fails on them)
#
# Every target first installs the Debian packages that are missing (scripts/setup-deps.sh):
# building and running need only the compiler, CMake and three libraries; `make test`
# installs the test tools on top.

PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
TEST_BUILD := build-test
DEMO := run/demo
SHOTS := run/screenshots
PYTHON ?= python3

.PHONY: all deps build run walkthrough docs-screenshot test test-kicad format install \
	uninstall package bench clean

all: build

deps:
	@sh scripts/setup-deps.sh run

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKORV_TESTS=OFF -DKORV_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS)

# The operator's copy of the demo data is made once and never overwritten.
$(DEMO):
	mkdir -p $(dir $(DEMO))
	cp -R examples/demo $(DEMO)

# A display counts when one is named and, where xdpyinfo is there to ask, answers.
run: build $(DEMO)
	@if { [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; } && \
	    { ! command -v xdpyinfo >/dev/null 2>&1 || [ -z "$$DISPLAY" ] || xdpyinfo >/dev/null 2>&1; }; then \
	    cd $(DEMO) && exec "$(CURDIR)/$(BUILD)/korvlib"; \
	else \
	    echo "make run: no display here; driving korvlib under Xvfb instead, screenshots in $(SHOTS)/"; \
	    sh scripts/setup-deps.sh walkthrough; \
	    $(PYTHON) scripts/walkthrough.py --korvlib $(BUILD)/korvlib --data $(DEMO) --out $(SHOTS); \
	fi

# The walkthrough on its own, and the screenshot of the README (docs/screenshot.png).
walkthrough: build $(DEMO)
	@sh scripts/setup-deps.sh walkthrough
	$(PYTHON) scripts/walkthrough.py --korvlib $(BUILD)/korvlib --data $(DEMO) --out $(SHOTS)

docs-screenshot: build
	@sh scripts/setup-deps.sh walkthrough
	$(PYTHON) scripts/walkthrough.py --korvlib $(BUILD)/korvlib --data examples/demo \
	    --out $(SHOTS) --docs docs/screenshot.png

# The catalogue page of the README (docs/catalogue.png): the demo's first unit page.
docs-catalogue: build
	$(BUILD)/korvlib catalogue examples/demo -o $(BUILD)/demo-catalogue.pdf
	pdftoppm -f 2 -l 2 -r 80 -png -singlefile $(BUILD)/demo-catalogue.pdf docs/catalogue

test:
	@sh scripts/setup-deps.sh test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --output-log ctest-last.log
	sh scripts/fuzz.sh 20
	@# The test count once more, after the fuzzers' output.
	@grep -E "tests passed|tests failed" $(TEST_BUILD)/ctest-last.log | tail -n 1

# KiCad's pcbnew module is run with the system's python3, where Debian installs it.
test-kicad: build
	@sh scripts/setup-deps.sh kicad
	/usr/bin/python3 scripts/kicad-check.py $(BUILD)/korvlib
	/usr/bin/python3 scripts/kicad-stock.py $(BUILD)/korvlib

# The clang-format that `make test` checks with (scripts/setup-deps.sh installs it).
CLANG_FORMAT ?= $(shell command -v clang-format-14 || command -v clang-format)

format:
	@sh scripts/setup-deps.sh test
	cmake -DCLANG_FORMAT=$(CLANG_FORMAT) -DROOT=$(CURDIR) -DMODE=fix -P tools/format.cmake

# sudo only when the target folder is not writable (a DESTDIR of one's own never needs it).
AS_ROOT = if [ -w "$(DESTDIR)$(PREFIX)" ] || [ "$$(id -u)" -eq 0 ] || \
	    { [ -n "$(DESTDIR)" ] && [ ! -e "$(DESTDIR)" ]; } || ! command -v sudo >/dev/null 2>&1; \
	    then env DESTDIR="$(DESTDIR)" $(1); else sudo env DESTDIR="$(DESTDIR)" $(1); fi

install: build
	@$(call AS_ROOT,cmake --install $(BUILD) --prefix "$(PREFIX)" --strip)

# Needs no build folder: the files are those an install puts under $(PREFIX) (and DESTDIR).
uninstall:
	@$(call AS_ROOT,cmake -DPREFIX="$(PREFIX)" -DSOURCE="$(CURDIR)" -P packaging/uninstall.cmake)

package: build
	cd $(BUILD) && cpack -G DEB

bench:
	@sh scripts/setup-deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKORV_TESTS=OFF -DKORV_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target korv_bench
	$(BUILD)/korv_bench

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
