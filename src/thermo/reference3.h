// Activity settings of the organic compounds, per compound and liquid phase
// (1 aqueous, 2 second liquid phase): the activity equation (1 Raoult,
// 2 McGlashan, 3 DOD, 4 UNIFAC), the model (1 single components, 2 ZSR,
// 4 UNIFAC) and the equation's parameters; and the vSolutes value of each
// compound. 0 until the compounds are read.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace REFERENCE3 {

extern fort::FArray<int64, 2> IACTEQNS_R;     // (20, 2)
extern fort::FArray<int64, 2> IMODELS_R;      // (20, 2)
extern fort::FArray<real, 3> ACTEQNPARAS_R;   // (10, 20, 2)
extern fort::FArray<int64, 1> VSOLUTES_R;     // (20)

void reset_state();

}  // namespace REFERENCE3
