#include "diagnostics/phaserule_routines.h"

#include "common/general_routines.h"

namespace PHASERULE_ROUTINES {

void CALCNUMCOMPONENTS(const fort::FRef<real, 2>&, const fort::FRef<int64, 2>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the phase-rule test", "CalcNumComponents");
}

// Built with the after-solution diagnostics: until then it raises no flag, and
// a request to list its findings ends the run.
void ERROR_PHASERULE(const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, bool&,
                     bool&, bool PRINT) {
  if (PRINT) GENERAL_ROUTINES::STOP_NOT_BUILT("the after-solution diagnostics", "Error_PhaseRule");
}

}  // namespace PHASERULE_ROUTINES
