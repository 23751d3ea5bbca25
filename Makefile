# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps build play test test-asan test-tsan bench screenshots format clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/release -j $(JOBS)

play: build
	@bash scripts/play.sh $(ARGS)

test: deps test-asan test-tsan

test-asan:
	@cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLE_SANITIZE=ON -DHOLE_WERROR=ON >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@bash scripts/with-display.sh ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# Tests that start threads run again in a ThreadSanitizer tree.
test-tsan:
	@cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLE_TSAN=ON -DHOLE_WERROR=ON >/dev/null
	@cmake --build build/tsan -j $(JOBS)
	@bash scripts/with-display.sh ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -R 'Threads'

bench: build
	@for b in build/release/bench_*; do [ -x "$$b" ] && "$$b"; done

# Rewrites the pictures listed in docs/screenshots/shots.txt (the README shows them).
screenshots: build
	@bash scripts/screenshots.sh build/release/hole

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	@rm -rf build
