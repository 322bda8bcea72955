#include "density/density_routines.h"

#include "common/general_routines.h"

namespace DENSITY_ROUTINES {

void CALCDENSITY(real, const fort::FRef<real, 2>&, const fort::FRef<real, 1>&, const fort::FRef<real, 1>&, real*, real*,
                 const fort::FRef<real, 1>*, real*, real*, const fort::FRef<real, 1>*, int64, int64, int64,
                 const int64*, const int64*, const fort::FRef<int64, 1>*, const fort::FRef<real, 1>*,
                 fort::FChar<200>*) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the density calculation", "CalcDensity");
}

}  // namespace DENSITY_ROUTINES
