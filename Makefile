# Thin wrappers over CMake. `make play` and `make test` install what is missing first: play
# only what building and playing need, test also what the tests need.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps test-deps bench-deps package-deps configure build play test bench install package clean \
  web web-deps web-test-deps play-web bench-web

all: build

deps:
	@bash scripts/install-deps

test-deps:
	@bash scripts/install-deps test

bench-deps:
	@bash scripts/install-deps bench

package-deps:
	@bash scripts/install-deps package

# TESTS=OFF configures without the tests, and so without GoogleTest; BENCH=ON with the
# benchmarks (make bench does); WERROR=ON makes warnings errors (CI does).
TESTS ?= ON
BENCH ?= OFF
WERROR ?= OFF
configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DKW_TESTS=$(TESTS) -DKW_BENCH=$(BENCH) -DKW_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its word file: the tests are neither configured nor built.
play: deps
	@$(MAKE) --no-print-directory configure TESTS=OFF
	@cmake --build $(BUILD) -j $(JOBS) --target kalderwinkle word_file
	@cd $(BUILD) && ./kalderwinkle

# The browser tests run when the web toolchain, the headless Chromium and the npm driver are
# here (or can be installed); without them they are skipped with a message that says which
# part could not be installed, and the rest of the suite runs all the same. A browser edition
# that does not build fails the suite.
test: test-deps build
	@if bash scripts/install-deps web; then $(MAKE) --no-print-directory web && \
	  { bash scripts/install-deps web-test || echo "make test: the browser tests will be skipped" \
	    "(their headless Chromium or their npm driver could not be installed)"; }; \
	else echo "make test: the browser tests will be skipped (the web toolchain could not be installed)"; fi
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The browser edition: a static folder in $(WEB_SITE) that any web server can serve. The
# host build makes the word file (configured without the tests if it is not configured yet);
# emscripten builds the game beside it, in $(BUILD)/web.
WEB_SITE ?= build-web
WEB_PORT ?= 8040
# Building and serving the page need only the web set; the tests' browser and driver are in
# the web-test set, which make test and the browser benchmark install.
web-deps:
	@bash scripts/install-deps web

web-test-deps:
	@bash scripts/install-deps web-test

web: web-deps
	@[ -f $(BUILD)/CMakeCache.txt ] || $(MAKE) --no-print-directory configure TESTS=OFF
	@cmake --build $(BUILD) -j $(JOBS) --target word_file >/dev/null
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(BUILD)/web -DCMAKE_BUILD_TYPE=Release \
	  -DKW_SITE_DIR=$(CURDIR)/$(WEB_SITE) -DKW_WORD_FILE_DIR=$(CURDIR)/$(BUILD) \
	  -DKW_WERROR=$(WERROR) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(BUILD)/web -j $(JOBS)

# Lighthouse comes from npm into bench/lighthouse, at the locked version, the first time.
bench-web: web web-test-deps
	@node bench/web-figures.mjs $(WEB_SITE)
	@[ -d bench/lighthouse/node_modules/lighthouse ] || \
	  (cd bench/lighthouse && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
	@node bench/lighthouse.mjs $(WEB_SITE)

play-web: web
	@echo "Kalderwinkle in your browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	@cd $(WEB_SITE) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

bench: bench-deps
	@$(MAKE) --no-print-directory build BENCH=ON
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@bash bench/run-all $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, built from debian/ by dpkg-buildpackage in a copy of the sources; it and
# the source package land in $(BUILD)/package.
package: package-deps
	@KW_PACKAGE_JOBS=$(JOBS) bash scripts/build-package $(BUILD)/package

clean:
	@rm -rf $(BUILD) $(WEB_SITE)
