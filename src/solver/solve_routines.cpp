#include "solver/solve_routines.h"

#include "common/general_routines.h"

namespace SOLVE_ROUTINES {

void SOLVE(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 2>&,
           const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the equilibrium solver", "Solve");
}

}  // namespace SOLVE_ROUTINES
