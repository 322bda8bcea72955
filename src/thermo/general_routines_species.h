// The helpers of the common routines that read the species and reaction
// tables: phase totals, what a reaction could form, amounts carried to the
// reactants and the charge balance of the aqueous ions.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace GENERAL_ROUTINES {

// Total amount of a phase, by the first character of its code: "l" (types 1
// to 3), "o" (6 to 8), "s" (4), "g" (5), "m" (9). Another code is a fatal error.
real SUM_MOLES(const fort::FRef<real, 2>& MOLES, std::string_view Phase);

// The largest amount of the species that its reactants could form (0 for a
// species that no reaction forms, never above 1e6).
real MAX_PRODUCT(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES);

// Adds AMOUNT of the species: to the species itself when no reaction forms it,
// otherwise carried to its reactants (one level, a negative stoichiometric
// number subtracting).
void ADD_MOLES(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES, real AMOUNT);

// The relative imbalance of the charge sums of the aqueous ions below which
// they are taken as balanced.
inline constexpr real kChargeImbalanceLimit = 0.001Q;

// The charges that the aqueous cations and anions carry, in moles of unit
// charge.
void CHARGE_SUMS(const fort::FRef<real, 2>& MOLES, real& CATIONS, real& ANIONS);

// Electroneutrality of the aqueous ions: balanced when the relative imbalance
// of the charge sums is below kChargeImbalanceLimit, and then the ions of the
// larger sum are scaled to exact neutrality.
void CHARGE_BALANCE(const fort::FRef<real, 2>& MOLES, bool& balanced);

}  // namespace GENERAL_ROUTINES
