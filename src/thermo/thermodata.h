// Standard thermodynamic data of the species at 298.15 K, loaded once per run
// for the model type (ASSIGNBASETHERMOVALUES) and extended by the organic
// compounds. G of -99 marks a species without data; H and Cp never carry it.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace THERMODATA {

extern fort::FArray<real, 2> G_SPECIES_R;   // (9, 60) Gibbs energy of formation, J/mol
extern fort::FArray<real, 2> H_SPECIES_R;   // (9, 60) enthalpy of formation, J/mol
extern fort::FArray<real, 3> CP_SPECIES_R;  // (9, 60, 4) Cp = c1 + c2 T + c3 T^2 + c4 T^3, J/(mol K)

// All three back to 0 (not loaded).
void reset_state();

}  // namespace THERMODATA
