/*
 * Clears the series kind and its number of points at the start of a run.
 */
#include "web/www_routines_data.h"

namespace WWW_ROUTINES {

void reset_state() {
  ParametricType = 0;
  ParametricPoints = 0;
}

}  // namespace WWW_ROUTINES
