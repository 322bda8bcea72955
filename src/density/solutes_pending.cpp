// Members whose equations this build does not hold yet: they end the run.
#include "common/general_routines.h"
#include "density/solutes_routines.h"

namespace SOLUTES_ROUTINES {

#define ERAZ_PENDING_W(name) \
  real name(real, real) { GENERAL_ROUTINES::STOP_NOT_BUILT("the density of this electrolyte", #name); }
#define ERAZ_PENDING_8(name)                                          \
  real name(real, real, real, real, real, real, real, real) {        \
    GENERAL_ROUTINES::STOP_NOT_BUILT("the density of this electrolyte", #name); \
  }
ERAZ_PENDING_W(CALCVPHI_NH4HSO4)
ERAZ_PENDING_W(CALCVPHI_NAHSO4)
ERAZ_PENDING_W(CALCVPHI_HBR)
ERAZ_PENDING_W(CALCVPHI_NH4BR)
ERAZ_PENDING_W(CALCVPHI_NABR)
ERAZ_PENDING_W(CALCVPHI_HOH)
ERAZ_PENDING_W(CALCVPHI_NH4OH)
ERAZ_PENDING_W(CALCVPHI_NAOH)
real CALCVPHI_H2SO4(real, real, real) { GENERAL_ROUTINES::STOP_NOT_BUILT("the density of this electrolyte", "CALCVPHI_H2SO4"); }
ERAZ_PENDING_8(CALCVPHI_NA2SO4)
ERAZ_PENDING_8(CALCVPHI_NACL)

}  // namespace SOLUTES_ROUTINES
