/*
 * Tests whether a (type, index) key names H+, OH-, liquid water, NH4+, dissolved NH3 or water
 * vapour. The five liquid tests share is_species. It first checks the optional Phase text, then
 * requires the index to match and the type to be either the aqueous type or that type plus 5, the
 * second liquid phase. The vapour test needs no Phase and checks type 5, index 1 directly.
 */
#include "thermo/species_routines.h"

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/ftext.h"

namespace SPECIES_ROUTINES {

namespace {

// True when the key is (aqueous type, index) or (second-phase type, index),
// within the phases that Phase admits. `fname` names the test in the message.
bool is_species(int64 iType, int64 iSpecies, const OptPhase& Phase, int64 aqType, int64 index,
                std::string_view fname) {
  // Both liquid phases are admitted until Phase narrows them.
  bool aq = true;
  bool li = true;
  if (Phase) {
    std::string_view p = fort::trim(*Phase);
    if (p == "aq") {
      li = false;
    } else if (p == "li") {
      aq = false;
    } else if (p != "both") {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - Phase (\"',A,'\") must equal \"aq\", \"li\" or \"both\"',/,1X,"
                  "'(meaning the species can be in either liquid phase). Stop in',/,1X,'function ',A,'.')",
                  p, fname);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
  }
  // Phase is checked before the key, so a bad Phase stops the run even for a key that would not
  // match. Example: ISOH(7, 6) is true, because 7 is type 2 plus 5.
  if (iSpecies != index) return false;
  return (aq && iType == aqType) || (li && iType == aqType + 5);
}

}  // namespace

bool ISH(int64 iType, int64 iSpecies, OptPhase Phase) { return is_species(iType, iSpecies, Phase, 1, 1, "isH"); }
bool ISOH(int64 iType, int64 iSpecies, OptPhase Phase) { return is_species(iType, iSpecies, Phase, 2, 6, "isOH"); }
bool ISH2O(int64 iType, int64 iSpecies, OptPhase Phase) { return is_species(iType, iSpecies, Phase, 3, 1, "isH2O"); }
bool ISNH4(int64 iType, int64 iSpecies, OptPhase Phase) { return is_species(iType, iSpecies, Phase, 1, 2, "isNH4"); }
bool ISNH3(int64 iType, int64 iSpecies, OptPhase Phase) { return is_species(iType, iSpecies, Phase, 3, 2, "isNH3"); }
bool ISH2OG(int64 iType, int64 iSpecies) { return iType == 5 && iSpecies == 1; }

}  // namespace SPECIES_ROUTINES
