# Set-up commands of the suite: `make run` and `make test` (see README.md).
BUILD ?= build
PREFIX ?= $(HOME)/.local
SCRATCH = $(BUILD)/example-site

WINDOWS_BUILD ?= build-windows

# What a target needs and builds. make and make run: the console programs alone, with no Qt and
# none of the tests' packages; make test: everything, the window and the tests too; make install
# and make deb: the five programs. A build folder that this Makefile configures builds no more than
# its first target asked for; a later target that needs more turns it on there (never off).
# -DWITH_HEADBENCH=OFF in CMAKE_FLAGS leaves Qt out of every target.
DEPS = programs
TESTING = OFF
WINDOW = OFF
test: DEPS = tests
test: TESTING = ON
deb: DEPS = deb
test install deb: WINDOW = $(if $(findstring -DWITH_HEADBENCH=OFF,$(CMAKE_FLAGS)),OFF,ON)
NOGUI = $(if $(findstring ON,$(WINDOW)),,nogui)

.PHONY: all deps configure build run test clean install uninstall deb windows windows-build \
  windows-zip

all: build

deps:
	@scripts/install-deps $(DEPS) $(NOGUI)

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=$(TESTING) -DWITH_HEADBENCH=$(WINDOW) \
	    $(CMAKE_FLAGS); \
	else \
	  more=""; \
	  for option in BUILD_TESTING=$(TESTING) WITH_HEADBENCH=$(WINDOW); do \
	    name=$${option%=*}; \
	    [ "$${option#*=}" = OFF ] || grep -qx "$$name:BOOL=ON" $(BUILD)/CMakeCache.txt || \
	      more="$$more -D$$name=ON"; \
	  done; \
	  [ -z "$$more" ] || cmake -S . -B $(BUILD) $$more; \
	fi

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
# What it put in place is added to $(INSTALLED), which nothing else writes (make deb rewrites
# CMake's own install_manifest.txt with the package's paths).
INSTALLED = $(BUILD)/installed-by-make-install.txt
install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"
	{ cat $(BUILD)/install_manifest.txt; echo; } >> $(INSTALLED)

# Removes exactly what every make install from $(BUILD) put in place, whatever make deb or another
# install did since, but settings that the user edited.
uninstall:
	sh install/uninstall.sh $(INSTALLED) data/headwriter.ini && rm -f $(INSTALLED)

# The Debian package of the programs, in $(BUILD) (see install/package.cmake).
deb: build
	cd $(BUILD) && cpack -G DEB

# Cross-builds the four console programs (into $(WINDOWS_BUILD)/bin) and their tests (into
# $(WINDOWS_BUILD)/tests) for Windows with mingw-w64.
windows-build:
	@scripts/install-deps windows
	@[ -f $(WINDOWS_BUILD)/build.ninja ] || cmake -S . -B $(WINDOWS_BUILD) -G Ninja \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD)

# The Windows build, and its tests under Wine. Some of them compare the Windows programs' pages
# with those of the Linux programs in $(BUILD)/bin, which this builds too.
windows: build windows-build
	# Wine now and then fails to start a program at all (the test then ends at once, with no
	# output); a test is run a second time after such a failure, so one that fails twice is a
	# real failure.
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j2 --repeat until-pass:2

# The zip for Windows users, $(WINDOWS_BUILD)/headwriter-VERSION-windows-x64.zip: the programs and
# what they need beside them (see cmake/windows_zip.cmake).
windows-zip: windows-build
	cd $(WINDOWS_BUILD) && cpack -G ZIP
