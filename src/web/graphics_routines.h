// The graph output of the web front end: plotting data and graph pages built
// from the result buffers.
//
// Placeholder of the run driver: built with the web front end; until then its
// entry ends the run with a message naming it.
#pragma once

#include "platform/real.h"

namespace GRAPHICS_ROUTINES {

void FORGRAPH(int64 nProblems);

}  // namespace GRAPHICS_ROUTINES
