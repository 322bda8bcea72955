// The single-solute activity model: one organic solute alone in water, by the
// solute's equation (SINGLESOLUTE_RELATED).
//
// Placeholder: the model is not part of this build; its entry ends the run
// with a message naming it.
#pragma once

#include "platform/real.h"

namespace SINGLESOLUTE_ROUTINES {

// For solute ISOL alone in water at solute mole fraction X: the water
// activity AW and the solute's coefficient F, referred as
// SINGLESOLUTE_RELATED::lInfDilRef says.
void SINGLEFROMCONC(real T, real X, real& AW, real& F, int64 ISOL);

}  // namespace SINGLESOLUTE_ROUTINES
