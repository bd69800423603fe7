# The two set-up commands of the README: `make run` and `make test`; `make check` is the extra
# sanitizer run.
BUILD ?= build
CHECK_BUILD ?= build-check
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# How long each fuzz target runs in `make check`, in seconds (two at a time: twenty targets take
# about five and a half minutes), and an optional bound of the whole fuzzing step (0: none): when
# the targets at FUZZ_SECONDS would take longer, scripts/fuzz.sh shares FUZZ_BUDGET out equally
# among them. scripts/fuzz-long.sh runs them for long.
FUZZ_SECONDS ?= 30
FUZZ_BUDGET ?= 0

.PHONY: deps configure build run-build run serve test check shots clean install deb release-check

deps:
	bash scripts/install-deps.sh

# Configure once; afterwards `cmake --build` re-runs CMake by itself when a CMakeLists.txt changes.
# `make configure` forces a fresh run (for example with new CMAKE_FLAGS).
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# Only what the game needs: the game, kavra-tool and the supplied files (not the tests, fuzzers,
# benchmarks or downloadable libraries).
run-build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target kavra_game

run: run-build
	@if [ -x dist/Kavra/kavra ]; then cd dist/Kavra && ./kavra; \
	else dist/Kavra/kavra-tool sim --hands 20; fi

# Our web services in the foreground, with their data beside the game's folder, the built picture
# libraries offered for download, the mp3 player's playlist, and the online tournament's tables on
# SERVER_TABLE_PORT+1 .. +10, where computer players fill the free seats once a player has waited
# SERVER_BOTS_AFTER seconds; Ctrl-C stops them.
SERVER_LISTEN ?= 127.0.0.1:8095
SERVER_TABLE_PORT ?= 8100
SERVER_BOTS_AFTER ?= 10
SERVER_POINTS_PAGE ?= On this server points are granted by its operator: \
  kavra-server --data dist/server-data --grant-points NICK AMOUNT
serve: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target kavra-server
	cmake --build $(BUILD) -j$(JOBS) --target kavra_libraries kavra_music
	$(BUILD)/server/kavra-server --data dist/server-data --listen $(SERVER_LISTEN) --downloads dist/downloads/cards \
	  --music dist/downloads/musik --table-port $(SERVER_TABLE_PORT) --bots-after $(SERVER_BOTS_AFTER) \
	  --points-page "$(SERVER_POINTS_PAGE)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The screenshot programs (tests/**/*_shot.cpp) and the long-play run, which `make build` leaves out.
shots: build
	cmake --build $(BUILD) -j$(JOBS) --target kavra_shots

# Clang with AddressSanitizer and UndefinedBehaviorSanitizer, assertions on, warnings as errors in
# our code: the whole test suite, then every fuzz target for FUZZ_SECONDS over its seed corpus.
$(CHECK_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(CHECK_BUILD) -DCMAKE_BUILD_TYPE=Check -DKAVRA_CHECK=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKAVRA_WITH_BENCH=OFF $(CMAKE_FLAGS)

check: deps $(CHECK_BUILD)/CMakeCache.txt
	cmake --build $(CHECK_BUILD) -j$(JOBS)
	cd $(CHECK_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)
	FUZZ_BUDGET_SECONDS=$(FUZZ_BUDGET) bash scripts/fuzz.sh $(CHECK_BUILD) $(FUZZ_SECONDS)

# A system-wide install (or a staged one: `make install DESTDIR=/tmp/root PREFIX=/usr`).
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package in $(BUILD)/, its dependencies found by dpkg-shlibdeps, then lintian on it.
deb: build
	rm -f $(BUILD)/kavra_*.deb
	cd $(BUILD) && cpack -G DEB
	lintian --info $(BUILD)/kavra_*.deb

# Before a release: a staged install checked file by file, the installed game started twice with an
# empty home, the desktop entry and AppStream data validated, and the package built and linted.
release-check: build
	bash scripts/release-check.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(CHECK_BUILD) dist
