// The surface tensions of the liquid phases of a solution.
//
// Placeholder until the surface-tension model is built: every request answers
// "nothing computed" (result code -1, values 0).
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace SURFTENSION_ROUTINES {

// Computes the surface tension (mN/m) of each phase whose output is passed.
// With iUser(1) = 1 the parameters are checked first; iUser(1) then holds the
// result: 0 complete, 1 temperature out of range and 3 no usable parameters
// (nothing computed), 2 parameters missing for some solutes (an estimate from
// the rest, the solutes listed in strUser).
void CALCSURFTENSION(real TempK, const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                     const fort::FRef<real, 1>& ANCHRG, real* SurfTensAq, real* SurfTensLiq, int64 nCations,
                     int64 nAnions, int64 nNeutrals, const int64* iMixOption = nullptr,
                     const fort::FRef<int64, 1>* iUser = nullptr, const fort::FRef<real, 1>* User = nullptr,
                     fort::FChar<200>* strUser = nullptr);

}  // namespace SURFTENSION_ROUTINES
