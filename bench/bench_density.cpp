// Density of a binary electrolyte solution: one call per electrolyte, at
// 298.15 K (all 17) and at 250 K (IDs 3 to 17, where the low-temperature
// models of IDs 3 to 11 apply).
#include <benchmark/benchmark.h>

#include "density/density_e.h"
#include "density/density_related.h"

namespace {

// Weight fraction used for each ID: moderate, below every reference weight
// fraction (H2SO4 from its volume table).
real weight_fraction(int64) { return 0.1Q; }

void run(benchmark::State& state, real T) {
  const int64 id = state.range(0);
  real M = 0;
  DENSITY_E::GET_E_PROPERTY(id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &M);
  const real W = weight_fraction(id);
  const real nSolute = W / M, nWater = (1 - W) / DENSITY_RELATED::kMolarMassWater;
  real rho = 0, vphi = 0;
  for (auto _ : state) {
    DENSITY_E::DENS_E_SOLUTE(T, nSolute, nWater, id, rho, vphi);
    benchmark::DoNotOptimize(rho);
    benchmark::DoNotOptimize(vphi);
  }
}

void BM_DensESolute298(benchmark::State& state) { run(state, 298.15Q); }
void BM_DensESolute250(benchmark::State& state) { run(state, 250.0Q); }

}  // namespace

BENCHMARK(BM_DensESolute298)->DenseRange(1, 17);
BENCHMARK(BM_DensESolute250)->DenseRange(3, 17);
