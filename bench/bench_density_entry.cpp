// The density entry for one aqueous phase as the problem pipeline asks for it
// (method 1, with the data screen): H+, NH4+, Na+, SO4--, NO3- and Cl- in
// water at 298.15 K, a concentrated solution (about 40 % solutes by mass) so
// that every pair is in the range of its direct density correlation. The
// property table is built by the first call and reused.
#include <benchmark/benchmark.h>

#include "density/density_routines.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace {

void BM_CalcDensityAqueous(benchmark::State& state) {
  SPECIES::reset_state();
  CHARGES::reset_state();
  DENSITY_ROUTINES::reset_state();
  fort::FArray<real, 2> MOLES("MOLES_SPECIES", 9, 60);
  MOLES.fill(0);
  MOLES(1, 1) = 0.2Q;   // H+
  MOLES(1, 2) = 0.9Q;   // NH4+
  MOLES(1, 3) = 0.3Q;   // Na+
  MOLES(2, 2) = 0.35Q;  // SO4--
  MOLES(2, 3) = 0.4Q;   // NO3-
  MOLES(2, 4) = 0.3Q;   // Cl-
  MOLES(3, 1) = 6;
  fort::FArray<int64, 1> iUser("iUser", 2);
  fort::FChar<200> text;
  const int64 method = 1;
  real rho = 0, vol = 0;
  for (auto _ : state) {
    iUser(1) = 1;
    iUser(2) = 0;
    DENSITY_ROUTINES::CALCDENSITY(298.15Q, MOLES, CHARGES::CATCHRG, CHARGES::ANCHRG, &rho, nullptr, nullptr, &vol,
                                  nullptr, nullptr, SPECIES::nCations, SPECIES::nAnions, SPECIES::nNeutrals,
                                  SPECIES::nSolids, &method, nullptr, &iUser, nullptr, &text);
    benchmark::DoNotOptimize(rho);
    benchmark::DoNotOptimize(vol);
  }
  if (iUser(1) != 0) state.SkipWithError("the data screen failed");
}

}  // namespace

BENCHMARK(BM_CalcDensityAqueous);
