# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
N ?= 1000
SEED ?=

.PHONY: deps build game play install test test-asan test-tsan replay-check bench bench-compare soak-saves soak screenshots format clean

# Windowed runs on the real clock, whose pilot must not be starved of CPU: run after the rest, alone.
ALONE = InterstitialRun

RELEASE_TREE = cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

deps:
	@bash scripts/install-deps.sh

# The whole release tree: the game, its tests and the benchmarks.
build: deps
	@$(RELEASE_TREE)
	@cmake --build build/release -j $(JOBS)

# Only the game, for playing, installing and the screenshots.
game: deps
	@$(RELEASE_TREE)
	@cmake --build build/release -j $(JOBS) --target hole

play: game
	@bash scripts/play.sh $(ARGS)

# The game, its assets and its config under $(PREFIX) (bin/hole, share/hole).
install: game
	@cmake --install build/release --prefix $(PREFIX)

# The two trees run one after the other, each after the dependencies are in place (also under -j).
test: deps
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan

test-asan:
	@cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLE_SANITIZE=ON -DHOLE_WERROR=ON >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@bash scripts/with-display.sh ctest --test-dir build/asan --output-on-failure -j $(JOBS) -E '$(ALONE)'
	@bash scripts/with-display.sh ctest --test-dir build/asan --output-on-failure -R '$(ALONE)'

# Tests that start threads run again in a ThreadSanitizer tree.
test-tsan:
	@cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLE_TSAN=ON -DHOLE_WERROR=ON >/dev/null
	@cmake --build build/tsan -j $(JOBS)
	@bash scripts/with-display.sh ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -R 'Threads'

# The golden replay in gcc Debug and Release and clang Debug and Release trees: one fingerprint.
replay-check: deps
	@JOBS=$(JOBS) bash scripts/replay-check.sh

bench: build
	@for b in build/release/bench_*; do [ -x "$$b" ] && "$$b"; done

# The performance table: engine ÷ raw library, level frame scales ÷ 1x, plain figures (medians of 5
# interleaved repetitions, CPU time).
bench-compare: build
	@python3 scripts/bench-compare.py build/release

# Save soak: the release game killed (SIGKILL) at random moments N times on one data folder, the
# stores checked after every kill (SEED=S repeats the kill moments of a run that printed seed S).
soak-saves: game
	@python3 scripts/soak-saves.py --binary build/release/hole --runs $(N) $(if $(SEED),--seed $(SEED))

# Long soak: N levels in one release process, its resident memory every 50 levels.
soak: game
	@python3 scripts/soak.py --binary build/release/hole --levels $(N)

# Rewrites the pictures listed in docs/screenshots/shots.txt (the README shows them).
screenshots: game
	@bash scripts/screenshots.sh build/release/hole

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	@rm -rf build
