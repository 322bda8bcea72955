// The starting estimates of one try of the first problem of examples/dozi.dat
// ((NH4)2SO4 at 80% relative humidity, Model II): ZSR water, speciation of the
// aqueous phase, the gas estimates and the lower-bound check.
#include <benchmark/benchmark.h>

#include "first_problem.h"

#include "common/modeldefinition.h"
#include "estimates/estimate_routines.h"
#include "input/input_routines.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "solver/solve_routines.h"
#include "thermo/assignbasethermovalues.h"

namespace {

// The problem with its electrolyte components and input type.
struct Problem : bench::FirstProblem {
  fort::FArray<int64, 1> COMPONENTS{"LIST_COMPONENTS", fort::Dim(0, 32)};
  fort::FArray<real, 1> AMOUNTS{"MOLES_COMPONENTS", 32};
  fort::FChar<4> TYPE;
  Problem() {
    SOLVE_ROUTINES::COMPONENTS(MOLES, OPT, COMPONENTS, AMOUNTS);
    SOLVE_ROUTINES::FIND_INPUT_TYPE(OPT, MOLES, TYPE);
  }
};

Problem& problem() {
  static Problem p;
  return p;
}

void StartingEstimatesOfOneTry(benchmark::State& state) {
  Problem& p = problem();
  for (auto _ : state) {
    SOLVE_ROUTINES::COPY_TO_WORK(p.MOLES);
    ESTIMATE_ROUTINES::STARTING_ESTIMATES(p.RH, p.T, p.P, p.V, p.TYPE.view(), p.LIST, p.OPT, p.AR, p.COMPONENTS,
                                          p.AMOUNTS);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(StartingEstimatesOfOneTry)->Unit(benchmark::kMicrosecond);

}  // namespace
