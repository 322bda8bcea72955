// One solve of the optimiser: the 15-variable linearly constrained problem
// HS118 of the classic test collection from its standard start, with the
// options the equilibrium solver sends, cold start each time.
#include <benchmark/benchmark.h>

#include "../tests/optimiser/test_sqpmin_problems.h"
#include "optimiser/sqp_machine.h"

namespace {

void BM_SQPMIN_HS118(benchmark::State& st) {
  const auto& all = sqpdrv_test::problems();
  std::size_t k = 0;
  while (all[k].name != "HS118") ++k;
  int64 iterations = 0;
  for (auto _ : st) {
    sqpdrv_test::Solve s(all[k], static_cast<int64>(k));
    s.run();
    if (s.ifail != 0) st.SkipWithError("the solve failed");
    iterations = s.iter;
    benchmark::DoNotOptimize(s.x.data());
  }
  st.counters["major_iterations"] = static_cast<double>(iterations);
}
BENCHMARK(BM_SQPMIN_HS118)->Unit(benchmark::kMicrosecond);

}  // namespace
