/*
 * reset_state sets every PRIMARY entry to a default PrimaryTotal and nPrimary to 0.
 */
#include "thermo/primaryamounts_data.h"

namespace PRIMARYAMOUNTS_DATA {

fort::FArray<PrimaryTotal, 1> PRIMARY("PRIMARY", nPrimaryMax);
int64 nPrimary = 0;

void reset_state() {
  PRIMARY.fill(PrimaryTotal{});
  nPrimary = 0;
}

}  // namespace PRIMARYAMOUNTS_DATA
