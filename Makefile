# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build/release
SANITIZE_DIR ?= build/sanitize
CLANG_DIR ?= build/clang
JOBS ?= $(shell nproc)

.PHONY: run game install test test-sanitize test-clang deps build clean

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

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD_DIR) -j$(JOBS)

clean:
	rm -rf build
