// The column output of the web front end: tables built from the result
// buffers.
//
// Placeholder of the run driver: built with the web front end; until then its
// entry ends the run with a message naming it.
#pragma once

#include "platform/real.h"

namespace SCREEN_ROUTINES {

void FORSCREEN(int64 nProblems);

}  // namespace SCREEN_ROUTINES
