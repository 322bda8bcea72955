// The named totals of the primary species of the current problem ("H", "OH",
// then each primary of the two liquid phases), the mass balances that the
// solver keeps and the results report.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace PRIMARYAMOUNTS_ROUTINES {

// True until the names of the totals have been written (by the first problem).
inline bool lFirstCall = true;

// The totals from the amounts of the built problem.
void ASSIGNPRIMARIESTOTALS(const fort::FRef<real, 2>& MOLES_SPECIES);

// The net acid of the amounts, H+ less OH- over every species (both liquid
// phases' H+ when the second has a balance of its own): the "H" total less the
// "OH" total of ASSIGNPRIMARIESTOTALS.
real ACIDTOTAL(const fort::FRef<real, 2>& MOLES_SPECIES);

// After a solve: the total of water, which is a result of the solve when the
// relative humidity is fixed. Any other solid or gas held fixed is an error.
void UPDATEPRIMARIESTOTALS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES);

void reset_state();

}  // namespace PRIMARYAMOUNTS_ROUTINES
