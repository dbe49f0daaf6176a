# Front door for building, running and testing Lingvale.
#   make run    build what runs (the window with its UI, the service) and open the window (needs a display)
#   make test   build everything and run every test layer
#   make bench  build everything and run the benchmarks
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all ui configure build run test lint test-cpp test-ui test-e2e bench clean

all: build

ui:
	@if [ -f ui/package.json ]; then npm --prefix ui run --silent build; fi

# Configured once; afterwards the build tool itself re-runs CMake when a CMakeLists.txt changes.
configure: $(BUILD_DIR)/CMakeCache.txt
$(BUILD_DIR)/CMakeCache.txt:
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lgv_runnable
	@scripts/run-app $(BUILD_DIR)

test: build
	@status=0; \
	$(MAKE) --no-print-directory lint || status=1; \
	$(MAKE) --no-print-directory test-cpp || status=1; \
	JOBS=$(JOBS) scripts/test-service-sanitized || status=1; \
	$(MAKE) --no-print-directory test-ui || status=1; \
	$(MAKE) --no-print-directory test-e2e || status=1; \
	exit $$status

lint:
	@scripts/check-format
	@if [ -f ui/package.json ]; then npm --prefix ui run --silent lint && echo "lint: UI rules and import zones hold"; fi
	@if [ -f ui/package.json ]; then npm --prefix ui run --silent format:check >/dev/null && echo "format: the UI as Prettier writes it"; fi

test-cpp:
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-ui:
	@if [ -f ui/package.json ]; then npm --prefix ui run --silent test; fi

test-e2e:
	@if [ -x tests/e2e/run ]; then tests/e2e/run $(BUILD_DIR); fi

bench: build
	@bench/run $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) ui/dist
