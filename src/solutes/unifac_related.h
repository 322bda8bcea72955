// Data of the UNIFAC model kept for the whole run.
#pragma once

#include "platform/ftext.h"

namespace UNIFAC_RELATED {

// Name of the UNIFAC master coefficient file: set at most once, from the
// organic compound file; read by the UNIFAC model when it first needs its
// coefficients and by the report's UNIFAC notes.
inline fort::FChar<25> UnifacMasterFile{"unifac.mst"};

// Back to the start of a run.
inline void reset_state() { UnifacMasterFile = "unifac.mst"; }

}  // namespace UNIFAC_RELATED
