// The solver's working copies of the amounts and activity coefficients, and
// the bounds of the last optimiser set-up (kept for the result tests).
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace WORKANDBOUNDS_DATA {

extern fort::FArray<real, 2> MOLES_SPECIES_WORK;      // (9, 60)
extern fort::FArray<real, 2> ACTCOEFFS_SPECIES_WORK;  // (9, 60)
extern fort::FArray<real, 2> LOWBOUNDS_SPECIES;       // (9, 60)
extern fort::FArray<real, 2> HIGHBOUNDS_SPECIES;      // (9, 60)

void reset_state();

}  // namespace WORKANDBOUNDS_DATA
