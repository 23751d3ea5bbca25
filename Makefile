# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps build play test test-asan test-tsan bench bench-compare format clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/release -j $(JOBS)

play: build
	@bash scripts/play.sh $(ARGS)

test: deps test-asan test-tsan

test-asan:
	@cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLE_SANITIZE=ON >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@bash scripts/with-display.sh ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# Tests that start threads run again in a ThreadSanitizer tree.
test-tsan:
	@cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLE_TSAN=ON >/dev/null
	@cmake --build build/tsan -j $(JOBS)
	@bash scripts/with-display.sh ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -R 'Threads'

bench: build
	@for b in build/release/bench_*; do [ -x "$$b" ] && "$$b"; done

# The engine ÷ raw library table (medians of 5 interleaved repetitions, CPU time).
bench-compare: build
	@python3 scripts/bench-compare.py build/release

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	@rm -rf build
