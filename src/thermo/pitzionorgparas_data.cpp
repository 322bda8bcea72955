/*
 * reset_state zeroes all three tables; this file itself runs no reset at load.
 */
#include "thermo/pitzionorgparas_data.h"

namespace PITZIONORGPARAS_DATA {

fort::FArray<real, 2> LAMBDANC("LAMBDANC", 22, 13);
fort::FArray<real, 2> LAMBDANA("LAMBDANA", 22, 26);
fort::FArray<real, 3> ZETANCA("ZETANCA", 22, 13, 26);

void reset_state() {
  LAMBDANC.fill(0);
  LAMBDANA.fill(0);
  ZETANCA.fill(0);
}

}  // namespace PITZIONORGPARAS_DATA
