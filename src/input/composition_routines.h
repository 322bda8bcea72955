// The composition that is solved, built from the amounts as given.
//
// A line may write one system in several ways: H+ with NH3 is NH4+, and NH4+
// with OH- is NH3 and water. The solve takes the system in one form only, and
// the composition rules of the input check judge that same form, so that every
// way of writing a system meets the same rules and is solved alike. Both the
// input check (on a copy) and the building of the problem (on the problem's
// amounts) take the form from SOLVED_COMPOSITION.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace COMPOSITION_ROUTINES {

// The relative size, against the NH3 given, of an NH3 rest that the amounts
// cannot tell from none: the rounding of the charge sums of the ions and of
// their scaling to exact neutrality, which takes a little off H+ given equal
// to the NH3. Any larger rest is NH3 that the amounts hold, however small.
inline constexpr real kRoundingRest = 64 * fort::EPSILON;

// Turns MOLES (9, 60), the aqueous amounts of a problem after its charges have
// been balanced, into the composition that is solved:
// - H+ with NH3 (both greater than 0): the smaller of the two becomes NH4+
//   and the larger keeps the rest; an NH3 rest of at most kRoundingRest of the
//   NH3 given is none.
// - otherwise, NH4+ with OH- (both greater than 0): the smaller of the two
//   becomes NH3 and as much water (H2O(aq)), the larger keeps the rest.
// Nothing else changes, and an amount of 0 stays 0. H+ beside OH- is refused
// by the input check before this is applied; it pairs H+ with NH3 only.
void SOLVED_COMPOSITION(const fort::FRef<real, 2>& MOLES);

}  // namespace COMPOSITION_ROUTINES
