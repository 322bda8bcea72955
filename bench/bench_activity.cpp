// One call of the activity entry for an aqueous phase as the objective makes
// it for its value and gradient (MODE 2): H+, NH4+, Na+, HSO4-, SO4--, NO3-,
// Cl-, Br- and NH3 in water, every species a variable ("trop", 298.15 K). The
// DOD evaluation of the same ions alone is in bench_dod_activity.cpp; the
// entry adds the mole fractions, the request flags and the NH3 extension.
// Successive calls alternate between two compositions.
#include <benchmark/benchmark.h>

#include "activity/actcoeffcalcs_routines.h"
#include "common/modeldefinition.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/farray.h"
#include "platform/real.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace {

struct AqueousPhase {
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 3, fort::Dim(0, 60)};
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 3, 60};
  fort::FArray<real, 2> GAMMA{"ACTCOEFFS_SPECIES", 3, 60};
  real total = 0, h0 = 0;

  AqueousPhase() {
    SPECIES::reset_state();
    CHARGES::reset_state();
    DOD_RELATED::reset_state();
    DOD_ROUTINES::reset_state();
    ACTCOEFFCALCS_ROUTINES::reset_state();
    MODELDEFINITION::ModelName = "trop";
    LIST.fill(0);
    MOLES.fill(0);
    const real nCat[] = {0.9Q, 0.6Q, 0.3Q};
    const real nAn[] = {0.3Q, 0.4Q, 0.2Q, 0.3Q, 0.1Q};
    for (int64 c = 1; c <= 3; ++c) MOLES(1, c) = nCat[c - 1];
    for (int64 a = 1; a <= 5; ++a) MOLES(2, a) = nAn[a - 1];
    MOLES(3, 1) = 10;
    MOLES(3, 2) = 0.2Q;
    for (int64 r = 1; r <= 3; ++r)
      for (int64 s = 1; s <= (r == 1 ? 3 : r == 2 ? 5 : 2); ++s) LIST(r, ++LIST(r, 0)) = s;
    for (const real m : MOLES) total += m;
    h0 = MOLES(1, 1);
    call(1);  // the first evaluation of a try: the parameter set and mixing flags
  }
  void step() { MOLES(1, 1) = MOLES(1, 1) == h0 ? h0 * (1 + 1e-9Q) : h0; }
  void call(int64 NCALLS) { ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(2, LIST, 298.15Q, MOLES, total, GAMMA, NCALLS, 1); }
};

void BM_ActivityCoeffsEightIonsAndNH3(benchmark::State& state) {
  AqueousPhase p;
  for (auto _ : state) {
    p.step();
    p.call(2);
    benchmark::DoNotOptimize(p.GAMMA.data());
  }
}
BENCHMARK(BM_ActivityCoeffsEightIonsAndNH3)->Unit(benchmark::kMicrosecond);

}  // namespace
