// Names and molar masses of the species, indexed by the species key
// (iType 1 to 9, iSpecies 1 to 60). An unused slot is blank with mass 0.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace REFERENCE1 {

inline constexpr int64 nTypes = 9;
inline constexpr int64 nSlots = 60;

extern fort::FArray<fort::FChar<22>, 2> NAMES_SPECIES_R;  // (9, 60)
extern fort::FArray<real, 2> MOLAR_MASSES_R;              // (9, 60) g/mol

// Back to the built-in species.
void reset_state();

}  // namespace REFERENCE1
