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

// K of the reaction that forms species (tp, sp) ("MF") times the activity
// product of its reactants: the equilibrium partial pressure of a gas, the
// saturation ratio of a solid, the activity of a liquid-phase species.
// Reactants are taken in the liquid phase that exists (mole fractions in that
// phase); the result is 0 as soon as a reactant is absent or cannot be
// formed in the phase used, and for a species that no reaction forms.
real REACTION_PRODUCT(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES,
                      const fort::FRef<real, 2>& ACTCOEFFS, int64 tp, int64 sp);

// Saturation ratio of the pure solid (4, s) (kind 1) or of the component
// (9, s) of the ideal solid mixture (kind 2).
real SAT_RATIO(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES,
               const fort::FRef<real, 2>& ACTCOEFFS, int64 s, int64 kind);

// Relative humidity (fraction) above which the built-in solid s cannot exist
// in equilibrium with the aqueous solution.
real CALC_RH_DELIQUESCENCE(real T, int64 s);

// Writes ln K of every defined reaction at T to the diagnostics unit.
void VERIFY_THERMO(real T);

}  // namespace EQUILIBRIA_ROUTINES
