# The two everyday commands: `make run` and `make test`.
BUILD       ?= build
DEBUG_BUILD ?= build-debug
BENCH_BUILD ?= build-bench
FUZZ_BUILD  ?= build-fuzz
JOBS        ?= $(shell nproc)
# The fuzz targets: clang, seconds per target, the seed, targets run side by side.
FUZZ_CXX    ?= clang++
FUZZ_TIME   ?= 60
FUZZ_SEED   ?= 1
FUZZ_JOBS   ?= $(JOBS)

.PHONY: all build run test test-debug fuzz fuzz-build bench tables clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# Builds eraz alone and runs it on the bundled example in a scratch folder,
# then says where its files are and how many problems the report flags.
run:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target eraz
	@tools/run_example.sh $(BUILD)/eraz examples/dozi.dat $(BUILD)/run

# Runs every test, then lists the skipped ones with their reasons (a tool that
# is not installed); the status is that of CTest.
test: build
	@status=0; (cd $(BUILD) && ctest --output-on-failure -j $(JOBS)) || status=$$?; \
	tools/skipped_tests.sh $(BUILD); exit $$status

# The same tests with AddressSanitizer, UBSan and the array bounds checks.
test-debug:
	cmake -S . -B $(DEBUG_BUILD) -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(DEBUG_BUILD) -j $(JOBS)
	cd $(DEBUG_BUILD) && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets of the readers of outside input (tests/fuzz), each run
# for FUZZ_TIME seconds on its seed corpus; a crash, a sanitizer report, a hang
# or an escaping exception fails. One target alone: make fuzz FUZZ_TARGETS=dozi_dat
fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DERAZ_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	tests/fuzz/run_targets.sh $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZ_SEED) $(FUZZ_JOBS) $(FUZZ_TARGETS)

bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DERAZ_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench_*; do [ -x $$b ] && $$b; done

# Regenerates the two apparent-molar-volume tables of the density models; the
# mixture table is made from the program rebuilt with the new H2SO4 table.
tables:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target make_h2so4_tables
	$(BUILD)/make_h2so4_tables h2so4 src/density/solutes_table_h2so4.cpp
	cmake --build $(BUILD) -j $(JOBS) --target make_h2so4_tables
	$(BUILD)/make_h2so4_tables mixture src/density/solutes_table_hnh4so4.cpp

clean:
	rm -rf $(BUILD) $(DEBUG_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
