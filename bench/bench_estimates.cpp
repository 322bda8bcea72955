// The starting estimates of one try of the first problem of examples/dozi.dat
// ((NH4)2SO4 at 80% relative humidity, Model II): ZSR water, speciation of the
// aqueous phase, the gas estimates and the lower-bound check.
#include <benchmark/benchmark.h>

#include "common/modeldefinition.h"
#include "estimates/estimate_routines.h"
#include "input/input_routines.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "solver/solve_routines.h"
#include "thermo/assignbasethermovalues.h"

namespace {

const char* const kFirstProblem =
    "298.15  1.0  1.0  1  0  0.80   0.0     2.0E-7  0.0  1.0E-7  0.0     0.0  0.0  0.0  0.0   0 0 0 0 0  0";

struct Problem {
  real RH = 0, T = 0, P = 0, V = 0;
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};
  fort::FArray<int64, 1> COMPONENTS{"LIST_COMPONENTS", fort::Dim(0, 32)};
  fort::FArray<real, 1> AMOUNTS{"MOLES_COMPONENTS", 32};
  fort::FChar<4> TYPE;
};

Problem& problem() {
  static Problem p = [] {
    Problem q;
    MODELDEFINITION::ModelName = "trop";
    MODELDEFINITION::SETMODEL();
    ASSIGNBASETHERMOVALUES();
    q.AR.fill(-99);
    INPUT_ROUTINES::INPUT(q.RH, q.T, q.P, q.V, q.MOLES, q.OPT, q.LIST, q.AR, " ", kFirstProblem);
    SOLVE_ROUTINES::COMPONENTS(q.MOLES, q.OPT, q.COMPONENTS, q.AMOUNTS);
    SOLVE_ROUTINES::FIND_INPUT_TYPE(q.OPT, q.MOLES, q.TYPE);
    return q;
  }();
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
