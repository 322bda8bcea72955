// The H2SO4 apparent-molar-volume table is not part of this build yet: its
// member ends the run.
#include "common/general_routines.h"
#include "density/solutes_routines.h"

namespace SOLUTES_ROUTINES {

real CALCVPHI_H2SO4(real, real, real) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the apparent molar volume of H2SO4", "CalcVphi_H2SO4");
}

}  // namespace SOLUTES_ROUTINES
