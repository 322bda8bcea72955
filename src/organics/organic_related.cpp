/*
 * Restores the run-wide water-exclusion flag to its start-of-run value.
 */
#include "organics/organic_related.h"

namespace ORGANIC_RELATED {

// 0 matches the header's initial value, so a later set-up starts clean.
void reset_state() { ExcludeWater = 0; }

}  // namespace ORGANIC_RELATED
