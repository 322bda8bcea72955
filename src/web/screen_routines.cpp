/*
 * Stands in for the column output: FORSCREEN ignores its count and stops the run.
 */
#include "web/screen_routines.h"

#include "common/general_routines.h"

namespace SCREEN_ROUTINES {

void FORSCREEN(int64) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "ForScreen");
}

}  // namespace SCREEN_ROUTINES
