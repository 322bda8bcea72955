#include "density/surftension_routines.h"

#include "common/general_routines.h"

namespace SURFTENSION_ROUTINES {

// Until the surface-tension model exists every request answers "nothing
// computed": result code -1 and the values 0.
void CALCSURFTENSION(real, const fort::FRef<real, 2>&, const fort::FRef<real, 1>&, const fort::FRef<real, 1>&,
                     real* SurfTensAq, real* SurfTensLiq, int64, int64, int64, const int64*,
                     const fort::FRef<int64, 1>* iUser, const fort::FRef<real, 1>*, fort::FChar<200>* strUser) {
  if (SurfTensAq) *SurfTensAq = 0;
  if (SurfTensLiq) *SurfTensLiq = 0;
  if (iUser) (*iUser)(1) = -1;
  if (strUser) *strUser = "";
}

}  // namespace SURFTENSION_ROUTINES
