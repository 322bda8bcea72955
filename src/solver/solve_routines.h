// The equilibrium solver driver: up to three tries per problem, each a set-up
// and up to four optimiser calls, and the processing of the result.
//
// Placeholder of the run driver: built with the equilibrium solver; until then
// its entry ends the run with a message naming it.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace SOLVE_ROUTINES {

// Solves the problem that the input built. On return MOLES_SPECIES holds the
// equilibrium amounts and ACTCOEFFS_SPECIES the activity coefficients, and the
// counters of CONTROLANDDIAGNOSTICS are set.
void SOLVE(real RH, real T, real P, real V, const fort::FRef<int64, 2>& LIST_VARIABLES,
           const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
           const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES);

}  // namespace SOLVE_ROUTINES
