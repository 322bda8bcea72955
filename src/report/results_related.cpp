/*
 * Returns the results catalogue's variable list, counts and solid field widths to empty.
 */
#include "report/results_related.h"

namespace RESULTS_RELATED {

void reset_state() {
  RESULTSVARIABLES.deallocate();
  nResultsVariables = 0;
  iStartSolids = 0;
  nSolidsBlocks = 0;
  iLengthSolids = 0;
  SOLIDSFIELDWIDTHS.fill(0);
}

}  // namespace RESULTS_RELATED
