// One parameter set of model type "friese", as the activity entry runs it
// whenever the temperature of a phase moves: binary and mixing parameters,
// hydroxide pairs and the like-ion entries of one organic cation.
#include <benchmark/benchmark.h>

#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "thermo/charges.h"
#include "thermo/reference1.h"
#include "thermo/species.h"

namespace {

void BM_ParasetFriese(benchmark::State& state) {
  SPECIES::reset_state();
  CHARGES::reset_state();
  DOD_RELATED::reset_state();
  real T = 250.0Q;
  for (auto _ : state) {
    DOD_ROUTINES::PARASET_FRIESE(T);
    benchmark::DoNotOptimize(DOD_RELATED::B1CA(3, 3));
    T = T == 250.0Q ? 250.5Q : 250.0Q;
  }
}

void BM_ParasetFrieseOrganicIons(benchmark::State& state) {
  SPECIES::reset_state();
  CHARGES::reset_state();
  REFERENCE1::reset_state();
  DOD_RELATED::reset_state();
  SPECIES::nCations = 4;
  CHARGES::CATCHRG(4) = 1;
  REFERENCE1::NAMES_SPECIES_R(1, 4) = "OrgCat(aq)";
  SPECIES::nAnions = 7;
  CHARGES::ANCHRG(7) = 1;
  REFERENCE1::NAMES_SPECIES_R(2, 7) = "OrgAn(aq)";
  real T = 250.0Q;
  for (auto _ : state) {
    DOD_ROUTINES::PARASET_FRIESE(T);
    benchmark::DoNotOptimize(DOD_RELATED::B1CA(4, 7));
    T = T == 250.0Q ? 250.5Q : 250.0Q;
  }
  SPECIES::reset_state();
  CHARGES::reset_state();
  REFERENCE1::reset_state();
}

BENCHMARK(BM_ParasetFriese);
BENCHMARK(BM_ParasetFrieseOrganicIons);

}  // namespace
