// The registrations of the organic compounds' new species with the density
// and surface-tension stores: uncharged solutes, solids and salts. (New ions go
// to the density models' ion tables through DENSITY_RELATED::ADDION.) A test
// may set ORGANIC_REGISTRATIONS::Log to see what each call was handed, in order.
#pragma once

#include "density/density_a.h"
#include "density/density_n.h"
#include "density/density_s.h"
#include "density/registration_log.h"
#include "density/surftension_related.h"

#include "density/density_related.h"
#include "density/density_routines.h"

namespace ORGANIC_REGISTRATIONS {

// Every store the organic set-up registers into, back to its start-of-run
// contents, so that a second set-up in one process starts from the built-in
// rows (tests, benchmarks and fuzz targets run many).
inline void reset_stores() {
  DENSITY_RELATED::reset_state();
  DENSITY_S::reset_state();
  DENSITY_N::reset_state();
  DENSITY_A::reset_state();
  DENSITY_ROUTINES::reset_state();
  SURFTENSION_RELATED::reset_state();
}

}  // namespace ORGANIC_REGISTRATIONS
