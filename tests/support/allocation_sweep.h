// Runs a program again and again, each time with one more of its allocations
// failed (tests/interposer/fail_allocation.cpp, preloaded): the tests that
// a run which runs out of memory at any point ends soundly.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/capture.h"

namespace eraz_test {

// The object that fails an allocation, and the shell words that preload it
// (the sanitizer build's runtime is told not to insist on coming first).
inline std::filesystem::path failing_allocator() {
  return std::filesystem::path(ERAZ_BINARY_DIR) / "libfail_allocation_interposer.so";
}
inline std::string preloading_failing_allocator() {
  return "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + failing_allocator().string() + "' ";
}

// Fails allocation N (counted from the start of main, 1 the first) of the
// next run in FOLDER; 0: none.
inline void fail_allocation(const std::filesystem::path& folder, std::uint64_t n) {
  if (n == 0) {
    std::filesystem::remove(folder / "fail_allocation");
  } else {
    write_file((folder / "fail_allocation").string(), std::to_string(n) + "\n");
  }
}

// The allocations that the last run in FOLDER made after main began (0 when
// it left no count).
inline std::uint64_t allocations_made(const std::filesystem::path& folder) {
  const std::vector<std::string> count = read_lines((folder / "allocations").string());
  return count.size() == 1 ? std::stoull(count[0]) : 0;
}

// The words that name a failed allocation: the main program's report of an
// unexpected failure, or those of an allocation that the program checks
// itself.
inline constexpr const char* kFailedAllocationWords[] = {"unexpected failure: std::bad_alloc",
                                                         "failed to allocate", "unable to allocate"};

// The allocations of a run of MADE that a sweep fails: every one. The
// sanitizer build, where a run costs some ten times as much, fails the first
// and the last 16, where the page begins and the run ends, and every 128th
// between.
inline std::vector<std::uint64_t> allocations_to_fail(std::uint64_t made) {
  std::vector<std::uint64_t> all;
  for (std::uint64_t n = 1; n <= made; ++n) {
#ifdef ERAZ_BOUNDS_CHECK
    if (n > 16 && n + 16 <= made && n % 128 != 0) continue;
#endif
    all.push_back(n);
  }
  return all;
}

// Calls CHECK(n, worker) for every n of ALLOCATIONS, on WORKERS threads
// (worker 0 to WORKERS - 1, each to work in a folder of its own): the faults
// it returns ("" for none), each led by its allocation, in the order of the
// allocations; after 20 the sweep stops.
inline std::vector<std::string> sweep_allocations(
    const std::vector<std::uint64_t>& allocations, int workers,
    const std::function<std::string(std::uint64_t n, int worker)>& check) {
  std::vector<std::pair<std::uint64_t, std::string>> faults;
  std::mutex lock;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> enough{false};
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      for (std::size_t k = next++; k < allocations.size() && !enough; k = next++) {
        std::string fault = check(allocations[k], w);
        if (fault.empty()) continue;
        const std::lock_guard<std::mutex> hold(lock);
        faults.emplace_back(allocations[k], std::move(fault));
        if (faults.size() >= 20) enough = true;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  std::sort(faults.begin(), faults.end());
  std::vector<std::string> told;
  for (const auto& [n, fault] : faults) told.push_back("allocation " + std::to_string(n) + ": " + fault);
  return told;
}

// The faults of a sweep, one a line, after the count of the run's allocations.
inline std::string faults_told(std::uint64_t made, const std::vector<std::string>& faults) {
  std::string all = "of " + std::to_string(made) + " allocations:\n";
  for (const std::string& f : faults) all += f + "\n";
  return all;
}

}  // namespace eraz_test
