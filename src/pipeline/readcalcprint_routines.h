// The per-problem pipeline: read and check a problem, solve it, compute the
// densities, volumes and surface tensions of the phases found, print the results.
#pragma once

#include <optional>
#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"
#include "common/phaseproperties.h"

namespace GETDATA_RELATED {
struct InputVarRecord;
}

namespace READCALCPRINT_ROUTINES {

// Runs one problem from its input to its report: the "file" setting passes a
// single blank and the problem line.
void READCALCANDPRINT(std::string_view wwwLineIn, std::string_view otherLineIn);

// Clears the problem arrays, reads, checks and solves the problem and computes
// the physical properties of the result. Either both line texts or the record
// of the "dll" setting are passed; a calling program of that setting finds the
// solution in its own arrays and records.
void READANDCALC(real& RH, real& T, real& P, real& V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                 const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                 const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES,
                 PhaseDensitiesRecord& PhaseDensities, PhaseSurfTensionsRecord& PhaseSurfTensions,
                 std::optional<std::string_view> wwwLineIn = std::nullopt,
                 std::optional<std::string_view> otherLineIn = std::nullopt,
                 const GETDATA_RELATED::InputVarRecord* InputVar = nullptr);

// Densities and volumes (lDensity) and surface tensions (lSurfTension) of the
// phases present; every phase block not computed is cleared.
void CALCVOLANDSURFTENS(real T, const fort::FRef<real, 2>& MOLES_SPECIES, PhaseDensitiesRecord& PhaseDensities,
                        PhaseSurfTensionsRecord& PhaseSurfTensions, bool lDensity, bool lSurfTension);

// Back to the start of a run: the result records cleared.
void reset_state();

}  // namespace READCALCPRINT_ROUTINES
