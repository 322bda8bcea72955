#include "solutes/unifac_routines.h"

#include "common/general_routines.h"

namespace UNIFAC_ROUTINES {

void UNIFAC_ACTIVITYCOEFFS(real, real, const fort::FRef<real, 1>&, real&, const fort::FRef<real, 1>&,
                           const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&, const fort::FRef<real, 1>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the UNIFAC activity model", "UNIFAC_ActivityCoeffs");
}

}  // namespace UNIFAC_ROUTINES
