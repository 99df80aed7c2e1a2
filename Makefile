# Thin wrappers over CMake. `make play` and `make test` install what is missing first: play
# only what building and playing need, test also what the tests need.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps test-deps bench-deps package-deps configure build play test bench install package clean

all: build

deps:
	@bash scripts/install-deps

test-deps:
	@bash scripts/install-deps test

bench-deps:
	@bash scripts/install-deps bench

package-deps:
	@bash scripts/install-deps package

# TESTS=OFF configures without the tests, and so without GoogleTest.
TESTS ?= ON
configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DKW_TESTS=$(TESTS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its word file: the tests are neither configured nor built.
play: deps
	@$(MAKE) --no-print-directory configure TESTS=OFF
	@cmake --build $(BUILD) -j $(JOBS) --target kalderwinkle word_file
	@cd $(BUILD) && ./kalderwinkle

test: test-deps build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: bench-deps build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@bash bench/run-all $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, built from debian/ by dpkg-buildpackage in a copy of the sources; it and
# the source package land in $(BUILD)/package.
package: package-deps
	@KW_PACKAGE_JOBS=$(JOBS) bash scripts/build-package $(BUILD)/package

clean:
	@rm -rf $(BUILD)
