// One activity evaluation of an aqueous phase as the objective function asks
// for it: the per-call set-up and the coefficients of every cation, anion and
// water of H+, NH4+, Na+, HSO4-, SO4--, NO3-, Cl-, Br- in water ("trop",
// 298.15 K, E-theta on), beside the yardstick of 300 binary128 exp calls.
// Successive evaluations alternate between two compositions, as an optimiser's
// trial points differ, so no value of one evaluation serves the next.
#include <benchmark/benchmark.h>

#include "dod/dod_ion_activity.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/farray.h"
#include "platform/real.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace {

struct Mixture {
  fort::FArray<real, 1> XCAT{"XCAT", 13}, XAN{"XAN", 26}, XNEUT{"XNEUT", 22};
  fort::FArray<int64, 1> ICAT{"ICATARRAY", 13}, IAN{"IANARRAY", 26}, INEUT{"INEUTARRAY", 22};
  fort::FArray<real, 1> fCat{"CATACTARRAY", 13}, fAn{"ANACTARRAY", 26}, fNeut{"NEUTACTARRAY", 22};
  fort::FArray<int64, 1> LIMITS{"NMAXNONZERO", 3};
  real SELECTACT = 0, WATERACT = 0, WATERAUX = 0;

  Mixture() {
    SPECIES::reset_state();
    CHARGES::reset_state();
    DOD_RELATED::reset_state();
    DOD_ROUTINES::reset_state();
    const real nCat[] = {0.9Q, 0.6Q, 0.3Q};
    const real nAn[] = {0.3Q, 0.4Q, 0.2Q, 0.3Q, 0.1Q};
    real total = 10;  // water
    for (real n : nCat) total += n;
    for (real n : nAn) total += n;
    for (int64 c = 1; c <= 3; ++c) {
      XCAT(c) = nCat[c - 1] / total;
      ICAT(c) = 1;
    }
    for (int64 a = 1; a <= 5; ++a) {
      XAN(a) = nAn[a - 1] / total;
      IAN(a) = 1;
    }
    XNEUT(1) = 10 / total;
    x0 = XCAT(1);
    INEUT(1) = 1;
    LIMITS(1) = 3;
    LIMITS(2) = 5;
    LIMITS(3) = 1;
    DOD_ROUTINES::ACTIVITY_FUNCS(298.15Q, XCAT, XAN, XNEUT, ICAT, IAN, 1);  // flags the charge pair (1, 2)
    DOD_ROUTINES::PARASET_TROP(298.15Q);
  }

  // Moves the H+ fraction (and so Ix) a little, to the other of two compositions.
  void step() { XCAT(1) = XCAT(1) == x0 ? x0 * (1 + 1e-9Q) : x0; }
  real x0 = 0;

  void evaluate() {
    DOD_ROUTINES::ACTIVITY_FUNCS(298.15Q, XCAT, XAN, XNEUT, ICAT, IAN, 2);
    DOD_ROUTINES::NCATION(XCAT, XAN, XNEUT, 0, SELECTACT, ICAT, fCat, LIMITS);
    DOD_ROUTINES::NANION(XCAT, XAN, XNEUT, 0, SELECTACT, IAN, fAn, LIMITS);
    DOD_ROUTINES::NNEUTRAL(XCAT, XAN, XNEUT, 0, SELECTACT, INEUT, fNeut, WATERACT, WATERAUX, LIMITS);
  }
};

void BM_ActivityEvaluationTrop(benchmark::State& state) {
  Mixture m;
  for (auto _ : state) {
    m.step();
    m.evaluate();
    benchmark::DoNotOptimize(m.WATERACT);
  }
}

void BM_ThreeHundredExp(benchmark::State& state) {
  real x = -0.37Q;
  for (auto _ : state) {
    real sum = 0;
    for (int k = 0; k < 300; ++k) sum += fort::exp(x + static_cast<real>(k) * 1e-3Q);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_ActivityEvaluationTrop);
BENCHMARK(BM_ThreeHundredExp);

}  // namespace
