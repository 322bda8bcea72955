// Run-wide settings that the reading of the organic compound file leaves for
// the solver.
#pragma once

#include "platform/real.h"

namespace ORGANIC_RELATED {

// 1 keeps water out of the second (hydrophobic) liquid phase; set once when
// the organic compound file is read, 0 until then.
inline int64 ExcludeWater = 0;

void reset_state();

}  // namespace ORGANIC_RELATED
