# Set-up commands of the suite: `make run` and `make test` (see README.md).
BUILD ?= build
PREFIX ?= $(HOME)/.local
SCRATCH = $(BUILD)/example-site

WINDOWS_BUILD ?= build-windows

.PHONY: all deps configure build run test clean install uninstall windows

all: build

deps:
	@scripts/install-deps

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

# Runs headwriter on a scratch copy of the example site, so the repository stays untouched.
run: build
	rm -rf $(SCRATCH) && cp -r examples/site $(SCRATCH)
	$(BUILD)/bin/headwriter -r2 $(SCRATCH)/index.html

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

clean:
	rm -rf $(BUILD)

# Installs for the current user: the programs and their data in $(PREFIX)/lib/headwriter, commands
# in $(PREFIX)/bin, man pages, and the desktop entry of headbench (see install/CMakeLists.txt).
install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes exactly what the last install from $(BUILD) put in place.
uninstall:
	sh install/uninstall.sh $(BUILD)/install_manifest.txt

# Cross-builds the four console programs and their tests for Windows with mingw-w64 into
# $(WINDOWS_BUILD)/bin and runs the tests there under Wine.
windows:
	@scripts/install-deps windows
	@[ -f $(WINDOWS_BUILD)/build.ninja ] || cmake -S . -B $(WINDOWS_BUILD) -G Ninja \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD)
	# Wine now and then fails to start a program at all (the test then ends at once, with no
	# output); a test is run a second time after such a failure, so one that fails twice is a
	# real failure.
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j2 --repeat until-pass:2
