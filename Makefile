BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test sweep sanitize demo clean

all: build

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# ctest gives each test processors of its own (tests/CMakeLists.txt,
# kavri_test_cpus): a resource file listing JOBS of them.
TEST_CPUS = $(abspath $(BUILD_DIR))/test-cpus.json
define write_test_cpus
	@{ printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpus": ['; \
	   i=0; while [ $$i -lt $(JOBS) ]; do [ $$i -eq 0 ] || printf ', '; \
	   printf '{"id": "%d", "slots": 1}' $$i; i=$$((i + 1)); done; \
	   printf ']}]}\n'; } > $(TEST_CPUS)
endef
CTEST_CPUS = KAVRI_TEST_CPUS=$(JOBS) ctest --resource-spec-file $(TEST_CPUS)

test: build
	$(write_test_cpus)
	$(CTEST_CPUS) --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Every case of every sweep, where the suite runs a few of each
# (tests/support/Sweeps.h): the tests ctest lists, labelled "sweep", only
# with KAVRI_SWEEP set.
sweep: build
	$(write_test_cpus)
	KAVRI_SWEEP=1 $(CTEST_CPUS) --test-dir $(BUILD_DIR) --output-on-failure -L sweep -j $(JOBS)

# A sanitized test and the programs it starts can hold several GB at once (a
# sample part's worker 3.6 GB): as many tests at a time as there are 3.5 GB of
# memory, at most JOBS.
SANITIZE_TEST_JOBS ?= $(shell m=$$(awk '/MemTotal/ {print int($$2 / 3670016)}' /proc/meminfo); \
	j=$(JOBS); [ "$$m" -ge 1 ] || m=1; [ "$$m" -lt "$$j" ] && j=$$m; echo $$j)

# Every test program, and the programs they start, under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of its own (no benchmarks).
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DKAVRI_SANITIZE=ON -DKAVRI_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(SANITIZE_TEST_JOBS)

demo: build
	bash scripts/demo $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
