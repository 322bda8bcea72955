// Identity tests of the species that the model treats specially. They test the
// fixed keys only, never the tables.
//
// Phase limits the liquid phases looked at: "aq" the aqueous phase (types 1 to
// 3), "li" the second liquid phase (types 6 to 8), "both" or no Phase either.
// Phase is compared with trailing blanks ignored and is case-sensitive; any
// other text is a fatal error.
#pragma once

#include <optional>
#include <string_view>

#include "platform/real.h"

namespace SPECIES_ROUTINES {

using OptPhase = std::optional<std::string_view>;

bool ISH(int64 iType, int64 iSpecies, OptPhase Phase = std::nullopt);    // H+
bool ISOH(int64 iType, int64 iSpecies, OptPhase Phase = std::nullopt);   // OH-
bool ISH2O(int64 iType, int64 iSpecies, OptPhase Phase = std::nullopt);  // liquid water
bool ISNH4(int64 iType, int64 iSpecies, OptPhase Phase = std::nullopt);  // NH4+
bool ISNH3(int64 iType, int64 iSpecies, OptPhase Phase = std::nullopt);  // dissolved NH3
bool ISH2OG(int64 iType, int64 iSpecies);                                // water vapour

}  // namespace SPECIES_ROUTINES
