// Equilibrium constants of the reactions of the reaction table and the
// equilibrium quantities built on them: partial pressures, the constants of
// solid-to-gas decompositions, activity products, saturation ratios and the
// deliquescence humidities of the built-in solids; and a listing of ln K of
// every reaction for checking the data of a model type.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace EQUILIBRIA_ROUTINES {

// K of reaction r at T (K) on the mole-fraction basis ("MF") or on the
// molality basis of the solutes ("ML"; water stays on the mole-fraction basis).
real EQLCONSTANT(real T, int64 r, std::string_view basis);

// Partial pressure (atm) of gas g (type 5) in the gas phase of the system:
// the gases of MOLES diluted by the air of V m3 at T K and P atm.
real PARTIAL_PRESSURE(real T, real P, real V, const fort::FRef<real, 2>& MOLES, int64 g);

// K of the decomposition of solid s (nuS formula units) into gas g1 (nu1
// molecules) and gas g2 (nu2); a gas index of -99 means none.
real FKSOLID_TO_GAS(real T, int64 s, int64 nuS, int64 g1, int64 nu1, int64 g2, int64 nu2);

// Relative humidity (fraction) above which the built-in solid s cannot exist
// in equilibrium with the aqueous solution.
real CALC_RH_DELIQUESCENCE(real T, int64 s);

// Writes ln K of every defined reaction at T to the diagnostics unit.
void VERIFY_THERMO(real T);

}  // namespace EQUILIBRIA_ROUTINES
