// The solver's working copies of the amounts and activity coefficients, the
// bounds of the last optimiser set-up (kept for the result tests), and the
// liquid of the last try's starting estimates: the liquid that would form,
// against which a result without a liquid phase is tested.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace WORKANDBOUNDS_DATA {

extern fort::FArray<real, 2> MOLES_SPECIES_WORK;      // (9, 60)
extern fort::FArray<real, 2> ACTCOEFFS_SPECIES_WORK;  // (9, 60)
extern fort::FArray<real, 2> LOWBOUNDS_SPECIES;       // (9, 60)
extern fort::FArray<real, 2> HIGHBOUNDS_SPECIES;      // (9, 60)
// The aqueous amounts (types 1 to 3; every other entry 0) of the starting
// estimates of the last try, and that try's variables; rebuilt at every try.
extern fort::FArray<real, 2> TRIAL_LIQUID;    // (9, 60)
extern fort::FArray<int64, 2> TRIAL_LIST;     // (9, 0:60)

void reset_state();

}  // namespace WORKANDBOUNDS_DATA
