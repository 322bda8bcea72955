/*
 * Frees both scale-factor arrays, so the next try must allocate them again.
 */
#include "thermo/scalefactors_data.h"

namespace SCALEFACTORS_DATA {

void reset_state() {
  DSCALE.deallocate();
  VSCALE.deallocate();
}

}  // namespace SCALEFACTORS_DATA
