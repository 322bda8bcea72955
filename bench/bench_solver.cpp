// The equilibrium solver on the first problem of examples/dozi.dat ((NH4)2SO4
// at 80% relative humidity, Model II): one evaluation of the objective with
// its gradient beside a plain loop of as many binary128 logarithms as there
// are variables, and one try of the optimiser from a fixed start point.
#include <benchmark/benchmark.h>

#include "first_problem.h"

#include <string>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "common/modeldefinition.h"
#include "input/input_routines.h"
#include "optimiser/sqp_machine.h"
#include "platform/farray.h"
#include "setup/optandproblem_routines.h"
#include "solver/objfun.h"
#include "solver/solve_routines.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/scalefactors_data.h"
#include "thermo/workandbounds_data.h"

namespace {

// The problem with its number of variables.
struct Problem : bench::FirstProblem {
  int64 N = 0;
  Problem() {
    for (int64 t = 1; t <= 9; ++t) N += LIST(t, 0);
  }
};

Problem& problem() {
  static Problem p;
  return p;
}

// A start point of the problem: the salt dissolved in water, a little HSO4-,
// NH3 and OH-, charge balanced; solids 0, gases small.
void set_start(const Problem& p) {
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  const real s = p.MOLES(2, 2), nh4 = p.MOLES(1, 2);
  const real hso4 = 1.0e-6Q * s, nh3 = 1.0e-4Q * s, oh = 1.0e-12Q * s;
  MOLES_SPECIES_WORK(1, 1) = (nh3 + oh) - hso4;
  MOLES_SPECIES_WORK(1, 2) = nh4 - nh3;
  MOLES_SPECIES_WORK(2, 1) = hso4;
  MOLES_SPECIES_WORK(2, 2) = s - hso4;
  MOLES_SPECIES_WORK(2, 6) = oh;
  MOLES_SPECIES_WORK(3, 1) = 20 * s;
  MOLES_SPECIES_WORK(3, 2) = nh3;
  for (int64 j = 1; j <= p.LIST(4, 0); ++j) MOLES_SPECIES_WORK(4, p.LIST(4, j)) = 0;
  for (int64 j = 1; j <= p.LIST(5, 0); ++j) MOLES_SPECIES_WORK(5, p.LIST(5, j)) = 1.0e-6Q * s;
}

void BM_ObjfunValueAndGradient(benchmark::State& st) {
  Problem& p = problem();
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  SOLVE_ROUTINES::COPY_TO_WORK(p.MOLES);
  set_start(p);
  SCALEFACTORS_DATA::DSCALE.allocate(p.N);
  SCALEFACTORS_DATA::VSCALE.allocate(p.N);
  SCALEFACTORS_DATA::DSCALE.fill(1);
  real TOL_FEAS = 0;
  OPTANDPROBLEM_ROUTINES::OPTTOLERANCEPRECISION(p.LIST, &TOL_FEAS);
  real USER[OBJFUN::kUserSize];
  int64 IUSER[OBJFUN::kIUserSize];
  SOLVE_ROUTINES::OPTROUTINE::FILL_USER_ARRAYS(p.RH, p.T, p.P, p.V, TOL_FEAS, p.OPT(5, 1), p.LIST, USER, IUSER);
  std::vector<real> X, G(static_cast<std::size_t>(p.N));
  for (int64 t = 1; t <= 9; ++t)
    for (int64 j = 1; j <= p.LIST(t, 0); ++j) X.push_back(MOLES_SPECIES_WORK(t, p.LIST(t, j)) + 1.0e-12Q);
  real F = 0;
  int64 mode = 2;
  CONTROLANDDIAGNOSTICS::nCall = 0;
  OBJFUN::OBJFUN(mode, p.N, X.data(), F, G.data(), 0, IUSER, USER);  // the first evaluation of a try
  for (auto _ : st) {
    mode = 2;
    OBJFUN::OBJFUN(mode, p.N, X.data(), F, G.data(), 0, IUSER, USER);
    benchmark::DoNotOptimize(F);
    benchmark::DoNotOptimize(G.data());
  }
  st.counters["variables"] = static_cast<double>(p.N);
}
BENCHMARK(BM_ObjfunValueAndGradient)->Unit(benchmark::kMicrosecond);

// As many logarithms as the problem has variables.
void BM_LogarithmsOfTheVariables(benchmark::State& st) {
  const int64 n = problem().N;
  std::vector<real> x(static_cast<std::size_t>(n));
  for (int64 k = 0; k < n; ++k) x[static_cast<std::size_t>(k)] = 1.0e-7Q * (k + 1) / 3;
  for (auto _ : st) {
    real sum = 0;
    for (const real v : x) sum = sum + fort::log(v);
    benchmark::DoNotOptimize(sum);
  }
  st.counters["logs"] = static_cast<double>(n);
}
BENCHMARK(BM_LogarithmsOfTheVariables)->Unit(benchmark::kMicrosecond);

// One try: set-up, option lines and up to four optimiser calls.
void BM_OneTryFromAFixedStart(benchmark::State& st) {
  Problem& p = problem();
  fort::FArray<real, 1> MOLES_COMPONENTS("MOLES_COMPONENTS", 32);
  fort::FChar<4> INPUT_TYPE;
  SOLVE_ROUTINES::COMPONENTS(p.MOLES, p.OPT, SOLVE_ROUTINES::LIST_COMPONENTS, MOLES_COMPONENTS);
  SOLVE_ROUTINES::FIND_INPUT_TYPE(p.OPT, p.MOLES, INPUT_TYPE);
  int64 calls = 0, ifail = 0;
  for (auto _ : st) {
    st.PauseTiming();
    fort::FArray<real, 2> moles = p.MOLES;
    SOLVE_ROUTINES::COPY_TO_WORK(moles);
    set_start(p);
    st.ResumeTiming();
    bool err = false;
    SOLVE_ROUTINES::OPTROUTINE::OPTROUTINE(p.RH, p.T, p.P, p.V, std::string_view(INPUT_TYPE.data(), 4), 1, p.LIST,
                                           p.OPT, p.AR, moles, err);
    calls = CONTROLANDDIAGNOSTICS::nCall;
    ifail = CONTROLANDDIAGNOSTICS::iFail;
  }
  st.counters["evaluations"] = static_cast<double>(calls);
  st.counters["iFail"] = static_cast<double>(ifail);
}
BENCHMARK(BM_OneTryFromAFixedStart)->Unit(benchmark::kMillisecond);

}  // namespace
