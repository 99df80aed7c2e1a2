# Thin wrappers over CMake. `make play` and `make test` install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps bench-deps configure build play test bench install package clean

all: build

deps:
	@bash scripts/install-deps

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: deps build
	@cd $(BUILD) && ./kalderwinkle

test: deps build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench-deps:
	@bash scripts/install-deps bench

bench: bench-deps build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@bash bench/run-all $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD)
