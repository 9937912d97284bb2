# The two everyday commands: `make play` and `make test`.
#   make play ARGS="--level 3 --mute"   builds and starts the game with options
#   make test                           builds everything and runs every test
#   make test-clang                     the suite with clang under the sanitizers, and libc++ deals as libstdc++ does
#   make test-long                      the random play's long walk over all levels, in both builds
#   make bench                          builds and runs the benchmarks
#   make bench-window-memory HOURS=2    the window's memory over hours of scripted play
#   make deps                           installs the Debian and npm packages that are missing
#   make deps-play                      installs only what building and playing need
#   make install PREFIX=/usr DESTDIR=d  installs the game, its menu entry and icons
#   make deb                            builds the Debian package from debian/ into $(BUILD)/packages
#   make web                            builds the browser build into build/web/
#   make web-dist                       the site in one archive to host, with its guide
#   make serve-web                      serves build/web/ on 127.0.0.1 for a local browser
#   make fuzz FUZZ_SECONDS=60           runs each fuzz target for a set time
# `make test` on 2 cores: the test programs are compiled a few files at a time as
# one (unity builds, tests/CMakeLists.txt; CMAKE_FLAGS=-DPEEKAPAIR_UNITY_TESTS=OFF
# compiles them one by one), the checked build keeps line tables only, the libc++
# build no debug information, and the random play walks a shorter way than
# `make test-long`. bench/test-run/time-parts.sh times each part.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ARGS ?=
BENCHES := $(basename $(notdir $(wildcard bench/*.cpp)))
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all play test bench deps deps-play configure configure-play build clean install deb web web-dist web-configure web-voices web-test serve-web test-sanitize fuzz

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

# Playing needs the compiler, the game's libraries and its fonts; the tests, the
# checked builds, the browser build and the packaging need the rest.
deps:
	@tools/install-deps.sh test

deps-play:
	@tools/install-deps.sh play

# The build folder with its tests and benchmarks; one made by `make play`, which
# leaves them out, gets them at the first `make test`.
# Its voices are made in both formats from the start (the site's MP3 too), so
# that `make web` after it changes nothing the tests were built with.
configure: deps
	@grep -qs '^PEEKAPAIR_TESTS:BOOL=ON$$' $(BUILD)/CMakeCache.txt && \
		grep -qs '^PEEKAPAIR_MP3_VOICES:BOOL=ON$$' $(BUILD)/CMakeCache.txt || \
		cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DPEEKAPAIR_TESTS=ON -DPEEKAPAIR_MP3_VOICES=ON

configure-play: deps-play
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DPEEKAPAIR_TESTS=OFF

build: configure
	cmake --build $(BUILD) -j$(JOBS)

play: configure-play
	cmake --build $(BUILD) -j$(JOBS) --target peekapair
	$(BUILD)/src/app/peekapair $(ARGS)

test: build web
	ctest --test-dir $(BUILD) --output-on-failure -j2
	$(MAKE) --no-print-directory web-test
	@$(MAKE) --no-print-directory test-clang

# The same suite built by clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a folder of its own, with the fuzz targets run briefly among the tests. It is
# also the build in which clang must compile everything without a warning.
SANITIZE_BUILD ?= build-sanitize
# Its debug information is line tables only: the sanitizers' reports still name
# every function, file and line, and the build takes a good part less time.
SANITIZE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPEEKAPAIR_SANITIZE=ON \
	-DCMAKE_CXX_FLAGS=-Werror "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
FUZZ_SECONDS ?= 60
FUZZERS := fuzz_scene_parser fuzz_prepared_scene fuzz_category_loader fuzz_settings_file fuzz_command_reader \
	fuzz_pending_progress fuzz_photo_header fuzz_photo_decoder fuzz_kept_pixels

$(SANITIZE_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_FLAGS)

test-sanitize: deps $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j2

fuzz: deps $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) -j$(JOBS) --target $(FUZZERS)
	@set -e; for f in $(FUZZERS); do \
		echo "== $$f for $(FUZZ_SECONDS) s"; \
		mkdir -p $(SANITIZE_BUILD)/fuzz/$$f-corpus; \
		$(SANITIZE_BUILD)/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=20 \
			-print_final_stats=1 -artifact_prefix=$(SANITIZE_BUILD)/fuzz/$$f- \
			$(SANITIZE_BUILD)/fuzz/$$f-corpus fuzz/corpus/$$f; \
	done

# Clang must build everything without a warning and pass the same suite (the
# checked build above); its program, and the one built on libc++ (the browser
# build's library), must deal the same boards as gcc's on libstdc++. The tests
# themselves cannot link against libc++: Debian's GoogleTest is built for
# libstdc++, so that build makes the program alone, without debug information:
# it only deals boards.
LIBCXX_BUILD ?= build-libcxx
.PHONY: test-clang libcxx
test-clang: build test-sanitize libcxx
	tools/same-boards.sh $(BUILD)/src/app/peekapair $(SANITIZE_BUILD)/src/app/peekapair
	tools/same-boards.sh $(BUILD)/src/app/peekapair $(LIBCXX_BUILD)/src/app/peekapair

libcxx:
	@test -f $(LIBCXX_BUILD)/CMakeCache.txt || CXX=clang++ cmake -S . -B $(LIBCXX_BUILD) $(CMAKE_FLAGS) \
		"-DCMAKE_CXX_FLAGS=-stdlib=libc++ -Werror" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
		-DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
		-DCMAKE_MODULE_LINKER_FLAGS=-stdlib=libc++ -DPEEKAPAIR_TESTS=OFF
	cmake --build $(LIBCXX_BUILD) -j$(JOBS) --target peekapair

# The long walk of the random play over all 100 levels, in both builds: the test
# run walks 100,000 events (40,000 under the sanitizers), this 1,000,000 and 200,000.
.PHONY: test-long
test-long: build $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) -j$(JOBS) --target console_tests
	PEEKAPAIR_RANDOM_EVENTS=1000000 $(BUILD)/tests/console_tests --gtest_filter='RandomPlay.*'
	PEEKAPAIR_RANDOM_EVENTS=200000 $(SANITIZE_BUILD)/tests/console_tests --gtest_filter='RandomPlay.*'

bench: configure
	cmake --build $(BUILD) -j$(JOBS) --target $(BENCHES)
	@set -e; for b in $(BENCHES); do \
		echo "== $$b"; \
		$(BUILD)/bench/$$b; \
	done

# The window's memory over HOURS of scripted play (game time, drawn as fast as
# the machine draws, under SDL's offscreen driver): start, peak and end.
HOURS ?= 2
.PHONY: bench-window-memory
bench-window-memory: configure
	cmake --build $(BUILD) -j$(JOBS) --target window_memory
	$(BUILD)/bench/window_memory $(HOURS)

install: configure-play
	cmake --build $(BUILD) -j$(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The package of the Debian source package (debian/), built by dpkg-buildpackage
# from a copy of the tree; `cd build && cpack -G DEB` makes the upstream one.
deb: deps
	tools/build-deb.sh $(BUILD)/packages

clean:
	rm -rf $(BUILD) $(LIBCXX_BUILD) $(SANITIZE_BUILD)

# The site carries each voice in two formats (Ogg Opus, and MP3 for the browsers
# that decode no Opus): the desktop build that speaks them makes both.
web: configure web-configure
	@grep -qs '^PEEKAPAIR_MP3_VOICES:BOOL=ON$$' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DPEEKAPAIR_MP3_VOICES=ON
	cmake --build $(BUILD) -j$(JOBS) --target make_picture_atlas peekapair_voices prepared_scene
	@$(MAKE) --no-print-directory $(WEB_SITE)/pictures/atlas.json
	@$(MAKE) --no-print-directory web-voices
	cmake --build $(WEB_BUILD) -j$(JOBS) --target web_site

# The site in one archive, with the guide to hosting it (tools/web/HOSTING.md).
web-dist: web
	tools/web/make-dist.sh $(WEB_SITE) $(BUILD)/packages/peekapair-web.tar.gz

# The page's speech module (the photos' names said in the browser) is built
# from Debian's own espeak-ng source, fetched once with apt-get source.
# The page's assets, laid out by the desktop build with the scene's prepared form (tools/prepared-scene).
WEB_ASSETS := $(abspath $(BUILD))/web-assets
web-configure:
	@tools/web/espeak-source.sh $(BUILD)/espeak-ng-source
	@grep -qs '^PAP_WEB_ASSETS:PATH=$(WEB_ASSETS)$$' $(WEB_BUILD)/CMakeCache.txt || \
		emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DPAP_WEB_SITE_DIR=$(abspath $(WEB_SITE)) -DPAP_WEB_ASSETS=$(WEB_ASSETS)

# The pictures, the icons and the text font of the site.
$(WEB_SITE)/pictures/atlas.json: $(ATLAS_TOOL) $(SCENE_FILES) tools/web/make-pictures.sh tools/web/emoji-svgs.mjs \
		package-lock.json
	tools/web/make-pictures.sh $(ATLAS_TOOL) assets/scene.json $(WEB_ATLAS) $(WEB_SITE)

# The spoken picture names, as the desktop build spoke them into its data folder;
# copied with their times, so that an unchanged voice list does not link the core again.
web-voices:
	@voices="$$(sed -n 's/^PEEKAPAIR_BUILD_DATA_DIR:INTERNAL=//p' $(BUILD)/CMakeCache.txt)/voices"; \
		test -d "$$voices" || { echo "make web: no voices in $$voices" >&2; exit 1; }; \
		rm -rf $(WEB_SITE)/voices && mkdir -p $(WEB_SITE) && cp -Rp "$$voices" $(WEB_SITE)/voices

# The core's tests under node, then the page in headless Chromium.
web-test: web
	cmake --build $(WEB_BUILD) -j$(JOBS)
	ctest --test-dir $(WEB_BUILD) --output-on-failure -j2
	node --test tests/web/

serve-web: web
	node tools/web/serve.mjs $(WEB_SITE) $(WEB_PORT)
