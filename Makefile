# The two everyday commands: `make play` and `make test`.
#   make play ARGS="--level 3 --mute"   builds and starts the game with options
#   make test                           builds everything and runs every test
#   make bench                          builds and runs the benchmarks
#   make deps                           installs the Debian and npm packages that are missing
#   make web                            builds the browser build into build/web/
#   make serve-web                      serves build/web/ on 127.0.0.1 for a local browser

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ARGS ?=
BENCHES := $(basename $(notdir $(wildcard bench/*.cpp)))

.PHONY: all play test bench deps configure build clean web web-configure web-test serve-web

# The browser build: the core in WebAssembly (its own CMake tree, Debian's
# emscripten, built for size: the page downloads it), the site it is served
# from, and the pictures drawn for it.
WEB_BUILD ?= $(BUILD)/wasm
WEB_SITE ?= $(BUILD)/web
WEB_ATLAS := $(BUILD)/atlas
ATLAS_TOOL := $(BUILD)/src/frontend/web/atlas/make_picture_atlas
SCENE_FILES := $(shell find assets -type f)
WEB_PORT ?= 8080

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

play: configure
	cmake --build $(BUILD) -j$(JOBS) --target peekapair
	$(BUILD)/src/app/peekapair $(ARGS)

test: build web
	ctest --test-dir $(BUILD) --output-on-failure -j2
	$(MAKE) --no-print-directory web-test

bench: configure
	cmake --build $(BUILD) -j$(JOBS) --target $(BENCHES)
	@set -e; for b in $(BENCHES); do \
		echo "== $$b"; \
		$(BUILD)/bench/$$b; \
	done

clean:
	rm -rf $(BUILD)

web: configure web-configure
	cmake --build $(BUILD) -j$(JOBS) --target make_picture_atlas
	@$(MAKE) --no-print-directory $(WEB_SITE)/pictures/atlas.json
	cmake --build $(WEB_BUILD) -j$(JOBS) --target web_site

web-configure:
	@test -f $(WEB_BUILD)/CMakeCache.txt || emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DPAP_WEB_SITE_DIR=$(abspath $(WEB_SITE))

# The pictures, the icons and the text font of the site.
$(WEB_SITE)/pictures/atlas.json: $(ATLAS_TOOL) $(SCENE_FILES) tools/web/make-pictures.sh
	tools/web/make-pictures.sh $(ATLAS_TOOL) assets/scene.json $(WEB_ATLAS) $(WEB_SITE)

# The core's tests under node, then the page in headless Chromium.
web-test: web
	cmake --build $(WEB_BUILD) -j$(JOBS)
	ctest --test-dir $(WEB_BUILD) --output-on-failure -j2
	node --test tests/web/

serve-web: web
	node tools/web/serve.mjs $(WEB_SITE) $(WEB_PORT)
