/*
 * Rewrites the charge-balanced aqueous amounts in place: H+ beside NH3 is turned into NH4+, or
 * else NH4+ beside OH- is turned into NH3 and water.
 */
#include "input/composition_routines.h"

namespace COMPOSITION_ROUTINES {

void SOLVED_COMPOSITION(const fort::FRef<real, 2>& MOLES) {
  real& H = MOLES(1, 1);
  real& NH4 = MOLES(1, 2);
  real& OH = MOLES(2, 6);
  real& NH3 = MOLES(3, 2);
  real& H2O = MOLES(3, 1);
  if (H > 0) {
    if (!(NH3 > 0)) return;
    const real given = NH3;
    const real m = fort::min(H, NH3);
    NH4 += m;
    // H is read here before it is reduced, so with H 2 and NH3 3 this gives NH4+ 2, NH3 1 and H+
    // 0.
    NH3 = fort::max(0.0Q, given - H);
    H = fort::max(0.0Q, H - given);
    if (NH3 <= kRoundingRest * given) NH3 = 0;
  } else if (OH > 0 && NH4 > 0) {
    const real m = fort::min(OH, NH4);
    NH3 += m;
    H2O += m;
    const real nOH = OH;
    OH = fort::max(0.0Q, nOH - NH4);
    NH4 = fort::max(0.0Q, NH4 - nOH);
  }
}

}  // namespace COMPOSITION_ROUTINES
