/*
 * Fills the REFERENCE1 name and molar-mass tables from a constexpr list of the aqueous, solid and
 * gas species, at load time and on each reset_state call. The second-liquid-phase entries (types 6
 * to 8) take their names from three short lists. They copy their masses from the matching aqueous
 * slot of types 1 to 3, so the aqueous masses must be stored first. Slots that no list names stay
 * blank with mass 0, and type 9 is never filled here.
 */
#include "thermo/reference1.h"

namespace REFERENCE1 {

fort::FArray<fort::FChar<22>, 2> NAMES_SPECIES_R("NAMES_SPECIES_R", nTypes, nSlots);
fort::FArray<real, 2> MOLAR_MASSES_R("MOLAR_MASSES_R", nTypes, nSlots);

namespace {

// One species key with its name and mass; the list below has no entries of types 6 to 9.
struct BuiltInSpecies {
  int64 iType, iSpecies;
  const char* name;
  real molarMass;  // g/mol
};

// The species of the aqueous phase, the solids and the gases. The second
// liquid phase (types 6, 7 and 8) mirrors types 1, 2 and 3 index for index.
constexpr BuiltInSpecies kSpecies[] = {
    {1, 1, "H(aq)", 1.0079Q},
    {1, 2, "NH4(aq)", 18.0383Q},
    {1, 3, "Na(aq)", 22.99Q},
    {2, 1, "HSO4(aq)", 97.0655Q},
    {2, 2, "SO4(aq)", 96.058Q},
    {2, 3, "NO3(aq)", 62.005Q},
    {2, 4, "Cl(aq)", 35.453Q},
    {2, 5, "Br(aq)", 79.904Q},
    {2, 6, "OH(aq)", 17.0073Q},
    {3, 1, "H2O(aq)", 18.0152Q},
    {3, 2, "NH3(aq)", 17.03Q},
    {4, 1, "H2O(s)", 18.0152Q},
    {4, 2, "H2SO4", 98.073Q},
    {4, 3, "H2SO4.H2O", 116.089Q},
    {4, 4, "H2SO4.2H2O", 134.104Q},
    {4, 5, "H2SO4.3H2O", 152.119Q},
    {4, 6, "H2SO4.4H2O", 170.134Q},
    {4, 7, "H2SO4.6.5H2O", 215.172Q},
    {4, 8, "HNO3.H2O", 81.028Q},
    {4, 9, "HNO3.3H2O", 117.058Q},
    {4, 10, "(NH4)2SO4", 132.142Q},
    {4, 11, "(NH4)3H(SO4)2", 247.238Q},
    {4, 12, "NH4HSO4", 115.104Q},
    {4, 13, "NH4NO3", 80.043Q},
    {4, 14, "2NH4NO3.(NH4)2SO4", 292.228Q},
    {4, 15, "3NH4NO3.(NH4)2SO4", 372.271Q},
    {4, 16, "NH4NO3.NH4HSO4", 195.147Q},
    {4, 17, "NH4Cl", 53.491Q},
    {4, 18, "Na2SO4", 142.037Q},
    {4, 19, "Na2SO4.10H2O", 322.189Q},
    {4, 20, "Na3H(SO4)2", 262.092Q},
    {4, 21, "NaHSO4.H2O", 138.07Q},
    {4, 22, "NaHSO4", 120.055Q},
    {4, 23, "NaH3(SO4)2.H2O", 236.144Q},
    {4, 24, "Na2SO4.(NH4)2SO4.4H2O", 346.24Q},
    {4, 25, "NaNO3", 84.995Q},
    {4, 26, "NaNO3.Na2SO4.H2O", 245.047Q},
    {4, 27, "NaCl", 58.443Q},
    {4, 28, "HCl.3H2O", 90.5065Q},
    {4, 29, "HNO3.2H2O", 99.0434Q},
    {4, 30, "NaCl.2H2O", 94.473Q},
    {5, 1, "H2O(g)", 18.0152Q},
    {5, 2, "HNO3(g)", 63.013Q},
    {5, 3, "HCl(g)", 36.461Q},
    {5, 4, "NH3(g)", 17.03Q},
    {5, 5, "H2SO4(g)", 98.073Q},
    {5, 6, "HBr(g)", 80.912Q},
};

// Names of the second-liquid-phase species, in index order.
constexpr const char* kCationsLi[] = {"H(li)", "NH4(li)", "Na(li)"};
constexpr const char* kAnionsLi[] = {"HSO4(li)", "SO4(li)", "NO3(li)", "Cl(li)", "Br(li)", "OH(li)"};
constexpr const char* kNeutralsLi[] = {"H2O(li)", "NH3(li)"};

}  // namespace

void reset_state() {
  // Both tables are cleared first, so a species dropped from the list does not keep an earlier
  // name or mass.
  NAMES_SPECIES_R.fill(fort::FChar<22>());
  MOLAR_MASSES_R.fill(0);
  for (const BuiltInSpecies& sp : kSpecies) {
    NAMES_SPECIES_R(sp.iType, sp.iSpecies) = sp.name;
    MOLAR_MASSES_R(sp.iType, sp.iSpecies) = sp.molarMass;
  }
  // Must run after the loop above, because MOLAR_MASSES_R(6, i) copies MOLAR_MASSES_R(1, i), which
  // is 0 until that loop sets it. The bounds 3, 6 and 2 match the lengths of the three name lists.
  for (int64 i = 1; i <= 3; ++i) {
    NAMES_SPECIES_R(6, i) = kCationsLi[i - 1];
    MOLAR_MASSES_R(6, i) = MOLAR_MASSES_R(1, i);
  }
  for (int64 i = 1; i <= 6; ++i) {
    NAMES_SPECIES_R(7, i) = kAnionsLi[i - 1];
    MOLAR_MASSES_R(7, i) = MOLAR_MASSES_R(2, i);
  }
  for (int64 i = 1; i <= 2; ++i) {
    NAMES_SPECIES_R(8, i) = kNeutralsLi[i - 1];
    MOLAR_MASSES_R(8, i) = MOLAR_MASSES_R(3, i);
  }
}

namespace {
// Defined after the two tables in this file, so they are constructed before this first fill runs.
const bool loaded = (reset_state(), true);
}  // namespace

}  // namespace REFERENCE1
