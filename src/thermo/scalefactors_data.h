// Scale factors of the optimiser variables (x = n * DSCALE + VSCALE), one per
// variable, allocated at the start of each try and freed at its end.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace SCALEFACTORS_DATA {

inline fort::FArray<real, 1> DSCALE("DSCALE");
inline fort::FArray<real, 1> VSCALE("VSCALE");

// Frees both arrays.
void reset_state();

}  // namespace SCALEFACTORS_DATA
