# The two everyday commands: `make run` and `make test`.
BUILD       ?= build
DEBUG_BUILD ?= build-debug
BENCH_BUILD ?= build-bench
JOBS        ?= $(shell nproc)

.PHONY: all build run test test-debug bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# Run the program on the bundled example in a scratch folder.
run: build
	@if [ -x $(BUILD)/eraz ]; then \
	  rm -rf $(BUILD)/run && mkdir -p $(BUILD)/run && cp examples/* $(BUILD)/run/ && \
	  cd $(BUILD)/run && ../eraz; status=$$?; \
	  echo "eraz finished with status $$status; output files in $(BUILD)/run"; exit $$status; \
	else echo "eraz is not built yet: the run driver is not in this tree"; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests with AddressSanitizer, UBSan and the array bounds checks.
test-debug:
	cmake -S . -B $(DEBUG_BUILD) -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(DEBUG_BUILD) -j $(JOBS)
	cd $(DEBUG_BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DERAZ_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench_*; do [ -x $$b ] && $$b; done

clean:
	rm -rf $(BUILD) $(DEBUG_BUILD) $(BENCH_BUILD)
