/*
 * Phase totals, reaction helpers and the ion charge balance over a MOLES table indexed as
 * MOLES(type, species). MAX_PRODUCT and ADD_MOLES find the reaction that forms a species through
 * REFERENCE2::IFLAG_REACTIONS_R and read its terms from NREACTION_R. Each reactant is scaled by
 * its stoichiometric number over that of the product. CHARGE_BALANCE builds on CHARGE_SUMS and may
 * rescale the aqueous ions of MOLES in place.
 */
#include "thermo/general_routines_species.h"

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "thermo/charges.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace GENERAL_ROUTINES {

real SUM_MOLES(const fort::FRef<real, 2>& MOLES, std::string_view Phase) {
  using namespace SPECIES;
  auto type_sum = [&](int64 t, int64 n) {
    real sum = 0;
    for (int64 i = 1; i <= n; ++i) sum += MOLES(t, i);
    return sum;
  };
  // An empty Phase becomes a blank and reaches the error below; only the first character is looked
  // at.
  const char code = Phase.empty() ? ' ' : Phase[0];
  switch (code) {
    case 'l':
      return (type_sum(1, nCations) + type_sum(2, nAnions)) + type_sum(3, nNeutrals);
    case 'o':
      return (type_sum(6, nCations) + type_sum(7, nAnions)) + type_sum(8, nNeutrals);
    case 's':
      return type_sum(4, nSolids);
    case 'g':
      return type_sum(5, nGases);
    case 'm':
      return type_sum(9, nSolids);
    default:
      break;
  }
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - value of Phase (',A,') not recognised. Stop',/,' in function Sum_Moles.')",
              Phase.substr(0, 1));
  WWWSTOPPROGRAM();
}

real MAX_PRODUCT(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES) {
  using namespace REFERENCE2;
  const int64 r = IFLAG_REACTIONS_R(iType, iSpecies);
  if (r == 0) return 0;
  const real nuProduct = static_cast<real>(NREACTION_R(5, 3, r));
  real A[5];
  // Each reactant alone could give MOLES times nuProduct/nu. For reaction 11 (4 H, 2 SO4, 13 H2O
  // to 2 of solid 7) with 1, 1 and 13 mol, that is 0.5, 1 and 2, so 0.5 is returned.
  for (int64 j = 1; j <= 4; ++j) {
    const int64 t = NREACTION_R(j, 1, r);
    const int64 nu = NREACTION_R(j, 3, r);
    // A reactant removed from the product (a negative number) does not limit it.
    A[j] = (t != nUnused && nu > 0) ? MOLES(t, NREACTION_R(j, 2, r)) * (nuProduct / static_cast<real>(nu)) : 1.0e6Q;
  }
  return fort::min(A[1], fort::min(A[2], fort::min(A[3], A[4])));
}

void ADD_MOLES(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES, real AMOUNT) {
  using namespace REFERENCE2;
  const int64 r = IFLAG_REACTIONS_R(iType, iSpecies);
  if (r == 0) {
    MOLES(iType, iSpecies) += AMOUNT;
    return;
  }
  const real nuProduct = static_cast<real>(NREACTION_R(5, 3, r));
  // Adding 1 mol NH3(g) through reaction 4 (-1 H, 1 NH4) takes 1 mol from H and adds 1 mol to NH4;
  // the product slot itself is not increased.
  for (int64 j = 1; j <= 4; ++j) {
    const int64 t = NREACTION_R(j, 1, r);
    if (t == nUnused) continue;
    MOLES(t, NREACTION_R(j, 2, r)) += (static_cast<real>(NREACTION_R(j, 3, r)) / nuProduct) * AMOUNT;
  }
}

void CHARGE_SUMS(const fort::FRef<real, 2>& MOLES, real& CATIONS, real& ANIONS) {
  CATIONS = ANIONS = 0;
  for (int64 i = 1; i <= SPECIES::nCations; ++i) CATIONS += CHARGES::CATCHRG(i) * MOLES(1, i);
  for (int64 i = 1; i <= SPECIES::nAnions; ++i) ANIONS += CHARGES::ANCHRG(i) * MOLES(2, i);
}

void CHARGE_BALANCE(const fort::FRef<real, 2>& MOLES, bool& balanced) {
  using namespace SPECIES;
  real Sc = 0, Sa = 0;
  CHARGE_SUMS(MOLES, Sc, Sa);
  real D;
  // A negative sum fails the test below through D = 999. Both sums zero passes, with nothing
  // scaled.
  if (Sc < 0 || Sa < 0) {
    D = 999;
  } else if (Sc == 0 && Sa == 0) {
    D = 0;
  } else {
    D = (Sc - Sa) / (Sc + Sa);
  }
  balanced = fort::abs(D) < kChargeImbalanceLimit;
  if (!balanced) return;
  // Sc = 1.0005 and Sa = 1 give D of about 0.00025, which is balanced; the cations are then scaled
  // by 1/1.0005, so both sums become 1.
  if (D < 0) {
    const real f = Sc / Sa;
    for (int64 i = 1; i <= nAnions; ++i) MOLES(2, i) *= f;
  } else if (D > 0) {
    const real f = Sa / Sc;
    for (int64 i = 1; i <= nCations; ++i) MOLES(1, i) *= f;
  }
}

}  // namespace GENERAL_ROUTINES
