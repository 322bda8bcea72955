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

// Diagnostic dump of a problem's conditions, options, amounts (section switch
// I1), variables (I2), bounds (I3) and linear constraints (I4) to the
// diagnostics unit. Call number 0 writes nothing.
void PRINT_2(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
             const fort::FRef<real, 2>& MOLES_SPECIES, int64 I1, const fort::FRef<int64, 2>& LIST_VARIABLES, int64 I2,
             const fort::FRef<real, 1>& BOUNDS_HIGH, const fort::FRef<real, 1>& BOUNDS_LOW, int64 I3,
             int64 NLINCONSTR, const fort::FRef<real, 2>& LIN_CONSTR_ARRAY, int64 I4, int64 NCALL,
             std::string_view CALLER);

// Diagnostic dump of the activity coefficients of the variables (section
// switch I1). Call number 0 writes nothing.
void PRINT_3(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, int64 I1,
             int64 NCALL, std::string_view CALLER);

}  // namespace PRINT_ROUTINES
