#include "activity/actcoeffcalcs_routines.h"

namespace ACTCOEFFCALCS_ROUTINES {

void ACTIVITY_COEFFS(int64, const fort::FRef<int64, 2>&, real, const fort::FRef<real, 2>&, real,
                     const fort::FRef<real, 2>& ACTCOEFFS, int64, int64) {
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 3; ++t) ACTCOEFFS(t, s) = 1;
}

}  // namespace ACTCOEFFCALCS_ROUTINES
