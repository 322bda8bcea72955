#include "solutes/singlesolute_routines.h"

#include "common/general_routines.h"

namespace SINGLESOLUTE_ROUTINES {

void SINGLEFROMCONC(real, real, real&, real&, int64) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the single-solute activity model", "SingleFromConc");
}

}  // namespace SINGLESOLUTE_ROUTINES
