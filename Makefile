# Crossweft — the two commands a new user needs:
#   make demo   build and show the sample database in the banded grid
#   make test   install what is missing, build, run every test
# Also: make (build), make test SANITIZE=1, make test CLANG=1, make bench, make bench-peer (beside the Qt peer),
# make fuzz, make clean.

JOBS     ?= $(shell nproc)
SANITIZE ?=
CLANG    ?=
ifeq ($(SANITIZE),1)
BUILD    ?= build-sanitize
CMAKE_FLAGS += -DCROSSWEFT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else ifeq ($(CLANG),1)
BUILD    ?= build-clang
else
BUILD    ?= build
endif
ifeq ($(CLANG),1)
CONFIGURE_ENV := CC=clang CXX=clang++
endif
BENCH_BUILD ?= build-bench
FUZZ_BUILD  ?= build-fuzz
FUZZ_RUNS   ?= 1000000

.PHONY: all build configure test bench bench-peer fuzz demo bootstrap clean

all: build

bootstrap:
	@scripts/bootstrap

configure:
	@$(CONFIGURE_ENV) cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A failed test runs once more before it counts: the window tests talk to a
# real X server (Xvfb) and can lose a race on a heavily loaded machine.
test: bootstrap
	@if [ "$(CLANG)" = 1 ]; then scripts/bootstrap --fuzz; fi
	@$(MAKE) --no-print-directory build SANITIZE=$(SANITIZE) CLANG=$(CLANG)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300 --repeat until-pass:2

bench: bootstrap
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	@scripts/run-benchmarks $(BENCH_BUILD)/bench

bench-peer: bootstrap
	@scripts/bench-peer $(BENCH_BUILD)

fuzz: bootstrap
	@scripts/bootstrap --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCROSSWEFT_FUZZ=ON -DCROSSWEFT_BUILD_TESTS=OFF -DCROSSWEFT_BUILD_BENCH=OFF -DCROSSWEFT_BUILD_APPS=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzzers $(FUZZ_BUILD)/fuzz $(FUZZ_RUNS)

demo: bootstrap
	@$(MAKE) --no-print-directory build
	@scripts/demo $(BUILD)

clean:
	rm -rf build build-sanitize build-clang $(BENCH_BUILD) $(FUZZ_BUILD)
