// The results of a problem: the readable report and one line per table file,
// and the diagnostic dump of a problem's input.
//
// Placeholder of the run driver: built with the results output; until then
// the report ends the run with a message naming it.
#pragma once

#include <string_view>

#include "common/phaseproperties.h"
#include "platform/farray.h"
#include "platform/real.h"

namespace PRINT_ROUTINES {

// Runs the after-solution tests and writes the report of the problem and its
// table lines (the table headers with the first problem).
void PRINT_RESULTS(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                   const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                   const fort::FRef<real, 2>& ACTCOEFFS_SPECIES,
                   const READCALCPRINT_ROUTINES::PhaseDensitiesRecord& PhaseDensities,
                   const READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord& PhaseSurfTensions);

// Diagnostic dump of a problem's input to the diagnostics unit; SWITCH 0
// writes nothing.
void PRINT_0(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
             const fort::FRef<real, 2>& MOLES_SPECIES, int64 I1, const fort::FRef<int64, 2>& LIST_VARIABLES, int64 I2,
             int64 SWITCH, std::string_view CALLER);

}  // namespace PRINT_ROUTINES
