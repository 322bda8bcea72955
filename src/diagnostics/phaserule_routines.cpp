#include "diagnostics/phaserule_routines.h"

#include "common/general_routines.h"

namespace PHASERULE_ROUTINES {

void CALCNUMCOMPONENTS(const fort::FRef<real, 2>&, const fort::FRef<int64, 2>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the phase-rule test", "CalcNumComponents");
}

}  // namespace PHASERULE_ROUTINES
