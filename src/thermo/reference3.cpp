/*
 * Defines the per-compound activity settings with their table shapes, and reset_state clears all
 * four tables to 0.
 */
#include "thermo/reference3.h"

namespace REFERENCE3 {

fort::FArray<int64, 2> IACTEQNS_R("IACTEQNS_R", 20, 2);
fort::FArray<int64, 2> IMODELS_R("IMODELS_R", 20, 2);
fort::FArray<real, 3> ACTEQNPARAS_R("ACTEQNPARAS_R", 10, 20, 2);
fort::FArray<int64, 1> VSOLUTES_R("VSOLUTES_R", 20);

void reset_state() {
  IACTEQNS_R.fill(0);
  IMODELS_R.fill(0);
  ACTEQNPARAS_R.fill(0);
  VSOLUTES_R.fill(0);
}

}  // namespace REFERENCE3
