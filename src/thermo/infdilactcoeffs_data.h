// Infinite-dilution activity coefficients of the neutral solutes in the
// aqueous (1) and the second (2) liquid phase; 1 until computed.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace INFDILACTCOEFFS_DATA {

extern fort::FArray<real, 2> ACTCOEFFS_INFDIL;  // (2, 60)

void reset_state();

}  // namespace INFDILACTCOEFFS_DATA
