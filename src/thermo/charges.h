// Charge magnitudes of the ions and the stoichiometry of the neutral salt of
// each cation-anion pair. The tables are indexed by iSpecies alone and serve
// both liquid phases (types 1 and 6, 2 and 7).
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace CHARGES {

extern fort::FArray<real, 1> CATCHRG;  // (13)
extern fort::FArray<real, 1> ANCHRG;   // (26)
extern fort::FArray<real, 2> NCA;      // (13, 26) cations in the salt of cation c and anion a
extern fort::FArray<real, 2> NAC;      // (26, 13) anions in that salt
extern fort::FArray<real, 2> VCA;      // (13, 26) NCA / (NCA + NAC)
extern fort::FArray<real, 2> VAC;      // (26, 13) NAC / (NCA + NAC)

// Back to the built-in charges and salts.
void reset_state();

}  // namespace CHARGES
