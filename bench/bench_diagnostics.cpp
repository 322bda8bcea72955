// The silent after-solution tests as the solver runs them after every
// optimiser call, on a solution with two liquid phases, solids and gases,
// beside a plain loop that makes the same thermodynamic calls (activity
// products, saturation ratios, decomposition constants, partial pressures,
// primary fractions): the tests' own work is the difference. The counter
// "allocs" is the number of heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "diagnostics/error_routines.h"
#include "diagnostics/massbalance_routines.h"
#include "diagnostics/phaserule_routines.h"
#include "diagnostics/trial_liquids.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "input/primaryamounts_routines.h"
#include "platform/farray.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/general_routines_species.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"

// Every allocation of the program is counted. The replaced operators pair
// malloc with free; the compiler's check of matching new and delete cannot
// see that pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using fort::FArray;

struct Solution {
  FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  FArray<real, 2> GAMMA{"ACTCOEFFS_SPECIES", 9, 60};
  FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};
  real RH = 0.8Q, T = 280.0Q, P = 1, V = 1;

  explicit Solution(const char* model) {
    REFERENCE1::reset_state();
    REFERENCE2::reset_state();
    REFERENCE3::reset_state();
    SPECIES::reset_state();
    CHARGES::reset_state();
    THERMODATA::reset_state();
    MODELDEFINITION::reset_state();
    MODELDEFINITION::ModelName = model;
    MODELDEFINITION::SETMODEL();
    ASSIGNBASETHERMOVALUES();
    INPUT_ROUTINES::SET_PRIMARY_LINKS();
    MOLES.fill(0);
    GAMMA.fill(0.8Q);
    OPT.fill(0);
    AR.fill(-99);
    for (int64 r = 1; r <= REFERENCE2::nBuiltInReactions; ++r) AR(r) = 1;
    // Aqueous H-NH4-SO4-NO3 solution and a second liquid phase with its share.
    const real aqueous[][3] = {{3, 1, 10}, {1, 1, 0.05Q}, {1, 2, 1.2Q}, {2, 1, 0.02Q}, {2, 2, 0.3Q},
                               {2, 3, 0.65Q}, {3, 2, 1e-6Q}, {2, 6, 1e-12Q}};
    for (const auto& a : aqueous) {
      const auto t = static_cast<int64>(a[0]), s = static_cast<int64>(a[1]);
      MOLES(t, s) = a[2];
      MOLES(t + 5, s) = a[2] / 10;
    }
    // Solids and the gases over them, every gas an optimiser variable.
    for (const int64 s : {1, 10, 12, 13}) MOLES(4, s) = 0.1Q;
    OPT(5, 1) = 2;
    for (int64 g = 1; g <= 5; ++g) {
      OPT(5, g) = 2;
      MOLES(5, g) = 1e-6Q;
    }
    PHASERULE_ROUTINES::CALCNUMCOMPONENTS(MOLES, OPT, AR);
  }
};

// The sequence of the solver's result check, every test silent.
void silent_sequence(Solution& s, bool flags[9]) {
  using namespace ERROR_ROUTINES;
  CONSTRAINTEFFECTS_TEST(s.AR, s.MOLES, flags[0]);
  PHASERULE_ROUTINES::ERROR_PHASERULE(s.OPT, s.AR, s.MOLES, flags[1], flags[2], false);
  ERROR_RH(s.RH, s.T, s.P, s.V, s.OPT, s.MOLES, s.GAMMA, flags[3], false);
  ERROR_GASLIQ(s.T, s.P, s.V, s.OPT, s.AR, s.MOLES, s.GAMMA, flags[3], flags[4], false);
  ERROR_SAT(s.T, s.AR, s.MOLES, s.GAMMA, flags[5], false);
  ERROR_PRESSPRODUCT(s.RH, s.T, s.P, s.V, s.OPT, s.MOLES, flags[4], false);
  ERROR_PRESSSINGLE(s.RH, s.T, s.P, s.V, s.OPT, s.MOLES, flags[4], false);
  ERROR_LIQREAC(s.T, s.AR, s.MOLES, s.GAMMA, flags[6], "l", false);
  ERROR_LIQREAC(s.T, s.AR, s.MOLES, s.GAMMA, flags[6], "o", false);
  ERROR_LIQACTIVITY(s.MOLES, s.GAMMA, 1, flags[7], false);
  ERROR_LIQACTIVITY(s.MOLES, s.GAMMA, 2, flags[7], false);
  WARNING_SOLIDS(s.MOLES, flags[8]);
}

// The thermodynamic calls the sequence makes on this solution, and nothing else.
real plain_calls(Solution& s) {
  using namespace EQUILIBRIA_ROUTINES;
  using REFERENCE2::NSOLID_TO_GAS;
  const auto& M = s.MOLES;
  real sum = 0;
  sum += GENERAL_ROUTINES::SUM_MOLES(M, "l") + GENERAL_ROUTINES::SUM_MOLES(M, "o");
  // Gases over the liquid.
  for (int64 g = 1; g <= SPECIES::nGases; ++g)
    if (s.OPT(5, g) == 2) sum += REACTION_PRODUCT(s.T, s.AR, M, s.GAMMA, 5, g) + PARTIAL_PRESSURE(s.T, s.P, s.V, M, g);
  // Saturation of the solids.
  for (int64 i = 1; i <= SPECIES::nSolids; ++i)
    if (M(4, i) > 0) sum += SAT_RATIO(s.T, s.AR, M, s.GAMMA, i, 1);
  // Gases over the solids.
  for (int64 k = 1; k <= REFERENCE2::nSolidToGasMax && NSOLID_TO_GAS(1, 1, k) != -99; ++k) {
    const int64 solid = NSOLID_TO_GAS(1, 1, k), g1 = NSOLID_TO_GAS(2, 1, k), g2 = NSOLID_TO_GAS(3, 1, k);
    if (!(M(4, solid) > 0) || g2 == -99 || !(M(5, g1) > 0 && M(5, g2) > 0)) continue;
    sum += FKSOLID_TO_GAS(s.T, solid, NSOLID_TO_GAS(1, 2, k), g1, NSOLID_TO_GAS(2, 2, k), g2, NSOLID_TO_GAS(3, 2, k));
    sum += PARTIAL_PRESSURE(s.T, s.P, s.V, M, g1) + PARTIAL_PRESSURE(s.T, s.P, s.V, M, g2);
  }
  // Reactions inside each liquid phase.
  for (const int64 f : {1, 6})
    for (int64 t = f; t <= f + 2; ++t)
      for (int64 i = 1; i <= SPECIES::MaxOfLiquidType(t); ++i) {
        const int64 r = REFERENCE2::IFLAG_REACTIONS_R(t, i);
        if (r != 0 && s.AR(r) == 1 && M(t, i) != 0) sum += REACTION_PRODUCT(s.T, s.AR, M, s.GAMMA, t, i);
      }
  // Solids holding little of a primary.
  for (int64 i = 1; i <= SPECIES::nSolids; ++i)
    if (M(4, i) > 0) sum += GENERAL_ROUTINES::FRACTION_PRIMARY(4, i, M);
  return sum;
}

void BM_SilentTests(benchmark::State& state, const char* model) {
  Solution s(model);
  bool flags[9] = {};
  silent_sequence(s, flags);  // first call outside the count
  const long before = gAllocations.load();
  for (auto _ : state) {
    silent_sequence(s, flags);
    benchmark::DoNotOptimize(flags);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_PlainCalls(benchmark::State& state, const char* model) {
  Solution s(model);
  plain_calls(s);
  const long before = gAllocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(plain_calls(s));
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

// The report's mass balance of the same solution against its own totals: once
// per problem, beside the tests above.
void BM_MassBalance(benchmark::State& state) {
  Solution s("trop");
  PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(s.MOLES);
  s.OPT(5, 1) = 3;  // the water balanced too
  bool water = false, solute = false;
  const long before = gAllocations.load();
  for (auto _ : state) {
    MASSBALANCE_ROUTINES::ERROR_MASSBALANCE(s.OPT, s.MOLES, water, solute, false);
    benchmark::DoNotOptimize(water);
    benchmark::DoNotOptimize(solute);
  }
  if (water || solute) state.SkipWithError("the solution does not balance against its own totals");
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

// The test of a result without a liquid phase against the liquids and solids
// that would form from its gas, run after every optimiser call that ends with
// no liquid: the solution above with its liquids and solids taken away, every
// gas holding a share of its primary.
void BM_FormationTest(benchmark::State& state) {
  Solution s("trop");
  for (int64 t = 1; t <= 9; ++t)
    if (t != 5)
      for (int64 i = 1; i <= 60; ++i) s.MOLES(t, i) = 0;
  // The liquid species the gases dissolve into are variables; the water is
  // fixed by the relative humidity.
  for (const auto& [t, i] : {std::pair{3, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}}) s.OPT(t, i) = 2;
  s.OPT(5, 1) = 1;
  bool gas = false, solid = false;
  TRIAL_LIQUIDS::ERROR_FORMATION(s.RH, s.T, s.P, s.V, s.OPT, s.AR, s.MOLES, gas, solid, false);
  const long before = gAllocations.load();
  for (auto _ : state) {
    TRIAL_LIQUIDS::ERROR_FORMATION(s.RH, s.T, s.P, s.V, s.OPT, s.AR, s.MOLES, gas, solid, false);
    benchmark::DoNotOptimize(gas);
    benchmark::DoNotOptimize(solid);
  }
  if (!gas) state.SkipWithError("the gas of sulfuric acid and ammonia at RH 0.8 should form a liquid");
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_SilentTests, trop, "trop");
BENCHMARK_CAPTURE(BM_PlainCalls, trop, "trop");
BENCHMARK_CAPTURE(BM_SilentTests, friese, "friese");
BENCHMARK_CAPTURE(BM_PlainCalls, friese, "friese");
BENCHMARK(BM_MassBalance);
BENCHMARK(BM_FormationTest);

}  // namespace
