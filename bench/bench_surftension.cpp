// Surface tension of one aqueous phase of H+, NH4+, Na+, SO4--, NO3- and Cl-
// in 1 kg of water at 298.15 K, as the per-problem pipeline asks for it: with
// the data check, through the registry's 19 built-in solutes.
#include <benchmark/benchmark.h>

#include "density/surftension_related.h"
#include "density/surftension_routines.h"
#include "platform/farray.h"
#include "platform/ftext.h"

namespace {

void BM_CalcSurfTensionAqueous(benchmark::State& state) {
  fort::FArray<real, 2> moles("MOLES_SPECIES", 9, 60);
  fort::FArray<real, 1> catchrg("CATCHRG", 13), anchrg("ANCHRG", 26);
  for (int64 i = 1; i <= 3; ++i) catchrg(i) = 1;
  for (int64 j = 1; j <= 6; ++j) anchrg(j) = j == 2 ? 2 : 1;
  moles(1, 1) = 0.2Q, moles(1, 2) = 1.5Q, moles(1, 3) = 0.6Q;  // H+, NH4+, Na+
  moles(2, 2) = 0.8Q, moles(2, 3) = 0.4Q, moles(2, 4) = 0.3Q;  // SO4--, NO3-, Cl-
  moles(3, 1) = 55.508Q;
  fort::FixedArray<int64, 1, 2> iUser("iUser");
  fort::FChar<200> strUser;
  real sigma = 0;
  for (auto _ : state) {
    iUser(1) = 1;
    iUser(2) = 0;
    SURFTENSION_ROUTINES::CALCSURFTENSION(298.15Q, moles, catchrg, anchrg, &sigma, nullptr, 3, 6, 2, nullptr, &iUser,
                                          nullptr, &strUser);
    benchmark::DoNotOptimize(sigma);
  }
}

void BM_SurfTensionWater(benchmark::State& state) {
  real T = 298.15Q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    real s = SURFTENSION_RELATED::SURFTENSIONWATER(T);
    benchmark::DoNotOptimize(s);
  }
}

}  // namespace

BENCHMARK(BM_CalcSurfTensionAqueous);
BENCHMARK(BM_SurfTensionWater);
