// The phase-rule test of a solution and the count of its components.
//
// Placeholder of the run driver: built with the after-solution diagnostics;
// until then its entry ends the run with a message naming it.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace PHASERULE_ROUTINES {

// Marks the species of the built problem that count as components for the
// phase-rule test and stores their number. Changes neither argument.
void CALCNUMCOMPONENTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES);

// The phase-rule check of the phases present: sets ERRORFLAG or WARNINGFLAG
// when it fails, never clears them. With PRINT false it writes nothing.
void ERROR_PHASERULE(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                     const fort::FRef<real, 2>& MOLES_SPECIES, bool& ERRORFLAG, bool& WARNINGFLAG, bool PRINT);

}  // namespace PHASERULE_ROUTINES
