// The per-problem pipeline: read and check a problem, solve it, compute the
// densities, volumes and surface tensions of the phases found, print the results.
#pragma once

#include <optional>
#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace GETDATA_RELATED {
struct InputVarRecord;
}

namespace READCALCPRINT_ROUTINES {

// The density result of one liquid phase. iUser(1) is the data-check request
// on entry and its result on return: 0 the data are complete and Density and
// Volume were computed; 1 the temperature is outside a solute's data; 2 molar
// volumes are missing (nothing computed). strUser names the solutes concerned.
struct PhaseDensity {
  int64 iMethod = 0;  // mixing rule of the density calculation
  fort::FixedArray<int64, 1, 2> iUser{"iUser"};
  real Density = 0;  // g/cm3
  real Volume = 0;   // cm3, the whole phase
  fort::FChar<200> strUser;
};

// Densities of the aqueous phase, the second liquid phase and each pure solid.
struct PhaseDensitiesRecord {
  PhaseDensity Aq;
  PhaseDensity Li;
  fort::FixedArray<real, 1, 60> RhoSolids{"RhoSolids"};  // g/cm3, indexed like the solids
  fort::FixedArray<real, 1, 60> VolSolids{"VolSolids"};  // cm3
};

// The surface-tension result of one liquid phase. iUser(1): 0 computed from
// complete data; 1 temperature out of range (not computed); 2 parameters
// missing for the solutes in strUser (an estimate from the rest); 3 no usable
// parameters (not computed).
struct PhaseSurfTension {
  fort::FixedArray<int64, 1, 2> iUser{"iUser"};
  real SurfTension = 0;  // mN/m
  fort::FChar<200> strUser;
};

struct PhaseSurfTensionsRecord {
  PhaseSurfTension Aq;
  PhaseSurfTension Li;
};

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
