// The UNIFAC group-contribution model of water and the organic solutes.
//
// Placeholder: the model is not part of this build; its entry ends the run
// with a message naming it. Its data is in unifac_related.h.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace UNIFAC_ROUTINES {

// Coefficients (mole-fraction scale) of water, FSOLVENT, and of every solute i
// with ISOLUTES(i) = 1 that belongs to the UNIFAC mixture, FSOLUTES(i), for
// NSOLVENT mol of water and MOLESSOLUTES(i) mol of solute i; other entries are
// left as they were. IWORK and RWORK are not read.
void UNIFAC_ACTIVITYCOEFFS(real T, real NSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                           const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES,
                           const fort::FRef<int64, 1>& IWORK, const fort::FRef<real, 1>& RWORK);

}  // namespace UNIFAC_ROUTINES
