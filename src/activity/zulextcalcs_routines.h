// Single-solute models of the extended neutrals: neutral solutes of the
// inorganic side of a liquid phase that the DOD model does not treat.
#pragma once

#include "platform/real.h"

namespace ZULEXTCALCS_ROUTINES {

// NH3 alone with water: MOLESSOLUTE mol of NH3 in MOLESWATER mol of water mix
// ideally on the mole-fraction scale at every temperature, so FSOLUTE = 1 and
// AWATER is the water mole fraction of the pair.
void NH3_SINGLE(real T, real MOLESSOLUTE, real MOLESWATER, real& FSOLUTE, real& AWATER);

}  // namespace ZULEXTCALCS_ROUTINES
