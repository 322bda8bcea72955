// The problem input driver and the routines around it: reading, checking and
// building one problem.
//
// Placeholder of the run driver: the input driver itself is built with the
// problem input; until then its entry ends the run with a message naming it.
// The links of the primary species are declared here because the mole helpers
// read them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace GETDATA_RELATED {
struct InputVarRecord;
}

namespace INPUT_ROUTINES {

// For each primary species (iType, iSpecies): (iType, iSpecies, 1, 0) is the
// number of links, at most 45; link n holds in (iType, iSpecies, 1..4, n) the
// type and index of a species that contains the primary, the stoichiometric
// number of that species in its forming reaction and the stoichiometric
// number of the primary in it. Link 1 is the primary itself. Rebuilt for
// every problem.
inline fort::FArray<int64, 4> NPRIMARY_LINKS_R("NPRIMARY_LINKS_R", 9, 25, 4, fort::Dim(0, 45));

// Reads, checks and builds one problem. The caller has cleared LIST_VARIABLES,
// MOLES_SPECIES and OPTIONS_SPECIES to 0 and ACTIVEREACTIONS to -99, and passes
// either both line texts or the record of the "dll" setting.
void INPUT(real& RH, real& T, real& P, real& V, const fort::FRef<real, 2>& MOLES_SPECIES,
           const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 2>& LIST_VARIABLES,
           const fort::FRef<int64, 1>& ACTIVEREACTIONS, std::optional<std::string_view> wwwLineIn = std::nullopt,
           std::optional<std::string_view> otherLineIn = std::nullopt,
           const GETDATA_RELATED::InputVarRecord* InputVar = nullptr);

void reset_state();

}  // namespace INPUT_ROUTINES
