/*
 * Defines the solver's work arrays, bounds, dropped amounts and gas flags; reset_state clears
 * every one to zero or false, so nothing from an earlier run is left in them.
 */
#include "thermo/workandbounds_data.h"

namespace WORKANDBOUNDS_DATA {

fort::FArray<real, 2> MOLES_SPECIES_WORK("MOLES_SPECIES_WORK", 9, 60);
fort::FArray<real, 2> ACTCOEFFS_SPECIES_WORK("ACTCOEFFS_SPECIES_WORK", 9, 60);
fort::FArray<real, 2> LOWBOUNDS_SPECIES("LOWBOUNDS_SPECIES", 9, 60);
fort::FArray<real, 2> HIGHBOUNDS_SPECIES("HIGHBOUNDS_SPECIES", 9, 60);
fort::FArray<real, 2> MOLES_DROPPED("MOLES_DROPPED", 9, 60);
fort::FArray<bool, 1> GASES_PUT_AT_SOLIDS("GASES_PUT_AT_SOLIDS", 60);

void reset_state() {
  MOLES_SPECIES_WORK.fill(0);
  ACTCOEFFS_SPECIES_WORK.fill(0);
  LOWBOUNDS_SPECIES.fill(0);
  HIGHBOUNDS_SPECIES.fill(0);
  MOLES_DROPPED.fill(0);
  GASES_PUT_AT_SOLIDS.fill(false);
}

}  // namespace WORKANDBOUNDS_DATA
