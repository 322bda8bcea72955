// Activity coefficients of the user's organic neutral solutes and of the
// solvent water, each solute by the model assigned to it in a liquid phase.
//
// Placeholder: only runs with organic compounds reach it, and this build has
// none; its entry ends the run with a message naming it.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace OTHERACTCOEFF_ROUTINES {

// Activity coefficient of the solvent water (FSOLVENT) and of every solute k
// with ISOLUTES(k) = 1 (FSOLUTES(k)) in liquid phase IPHASE (1 aqueous, 2
// second liquid), for MOLESSOLVENT mol of water and MOLESSOLUTES(k) of solute k.
void OTHER_ACTIVITY_COEFFS(real T, real MOLESSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                           const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES, int64 IPHASE,
                           bool ADJUSTREFSTATE);

}  // namespace OTHERACTCOEFF_ROUTINES
