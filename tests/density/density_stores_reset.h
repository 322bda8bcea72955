// Puts every density store and table back to its start-of-run contents.
#pragma once

#include "density/density_a.h"
#include "density/density_n.h"
#include "density/density_related.h"
#include "density/density_routines.h"
#include "density/density_s.h"
#include "thermo/extraproperties_routines.h"

namespace density_test {

inline void reset_density_stores() {
  DENSITY_RELATED::reset_state();
  DENSITY_S::reset_state();
  DENSITY_N::reset_state();
  DENSITY_A::reset_state();
  DENSITY_ROUTINES::reset_state();
  EXTRAPROPERTIES_ROUTINES::reset_state();
}

}  // namespace density_test
