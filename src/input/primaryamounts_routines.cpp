#include "input/primaryamounts_routines.h"

#include "common/general_routines.h"
#include "common/units.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace PRIMARYAMOUNTS_ROUTINES {

using PRIMARYAMOUNTS_DATA::nPrimary;
using PRIMARYAMOUNTS_DATA::PRIMARY;

real ACIDTOTAL(const fort::FRef<real, 2>& MOLES_SPECIES) {
  // H+ over every species; when H+ of the second liquid phase has a balance of
  // its own, it belongs to the same acid-base total.
  real total = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(1, 1, MOLES_SPECIES, "a");
  if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(6, 1) == 1) {
    // H+(li) also stays linked to H+(aq) as the product of the transfer
    // reaction; its own total holds it, so that link must not count it twice.
    const fort::FArray<int64, 4>& L = INPUT_ROUTINES::NPRIMARY_LINKS_R;
    for (int64 n = 1; n <= L(1, 1, 1, 0); ++n) {
      if (L(1, 1, 1, n) == 6 && L(1, 1, 2, n) == 1)
        total = total - MOLES_SPECIES(6, 1) * (fort::dble(L(1, 1, 4, n)) / fort::dble(L(1, 1, 3, n)));
    }
    total = total + GENERAL_ROUTINES::SUM_PRIMARY_MOLES(6, 1, MOLES_SPECIES, "a");
  }
  return total;
}

void ASSIGNPRIMARIESTOTALS(const fort::FRef<real, 2>& MOLES_SPECIES) {
  for (int64 k = 1; k <= PRIMARYAMOUNTS_DATA::nPrimaryMax; ++k) PRIMARY(k).Total = 0;
  if (lFirstCall) {
    PRIMARY(1).Name = "H";
    PRIMARY(2).Name = "OH";
  }
  PRIMARY(1).Total = ACIDTOTAL(MOLES_SPECIES);
  if (PRIMARY(1).Total < 0) {
    // The bases outweigh the acids.
    PRIMARY(2).Total = -PRIMARY(1).Total;
    PRIMARY(1).Total = 0;
  }

  int64 count = 2;
  for (int64 offset : {0, 5}) {
    for (int64 j = 1; j <= 3; ++j) {
      const int64 iType = offset + j;
      const int64 first = j == 1 ? 2 : 1;  // H+ is counted in "H"
      for (int64 n = first; n <= SPECIES::MaxOfLiquidType(iType); ++n) {
        if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(iType, n) != 1) continue;
        ++count;
        if (lFirstCall) {
          // The name up to its phase suffix.
          const std::string_view name = REFERENCE1::NAMES_SPECIES_R(iType, n).view();
          const std::size_t paren = name.find('(');
          PRIMARY(count).Name = paren == std::string_view::npos ? std::string_view() : name.substr(0, paren);
          PRIMARY(count).iType = iType;
          PRIMARY(count).iSpecies = n;
        }
        PRIMARY(count).Total = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(iType, n, MOLES_SPECIES, "a");
      }
    }
  }
  nPrimary = count;
  lFirstCall = false;
}

void UPDATEPRIMARIESTOTALS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES) {
  auto update = [&](int64 iType, int64 iSpecies) {
    if (iType == 5 && iSpecies == 1) {
      // At a fixed relative humidity the water is a result of the solve.
      for (int64 k = 1; k <= nPrimary; ++k) {
        if (PRIMARY(k).iType == 3 && PRIMARY(k).iSpecies == 1) {
          PRIMARY(k).Total = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(3, 1, MOLES_SPECIES, "a");
          break;
        }
      }
      return;
    }
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the species (iType=',I3,', iSpecies=',I3,') has an',/,1X,'option value of 1 in the "
                "calculation. This routine has not',/,1X,'yet been modified for this case. Stop in routine ',"
                "'UpdatePrimariesTotals.')",
                iType, iSpecies);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  };
  for (int64 n = 1; n <= 60; ++n)
    if (OPTIONS_SPECIES(4, n) == 1) update(4, n);
  for (int64 n = 1; n <= 26; ++n)
    if (OPTIONS_SPECIES(5, n) == 1) update(5, n);
}

void reset_state() { lFirstCall = true; }

}  // namespace PRIMARYAMOUNTS_ROUTINES
