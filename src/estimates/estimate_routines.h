// Starting estimates of the equilibrium amounts, the optimiser's start point.
//
// Placeholder: a problem whose water is a total and that has no solute (input
// type beginning "20") needs no estimate; any other ends the run with a
// message naming the routine.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace ESTIMATE_ROUTINES {

// Overwrites WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK with an estimate of every
// species. For an input type beginning "20" it returns at once and leaves the
// copied amounts as they are.
void STARTING_ESTIMATES(real RH, real T, real P, real V, std::string_view INPUT_TYPE,
                        const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<int64, 1>& LIST_COMPONENTS,
                        const fort::FRef<real, 1>& MOLES_COMPONENTS);

}  // namespace ESTIMATE_ROUTINES
