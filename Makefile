# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build/release
SANITIZE_DIR ?= build/sanitize
CLANG_DIR ?= build/clang
FUZZ_DIR ?= build/fuzz
# Each fuzz target runs this long; FUZZ_TARGETS picks some (all by default).
FUZZ_SECONDS ?= 30
FUZZ_TARGETS ?=
JOBS ?= $(shell nproc)

.PHONY: run game install test test-sanitize test-clang fuzz deps build clean

run: game
	$(BUILD_DIR)/tabbyrows $(ARGS)

# The game program and its assets only: no tests, no benchmarks.
game: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD_DIR) -j$(JOBS) --target tabbyrows

# Installs the game under PREFIX (DESTDIR, when set, is put before it).
PREFIX ?= /usr/local
install: game
	cmake --build $(BUILD_DIR) -j$(JOBS) --target tabby_icons
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=sanitize -DTABBY_BENCHMARKS=OFF >/dev/null
	cmake --build $(SANITIZE_DIR) -j$(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j$(JOBS)

# The same build with clang, which is stricter than GCC in places.
test-clang: deps
	CXX=clang++-19 cmake -S . -B $(CLANG_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(CLANG_DIR) -j$(JOBS)
	ctest --test-dir $(CLANG_DIR) --output-on-failure -j$(JOBS)

# Fuzzing with libFuzzer under the address and undefined-behaviour sanitizers:
# every target of tests/fuzz, each for FUZZ_SECONDS, starting from its corpus.
fuzz: deps
	CXX=clang++-19 cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=fuzz -DTABBY_BENCHMARKS=OFF >/dev/null
	cmake --build $(FUZZ_DIR) -j$(JOBS) --target tabby_fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz $(FUZZ_DIR) $(FUZZ_TARGETS)

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD_DIR) -j$(JOBS)

clean:
	rm -rf build
