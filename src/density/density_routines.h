// The densities and volumes of the liquid phases and the solids of a solution.
//
// Placeholder until the density framework is built: every request answers
// "nothing computed" (result code -1, values 0), so the report states no
// density and the table lines show 1.00000E+30 for a present phase.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace DENSITY_ROUTINES {

// Computes the phases whose outputs are passed: the aqueous phase (RhoAq or
// VolAq), the second liquid phase (RhoLiq or VolLiq), the solids (RHOSOLIDS or
// VOLSOLIDS). With iUser(1) = 1 the data of the solutes present are checked
// first; iUser(1) then holds the result (0 complete, 1 temperature outside a
// solute's data, 2 molar volumes missing) and nothing is computed unless it is 0.
void CALCDENSITY(real TempK, const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                 const fort::FRef<real, 1>& ANCHRG, real* RhoAq, real* RhoLiq, const fort::FRef<real, 1>* RHOSOLIDS,
                 real* VolAq, real* VolLiq, const fort::FRef<real, 1>* VOLSOLIDS, int64 nCations, int64 nAnions,
                 int64 nNeutrals, const int64* iMethodAq = nullptr, const int64* iMethodLiq = nullptr,
                 const fort::FRef<int64, 1>* iUser = nullptr, const fort::FRef<real, 1>* User = nullptr,
                 fort::FChar<200>* strUser = nullptr);

}  // namespace DENSITY_ROUTINES
