# The two everyday commands: `make play` and `make test`.
#   make play ARGS="--level 3 --mute"   builds and starts the game with options
#   make test                           builds everything and runs every test
#   make bench                          builds and runs the benchmarks
#   make deps                           installs the Debian packages that are missing
#   make install PREFIX=/usr DESTDIR=d  installs the game, its menu entry and icons
#   make deb                            builds the Debian package into $(BUILD)/packages

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ARGS ?=
BENCHES := $(basename $(notdir $(wildcard bench/*.cpp)))
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all play test bench deps configure build clean install deb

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

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

bench: configure
	cmake --build $(BUILD) -j$(JOBS) --target $(BENCHES)
	@set -e; for b in $(BENCHES); do \
		echo "== $$b"; \
		$(BUILD)/bench/$$b; \
	done

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
