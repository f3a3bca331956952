# Set-up commands of the suite: `make run` and `make test` (see README.md).
BUILD ?= build
PREFIX ?= $(HOME)/.local
SCRATCH = $(BUILD)/example-site

.PHONY: all deps configure build run test clean install uninstall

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
