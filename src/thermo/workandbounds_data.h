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
// (9, 60): what the processing of the problem's final result set to zero as
// not present (a liquid phase or a solid holding less than the presence
// share of every primary, water kept out of the second liquid phase), in the
// problem's own amounts; gases are never dropped (type 5 stays 0). Rewritten
// by every solve; the report's mass balance counts it as held.
extern fort::FArray<real, 2> MOLES_DROPPED;
// (60): the trace gases (type 5) of the work arrays' result that the solver
// put at the pressure that the solids of a result without a liquid fix,
// below their lower bounds if need be, where no step of the optimiser could
// move them there (SOLVE_ROUTINES). Cleared by every try; a result that the
// solver sets aside keeps its own, and brings it back with its amounts. The
// report's note on the gases near their bounds reads it.
extern fort::FArray<bool, 1> GASES_PUT_AT_SOLIDS;

void reset_state();

}  // namespace WORKANDBOUNDS_DATA
