#include "solutes/zsr_routines.h"

#include "common/general_routines.h"

namespace ZSR_ROUTINES {

void ZSR_ACTIVITY_COEFFS(real, real, const fort::FRef<real, 1>&, real&, const fort::FRef<real, 1>&,
                         const fort::FRef<int64, 1>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the ZSR activity model", "ZSR_Activity_Coeffs");
}

}  // namespace ZSR_ROUTINES
