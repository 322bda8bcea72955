#include "input/phaserule_routines_components.h"

#include "thermo/reference2.h"
#include "thermo/species.h"

namespace PHASERULE_ROUTINES {

fort::FArray<bool, 2> COMPONENT_SPECIES("COMPONENT_SPECIES", 9, 60);

void CALCNUMCOMPONENTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES) {
  using REFERENCE2::NREACTION_R;
  COMPONENT_SPECIES.fill(false);
  nGasSolidComponents = 0;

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

  nComponents = nGasSolidComponents + nNeutralComponents + nElectrolyteComponents;
}

}  // namespace PHASERULE_ROUTINES
