// The density and surface-tension results of the phases of one solved
// problem: filled by the per-problem pipeline, read by the report and the
// density routines.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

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

}  // namespace READCALCPRINT_ROUTINES
