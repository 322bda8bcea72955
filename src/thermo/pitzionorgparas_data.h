// Interaction parameters of the organic neutral solutes with the inorganic
// ions, read from the ion-organic parameter file; 0 until read.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace PITZIONORGPARAS_DATA {

extern fort::FArray<real, 2> LAMBDANC;  // (22, 13) neutral-cation
extern fort::FArray<real, 2> LAMBDANA;  // (22, 26) neutral-anion
extern fort::FArray<real, 3> ZETANCA;   // (22, 13, 26) neutral-cation-anion

void reset_state();

}  // namespace PITZIONORGPARAS_DATA
