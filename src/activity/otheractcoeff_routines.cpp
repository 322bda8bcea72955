#include "activity/otheractcoeff_routines.h"

#include "common/general_routines.h"

namespace OTHERACTCOEFF_ROUTINES {

void OTHER_ACTIVITY_COEFFS(real, real, const fort::FRef<real, 1>&, real&, const fort::FRef<real, 1>&,
                           const fort::FRef<int64, 1>&, int64, bool) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the activity of organic solutes", "Other_Activity_Coeffs");
}

}  // namespace OTHERACTCOEFF_ROUTINES
