/*
 * Gives NH3 alone in water ideal mixing: activity coefficient one, water activity its mole
 * fraction.
 */
#include "activity/zulextcalcs_routines.h"

namespace ZULEXTCALCS_ROUTINES {

void NH3_SINGLE(real, real MOLESSOLUTE, real MOLESWATER, real& FSOLUTE, real& AWATER) {
  const real XWATER = MOLESWATER / (MOLESSOLUTE + MOLESWATER);
  FSOLUTE = 1;
  AWATER = XWATER;
}

}  // namespace ZULEXTCALCS_ROUTINES
