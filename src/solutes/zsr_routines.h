// The ZSR mixing model of organic solutes, built on their single-solute
// solutions in water.
//
// Placeholder: the model is not part of this build; its entry ends the run
// with a message naming it. Its capacity is in zsr_related.h.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace ZSR_ROUTINES {

// Coefficients (mole-fraction scale of water and the solutes passed) of water,
// FSOLVENT, and of every solute i with ISOLUTES(i) = 1, FSOLUTES(i), for
// NSOLVENT mol of water and MOLESSOLUTES(i) mol of solute i.
void ZSR_ACTIVITY_COEFFS(real T, real NSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                         const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES);

}  // namespace ZSR_ROUTINES
