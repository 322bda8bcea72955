/*
 * Defines the species' G, H and Cp tables, and reset_state clears all three to 0, the not-loaded
 * state.
 */
#include "thermo/thermodata.h"

namespace THERMODATA {

fort::FArray<real, 2> G_SPECIES_R("G_SPECIES_R", 9, 60);
fort::FArray<real, 2> H_SPECIES_R("H_SPECIES_R", 9, 60);
fort::FArray<real, 3> CP_SPECIES_R("CP_SPECIES_R", 9, 60, 4);

void reset_state() {
  G_SPECIES_R.fill(0);
  H_SPECIES_R.fill(0);
  CP_SPECIES_R.fill(0);
}

}  // namespace THERMODATA
