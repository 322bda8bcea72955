/*
 * Stands in for the graph output: FORGRAPH ignores its count and stops the run.
 */
#include "web/graphics_routines.h"

#include "common/general_routines.h"

namespace GRAPHICS_ROUTINES {

void FORGRAPH(int64) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "ForGraph");
}

}  // namespace GRAPHICS_ROUTINES
