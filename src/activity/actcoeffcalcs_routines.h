// Activity coefficients of the species of one liquid phase.
//
// This build computes the ideal solution: every coefficient is 1. The models of
// the mixture (inorganic, organic and their coupling) replace it when built.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace ACTCOEFFCALCS_ROUTINES {

// Activity coefficients (mole-fraction basis) of one liquid phase: LIST is the
// (3, 0:60) variable list of its cations, anions and neutrals, MOLES their
// (3, 60) amounts, TOTAL the phase total. IPHASE is 1 for the aqueous phase and
// 2 for the second liquid. Writes all 180 slots of ACTCOEFFS; reads and
// changes nothing else. MODE 0 or 2 takes the species with an amount, MODE 1
// or 2 also the variables of the phase, MODE 3 the water-content problem.
void ACTIVITY_COEFFS(int64 MODE, const fort::FRef<int64, 2>& LIST, real T, const fort::FRef<real, 2>& MOLES, real TOTAL,
                     const fort::FRef<real, 2>& ACTCOEFFS, int64 NCALLS, int64 IPHASE);

}  // namespace ACTCOEFFCALCS_ROUTINES
