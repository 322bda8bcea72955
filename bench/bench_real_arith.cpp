// The binary128 products and sums of the program (linked in place of the
// compiler's soft-float routines) beside the library's own: a dot product of
// 60 terms, as the optimiser's kernels and the activity model's sums form.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/real_arith.h"

namespace {

std::vector<real> values(real start) {
  std::vector<real> v(60);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = start + static_cast<real>(static_cast<int64>(i)) / 7;
  return v;
}

void BM_DotProduct(benchmark::State& state) {
  const std::vector<real> x = values(0.3Q), y = values(-1.7Q);
  for (auto _ : state) {
    real sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) sum = sum + x[i] * y[i];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DotProduct);

void BM_LibraryDotProduct(benchmark::State& state) {
  const std::vector<real> x = values(0.3Q), y = values(-1.7Q);
  for (auto _ : state) {
    real sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) sum = __real___addtf3(sum, __real___multf3(x[i], y[i]));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LibraryDotProduct);

}  // namespace
