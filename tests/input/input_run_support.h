// A fresh run of a model type and the arrays of one problem, for the tests of
// the input driver and of the building.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "input/getdata_related.h"
#include "input/input_routines.h"
#include "input/primaryamounts_routines.h"
#include "input_test_support.h"
#include "platform/farray.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"

namespace input_test {

// A fresh run of the given model type: built-in tables, base data loaded, the
// input's state as before the first problem.
inline void start_run(const char* model) {
  REFERENCE1::reset_state();
  REFERENCE2::reset_state();
  REFERENCE3::reset_state();
  SPECIES::reset_state();
  CHARGES::reset_state();
  THERMODATA::reset_state();
  PRIMARYAMOUNTS_DATA::reset_state();
  INPUT_ROUTINES::reset_state();
  PRIMARYAMOUNTS_ROUTINES::reset_state();
  GETDATA_RELATED::reset_state();
  CONTROLANDDIAGNOSTICS::reset_state();
  MODELDEFINITION::reset_state();
  MODELDEFINITION::ModelName = model;
  MODELDEFINITION::SETMODEL();
  ASSIGNBASETHERMOVALUES();
  UNITS::nUnit_Org = 110;
  UNITS::nUnit_Dia = 107;
}

// The arrays and scalars of one problem, cleared as the pipeline clears them.
struct ProblemArrays {
  real RH = 0, T = 0, P = 0, V = 0;
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};

  ProblemArrays() { clear(); }
  void clear() {
    LIST.fill(0);
    MOLES.fill(0);
    OPT.fill(0);
    AR.fill(-99);
  }
};

// Runs the input driver on a problem line, as the pipeline does.
inline Outcome input_line(ProblemArrays& p, const std::string& line) {
  p.clear();
  return capture([&] { INPUT_ROUTINES::INPUT(p.RH, p.T, p.P, p.V, p.MOLES, p.OPT, p.LIST, p.AR, " ", line); });
}

// The first problem of a fresh run of the model type.
inline Outcome first_problem(ProblemArrays& p, const char* model, const std::string& line) {
  start_run(model);
  return input_line(p, line);
}

// Writes reaction r of the reaction table, as the organic set-up would:
// reactants {type, index, stoichiometry}, the product, the class.
inline void set_reaction(int64 r, std::vector<std::array<int64, 3>> reactants, std::array<int64, 3> product,
                         int64 cls) {
  using REFERENCE2::NREACTION_R;
  for (int64 u = 1; u <= 4; ++u) {
    const bool used = u <= static_cast<int64>(reactants.size());
    for (int64 j = 1; j <= 3; ++j)
      NREACTION_R(u, j, r) = used ? reactants[static_cast<std::size_t>(u - 1)][static_cast<std::size_t>(j - 1)]
                                  : (j == 3 ? 0 : 99);
  }
  for (int64 j = 1; j <= 3; ++j) NREACTION_R(5, j, r) = product[static_cast<std::size_t>(j - 1)];
  NREACTION_R(6, 1, r) = cls;
  NREACTION_R(6, 2, r) = 0;
  NREACTION_R(6, 3, r) = 0;
  REFERENCE2::IFLAG_REACTIONS_R(product[0], product[1]) = r;
}

// Whether the input built the problem: the run went on past it.
inline bool built(const Outcome& o) { return !o.stopped; }

}  // namespace input_test
