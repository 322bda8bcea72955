#include "density/density_routines.h"

#include "common/general_routines.h"

namespace DENSITY_ROUTINES {

// Until the density models exist every request answers "nothing computed":
// result code -1, the values 0, no solid density or volume.
void CALCDENSITY(real, const fort::FRef<real, 2>&, const fort::FRef<real, 1>&, const fort::FRef<real, 1>&, real* RhoAq,
                 real* RhoLiq, const fort::FRef<real, 1>* RHOSOLIDS, real* VolAq, real* VolLiq,
                 const fort::FRef<real, 1>* VOLSOLIDS, int64, int64, int64, const int64*, const int64*,
                 const fort::FRef<int64, 1>* iUser, const fort::FRef<real, 1>*, fort::FChar<200>* strUser) {
  for (real* v : {RhoAq, RhoLiq, VolAq, VolLiq})
    if (v) *v = 0;
  if (RHOSOLIDS) RHOSOLIDS->fill(0);
  if (VOLSOLIDS) VOLSOLIDS->fill(0);
  if (iUser) (*iUser)(1) = -1;
  if (strUser) *strUser = "";
}

}  // namespace DENSITY_ROUTINES
