#include "input/phaserule_routines_components.h"

#include "thermo/reference2.h"
#include "thermo/species.h"

namespace PHASERULE_ROUTINES {

fort::FArray<bool, 2> COMPONENT_SPECIES("COMPONENT_SPECIES", 9, 60);
fort::FArray<bool, 2> EXCESS_SPECIES("EXCESS_SPECIES", 9, 60);

namespace {

// True when an active reaction gives up H+ from what the problem supplies, as
// NH4+ does in forming NH3 (dissolved or gas) and water in forming OH-: the
// problem then holds H+ though it supplies none. Every problem has water (a
// fixed humidity supplies it through the gas), so water counts as supplied.
bool releases_hydrogen_ion(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS) {
  using REFERENCE2::NREACTION_R;
  auto supplied = [&](int64 t, int64 s) { return MOLES_SPECIES(t, s) > 0 || (t == 3 && s == 1); };
  for (int64 r = 1; r <= REFERENCE2::nReactionsMax; ++r) {
    if (ACTIVEREACTIONS(r) != 1) continue;
    bool gives_up_h = false, from_supplied = true;
    for (int64 k = 1; k <= 4; ++k) {
      const int64 t = NREACTION_R(k, 1, r);
      if (t == REFERENCE2::nUnused) continue;
      const int64 s = NREACTION_R(k, 2, r);
      if (t == 1 && s == 1 && NREACTION_R(k, 3, r) < 0) gives_up_h = true;
      else if (!supplied(t, s)) from_supplied = false;
    }
    if (gives_up_h && from_supplied) return true;
  }
  return false;
}

// Marks the species whose make-up carries the excess of acid that released H+
// makes: their formation from the primaries takes H+ (or gives it up) beyond
// what the supply holds neutral. The supply fixes which primaries that is:
// H+ alone, and NH4+ with it where NH3 is supplied without NH4+ (then NH3,
// NH4+ less H+, carries none, and NH4+ as much as H+).
void mark_excess_species(const fort::FRef<real, 2>& MOLES_SPECIES) {
  using REFERENCE2::NREACTION_R;
  const bool ammoniaAlone = MOLES_SPECIES(3, 2) > 0 && !(MOLES_SPECIES(1, 2) > 0);
  auto weight = [&](int64 t, int64 s) -> int64 {
    if (t == 1 && s == 1) return 1;
    if (t == 1 && s == 2 && ammoniaAlone) return 1;
    return 0;
  };
  for (int64 t = 1; t <= 9; ++t)
    for (int64 s = 1; s <= 60; ++s) {
      if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(t, s) == 1) {
        EXCESS_SPECIES(t, s) = weight(t, s) != 0;
        continue;
      }
      const int64 r = REFERENCE2::IFLAG_REACTIONS_R(t, s);
      if (r < 1 || r > REFERENCE2::nReactionsMax) continue;
      int64 q = 0;
      for (int64 k = 1; k <= 4; ++k) {
        if (NREACTION_R(k, 1, r) == REFERENCE2::nUnused) continue;
        q += NREACTION_R(k, 3, r) * weight(NREACTION_R(k, 1, r), NREACTION_R(k, 2, r));
      }
      EXCESS_SPECIES(t, s) = q != 0;
    }
}

}  // namespace

void CALCNUMCOMPONENTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                       const fort::FRef<int64, 1>& ACTIVEREACTIONS) {
  using REFERENCE2::NREACTION_R;
  COMPONENT_SPECIES.fill(false);
  EXCESS_SPECIES.fill(false);
  nGasSolidComponents = 0;
  nReleasedHydrogenComponents = 0;

  // A fixed gas or solid is a component when the problem cannot form it.
  auto fixed_species = [&](int64 t, int64 n) {
    for (int64 s = 1; s <= n; ++s) {
      if (OPTIONS_SPECIES(t, s) != 1) continue;
      const int64 r = REFERENCE2::IFLAG_REACTIONS_R(t, s);
      // A species that no reaction forms cannot be formed at all.
      bool ALLPRESENT = r > 0;
      for (int64 k = 1; k <= 4 && r > 0; ++k) {
        if (NREACTION_R(k, 1, r) == REFERENCE2::nUnused) continue;
        if (MOLES_SPECIES(NREACTION_R(k, 1, r), NREACTION_R(k, 2, r)) == 0) ALLPRESENT = false;
      }
      if (ALLPRESENT) continue;
      // NH3(g) forms from the dissolved NH3 whenever there is some.
      if (t == 5 && s == 4 && MOLES_SPECIES(3, 2) > 0) continue;
      COMPONENT_SPECIES(t, s) = true;
      ++nGasSolidComponents;
    }
  };
  fixed_species(5, SPECIES::nGases);
  fixed_species(4, SPECIES::nSolids);
  // A total of water that meets the gas is given as vapour: that vapour is
  // the problem's water, as H2O(aq) is when the water is kept from the gas.
  if (!COMPONENT_SPECIES(5, 1) && MOLES_SPECIES(5, 1) > 0) {
    COMPONENT_SPECIES(5, 1) = true;
    ++nGasSolidComponents;
  }

  nNeutralComponents = 0;
  for (int64 s = 1; s <= SPECIES::nNeutrals; ++s)
    for (const int64 t : {int64{3}, int64{8}})
      if (MOLES_SPECIES(t, s) > 0) {
        COMPONENT_SPECIES(t, s) = true;
        ++nNeutralComponents;
      }

  for (int64 s = 1; s <= 60; ++s) {
    COMPONENT_SPECIES(1, s) = MOLES_SPECIES(1, s) > 0;
    COMPONENT_SPECIES(2, s) = MOLES_SPECIES(2, s) > 0;
  }
  int64 c = 0;
  int64 a = 0;
  for (int64 s = 1; s <= SPECIES::nCations; ++s) c += COMPONENT_SPECIES(1, s) ? 1 : 0;
  for (int64 s = 1; s <= SPECIES::nAnions; ++s) a += COMPONENT_SPECIES(2, s) ? 1 : 0;
  nElectrolyteComponents = c * a;
  if (nElectrolyteComponents > 2 && c != 1 && a != 1) --nElectrolyteComponents;

  // The product never counts fewer electrolytes than the ions can make: one
  // fewer than the primary ions the problem can hold (electroneutrality ties
  // the last), H+ among them whenever a reaction gives it up. Without this,
  // pure (NH4)2SO4 counts one electrolyte, although losing NH3 makes its
  // solids and solution acid: two solids beside the gas at a fixed humidity
  // would break the phase rule. NH3 supplied beside NH4+ is that acid
  // already: NH4+ less NH3 is H+, and the neutral NH3 is counted above.
  const bool ammoniaHoldsIt = MOLES_SPECIES(3, 2) > 0 && MOLES_SPECIES(1, 2) > 0;
  const bool hydrogen =
      !COMPONENT_SPECIES(1, 1) && !ammoniaHoldsIt && releases_hydrogen_ion(MOLES_SPECIES, ACTIVEREACTIONS);
  int64 cp = hydrogen ? 1 : 0, ap = 0;
  for (int64 s = 1; s <= SPECIES::nCations; ++s)
    if (COMPONENT_SPECIES(1, s) && REFERENCE2::IFLAG_PRIMARY_SPECIES_R(1, s) == 1) ++cp;
  for (int64 s = 1; s <= SPECIES::nAnions; ++s)
    if (COMPONENT_SPECIES(2, s) && REFERENCE2::IFLAG_PRIMARY_SPECIES_R(2, s) == 1) ++ap;
  if (cp > 0 && ap > 0) {
    if (hydrogen) COMPONENT_SPECIES(1, 1) = true;
    if (hydrogen && cp + ap - 1 > nElectrolyteComponents) {
      nReleasedHydrogenComponents = cp + ap - 1 - nElectrolyteComponents;
      mark_excess_species(MOLES_SPECIES);
    }
    nElectrolyteComponents = fort::max(nElectrolyteComponents, cp + ap - 1);
  }

  nComponents = nGasSolidComponents + nNeutralComponents + nElectrolyteComponents;
}

}  // namespace PHASERULE_ROUTINES
