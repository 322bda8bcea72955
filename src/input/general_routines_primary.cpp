/*
 * Reads the link table of the primary species for three purposes: to total a primary over the
 * species of selected phase types, to find the largest share of a primary total that one species
 * holds, and to give the moles of water bound per mole of a species. FRACTION_PRIMARY builds on
 * SUM_PRIMARY_MOLES with the "a" code, and H2O_FACTOR reads only the links of (3, 1).
 */
#include "input/general_routines_primary.h"

#include <initializer_list>

#include "common/general_routines.h"
#include "common/units.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "thermo/reference2.h"

namespace GENERAL_ROUTINES {

namespace {

// The species types that a phase code of the primary sums selects, or false
// for an unknown code.
bool primary_phase_types(std::string_view code, bool (&types)[10]) {
  // Index 0 is never set; the codes use types 1 to 9.
  for (bool& t : types) t = false;
  const std::string_view c = fort::trim(code);
  auto set = [&](std::initializer_list<int> ts) {
    for (int t : ts) types[t] = true;
    return true;
  };
  if (c == "l" || c == "aq") return set({1, 2, 3});
  if (c == "o" || c == "li") return set({6, 7, 8});
  if (c == "s") return set({4});
  if (c == "g") return set({5});
  if (c == "m") return set({9});
  if (c == "a") return set({1, 2, 3, 4, 5, 6, 7, 8, 9});
  if (c == "both") return set({1, 2, 3, 6, 7, 8});
  return false;
}

}  // namespace

real SUM_PRIMARY_MOLES(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES, std::string_view Phase) {
  bool types[10];
  if (!primary_phase_types(Phase, types)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - value of Phase (',A,') not recognised. ',/,' Stop in function Sum_Primary_Moles.')",
                fort::trim(Phase));
    WWWSTOPPROGRAM();
  }
  const auto& L = INPUT_ROUTINES::NPRIMARY_LINKS_R;
  // Slot 0 of the last index holds the number of links. Each link n gives, in rows 1 to 4, its
  // type, its species index, and the denominator and numerator of its ratio.
  const int64 nLinks = L(iType, iSpecies, 1, 0);
  real sum = 0;
  for (int64 n = 1; n <= nLinks; ++n) {
    const int64 t = L(iType, iSpecies, 1, n);
    if (t < 1 || t > 9 || !types[t]) continue;
    // With 1 in row 3 and 2 in row 4, 0.5 mol of the linked species adds 1.0 mol to the primary.
    const real ratio = static_cast<real>(L(iType, iSpecies, 4, n)) / static_cast<real>(L(iType, iSpecies, 3, n));
    sum += MOLES(t, L(iType, iSpecies, 2, n)) * ratio;
  }
  return sum;
}

real FRACTION_PRIMARY(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES) {
  using namespace REFERENCE2;
  const real amount = MOLES(iType, iSpecies);
  if (amount <= 0) return 0;
  if (IFLAG_PRIMARY_SPECIES_R(iType, iSpecies) == 1) return amount / SUM_PRIMARY_MOLES(iType, iSpecies, MOLES, "a");
  const int64 r = IFLAG_REACTIONS_R(iType, iSpecies);
  // A species that is neither primary nor formed by a reaction holds no share
  // of any primary total.
  if (r == 0) return 0;
  const real nuProduct = static_cast<real>(NREACTION_R(5, 3, r));
  real F[5];
  for (int64 j = 1; j <= 4; ++j) {
    const int64 t = NREACTION_R(j, 1, r);
    const int64 s = NREACTION_R(j, 2, r);
    const bool hydrogen = (t == 1 || t == 6) && s == 1;
    // Unused reactant slots and species 1 of types 1 and 6 count as no share.
    F[j] = (t == nUnused || hydrogen)
               ? 0
               : (amount * (static_cast<real>(NREACTION_R(j, 3, r)) / nuProduct)) / SUM_PRIMARY_MOLES(t, s, MOLES, "a");
  }
  // F[0] is not used; the result is the largest share over the four reactants.
  return fort::max(F[1], fort::max(F[2], fort::max(F[3], F[4])));
}

real H2O_FACTOR(int64 iType, int64 iSpecies) {
  const auto& L = INPUT_ROUTINES::NPRIMARY_LINKS_R;
  const int64 nLinks = L(3, 1, 1, 0);
  for (int64 n = 1; n <= nLinks; ++n) {
    // The first link that names the species gives the factor; the function returns 0 when no link
    // of (3, 1) names it.
    if (L(3, 1, 1, n) == iType && L(3, 1, 2, n) == iSpecies) {
      return static_cast<real>(L(3, 1, 4, n)) / static_cast<real>(L(3, 1, 3, n));
    }
  }
  return 0;
}

}  // namespace GENERAL_ROUTINES
