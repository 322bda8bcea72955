// The helpers of the common routines that read the links of the primary
// species (INPUT_ROUTINES::NPRIMARY_LINKS_R, built with every problem): the
// amount of a primary held in a phase, the share of a primary total that a
// species holds, the water bound in a species.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace GENERAL_ROUTINES {

// The amount of the primary (iType, iSpecies) held in the species of a phase:
// "l" or "aq" (types 1 to 3), "o" or "li" (6 to 8), "s" (4), "g" (5), "m" (9),
// "a" (all) or "both" (both liquid phases); trailing blanks ignored, letter
// case significant. Another code is a fatal error.
real SUM_PRIMARY_MOLES(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES, std::string_view Phase);

// The largest share of a primary total that the species holds.
real FRACTION_PRIMARY(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES);

// Moles of water per mole of the species: its link to H2O(aq), or 0.
real H2O_FACTOR(int64 iType, int64 iSpecies);

}  // namespace GENERAL_ROUTINES
