// The user's organic compounds: reading the organic compound file and the
// ion-organic parameter file, and applying the organic amounts and options of
// a problem.
//
// Placeholder of the run driver: built with the organic compounds; until then
// every entry ends the run with a message naming it.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace ORGANIC_ROUTINES {

// Reads the organic compounds (from the text in the "www" setting, otherwise
// from the file open on nUnit_Org), sets iCaseInorg, ICASEORG and nOrg and
// extends the run-wide species, reaction and thermodynamic tables.
void ORGANICPROPERTIES(std::string_view LineIn, int64& iCaseInorg, const fort::FRef<int64, 1>& ICASEORG, int64& nOrg,
                       int64 nLength);

// Reads the ion-organic parameters from the file open on nUnit_Org.
void READIONORGPARAMETERS();

// Enters the organic amounts and options of a problem into MOLES_SPECIES and
// OPTIONS_SPECIES and fills the organic cases LCASESORG.
void PROCESSORGANICDATA(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<bool, 2>& LCASESORG, const fort::FRef<real, 1>& ORGAMOUNTS,
                        const fort::FRef<int64, 1>& ORGGASOPTIONS, const fort::FRef<int64, 1>& ORGSOLIDOPTIONS,
                        const fort::FRef<int64, 1>& ORGMIXEDOPTIONS, const fort::FRef<int64, 1>& ORGDISSOCOPTIONS,
                        const fort::FRef<int64, 1>& ORGLIQLIQOPTIONS, const fort::FRef<int64, 1>& ORGSALTOPTIONS,
                        int64 iCaseInorg, const fort::FRef<int64, 1>& ICASEORG, int64 nOrg);

}  // namespace ORGANIC_ROUTINES
