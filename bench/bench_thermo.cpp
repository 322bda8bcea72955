// Gibbs energies of formation as the objective function asks for them: every
// built-in species of the aqueous phase, the solids and the gases, once each.
#include <benchmark/benchmark.h>

#include "common/modeldefinition.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/reference1.h"
#include "thermo/thermodata.h"

namespace {

void all_species(benchmark::State& state, const char* model, real T) {
  THERMODATA::reset_state();
  MODELDEFINITION::ModelName = model;
  ASSIGNBASETHERMOVALUES();
  for (auto _ : state) {
    real sum = 0;
    for (int64 t = 1; t <= 5; ++t)
      for (int64 s = 1; s <= 30; ++s)
        if (!(REFERENCE1::NAMES_SPECIES_R(t, s) == "")) sum += CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, t, s);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_GibbsTrop(benchmark::State& state) { all_species(state, "trop", 260.0Q); }
void BM_GibbsFriese(benchmark::State& state) { all_species(state, "friese", 260.0Q); }
BENCHMARK(BM_GibbsTrop);
BENCHMARK(BM_GibbsFriese);

}  // namespace
