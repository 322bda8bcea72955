/*
 * Blanks the three web-run settings, so a new run starts without any.
 */
#include "common/wwwuse.h"

namespace WWWUSE {

void reset_state() {
  wwwUsageType = "";
  wwwOutputMode = "";
  wwwInputMode = "";
}

}  // namespace WWWUSE
