#include "density/surftension_routines.h"

#include "common/general_routines.h"

namespace SURFTENSION_ROUTINES {

void CALCSURFTENSION(real, const fort::FRef<real, 2>&, const fort::FRef<real, 1>&, const fort::FRef<real, 1>&, real*,
                     real*, int64, int64, int64, const int64*, const fort::FRef<int64, 1>*,
                     const fort::FRef<real, 1>*, fort::FChar<200>*) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the surface tension calculation", "CalcSurfTension");
}

}  // namespace SURFTENSION_ROUTINES
