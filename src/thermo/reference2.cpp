/*
 * Builds the reaction, primary-species, component, solid-to-gas, deliquescence-humidity and
 * water-grid tables of REFERENCE2 from constexpr lists, at load time and again on each reset_state
 * call. Each reaction fills six rows of NREACTION_R: four reactants, the product in row 5 and its
 * class code in row 6. Every reactant and product row holds a type, an index and a stoichiometric
 * number. IFLAG_REACTIONS_R maps each product key back to its reaction number, which is how
 * MAX_PRODUCT and ADD_MOLES find the terms of a species. The zsr molalities are filled last by
 * fill_zsr_molalities.
 */
#include "thermo/reference2.h"

namespace REFERENCE2 {

// Indexed (row, column, reaction): rows 1 to 4 are reactants, 5 the product and 6 the class; the
// columns are type, index and stoichiometric number. A reaction number with no list entry keeps
// nUnused throughout.
fort::FArray<int64, 3> NREACTION_R("NREACTION_R", 6, 3, nReactionsMax);
// The reaction number that forms each species key, or 0 when none does.
fort::FArray<int64, 2> IFLAG_REACTIONS_R("IFLAG_REACTIONS_R", 9, 60);
// 1 for a primary species, 0 otherwise.
fort::FArray<int64, 2> IFLAG_PRIMARY_SPECIES_R("IFLAG_PRIMARY_SPECIES_R", 9, 60);
fort::FArray<fort::FChar<22>, 1> NAMES_COMPONENTS_R("NAMES_COMPONENTS_R", nComponentsMax);
// Indexed (slot, column, component): slots 1 and 2 are the aqueous species and slot 3 the pure
// form; the columns are the same as in NREACTION_R.
fort::FArray<int64, 3> NCOMPONENT_R("NCOMPONENT_R", 3, 3, nComponentsMax);
// Indexed (member, column, entry): the members are the solid, gas 1 and gas 2; column 1 holds the
// index and column 2 the stoichiometric number. Unused entries hold -99.
fort::FArray<int64, 3> NSOLID_TO_GAS("NSOLID_TO_GAS", 3, 2, nSolidToGasMax);
// Indexed (solid index, column), with the seven columns in the field order of RhdRow.
fort::FArray<real, 2> COEFFS_RHD_R("COEFFS_RHD_R", 30, 7);
fort::FArray<real, 1> RH_ZSR_R("RH_ZSR_R", nRhZsr);
// Filled by fill_zsr_molalities, not from a list in this file.
fort::FArray<real, 3> MOLALITIES_ZSR_R("MOLALITIES_ZSR_R", nBuiltInComponents, 4, nRhZsr);

namespace {

// A species key: the type and the index within that type.
struct Key {
  int64 t, s;
};
// A stoichiometric number and a species; the default is an unused slot.
struct Term {
  int64 n = 0;
  Key k = {nUnused, nUnused};
};
struct Reaction {
  // Used directly as the third index of NREACTION_R, so list position does not matter, but numbers
  // must be distinct and within nReactionsMax.
  int64 r;
  // Stored in row 6, column 1.
  int64 cls;
  // Entries with fewer than four reactants leave the rest default-initialised, so those rows come
  // out unused with number 0. A number of -1 marks a species released rather than consumed:
  // MAX_PRODUCT ignores it and ADD_MOLES subtracts it.
  Term reactants[4];
  Term product;
};

// Keys of the aqueous ions and neutrals, named after the species of those slots in REFERENCE1.
constexpr Key H{1, 1}, NH4{1, 2}, Na{1, 3};
constexpr Key HSO4{2, 1}, SO4{2, 2}, NO3{2, 3}, Cl{2, 4}, Br{2, 5}, OH{2, 6};
constexpr Key H2O{3, 1}, NH3{3, 2};
constexpr Key S(int64 s) { return Key{4, s}; }  // a pure solid
constexpr Key G(int64 s) { return Key{5, s}; }  // a gas

// Reactants in the order stored; the product last.
constexpr Reaction kReactions[nBuiltInReactions] = {
    {1, kGasLiquid, {{1, H2O}}, {1, G(1)}},                                   // H2O(g)
    {2, kGasLiquid, {{1, H}, {1, NO3}}, {1, G(2)}},                           // HNO3(g)
    {3, kGasLiquid, {{1, H}, {1, Cl}}, {1, G(3)}},                            // HCl(g)
    {4, kNH3Gas, {{-1, H}, {1, NH4}}, {1, G(4)}},                             // NH3(g)
    {5, kHSO4, {{1, H}, {1, SO4}}, {1, HSO4}},                                // HSO4(aq)
    {6, kSolid, {{1, H2O}}, {1, S(1)}},                                       // H2O(s)
    {7, kSolid, {{2, H}, {1, SO4}, {1, H2O}}, {1, S(3)}},                     // H2SO4.H2O
    {8, kSolid, {{2, H}, {1, SO4}, {2, H2O}}, {1, S(4)}},                     // H2SO4.2H2O
    {9, kSolid, {{2, H}, {1, SO4}, {3, H2O}}, {1, S(5)}},                     // H2SO4.3H2O
    {10, kSolid, {{2, H}, {1, SO4}, {4, H2O}}, {1, S(6)}},                    // H2SO4.4H2O
    {11, kSolid, {{4, H}, {2, SO4}, {13, H2O}}, {2, S(7)}},                   // 2 H2SO4.6.5H2O
    {12, kSolid, {{1, H}, {1, NO3}, {1, H2O}}, {1, S(8)}},                    // HNO3.H2O
    {13, kSolid, {{1, H}, {1, NO3}, {3, H2O}}, {1, S(9)}},                    // HNO3.3H2O
    {14, kSolid, {{2, NH4}, {1, SO4}}, {1, S(10)}},                           // (NH4)2SO4
    {15, kSolid, {{3, NH4}, {1, H}, {2, SO4}}, {1, S(11)}},                   // (NH4)3H(SO4)2
    {16, kSolid, {{1, NH4}, {1, H}, {1, SO4}}, {1, S(12)}},                   // NH4HSO4
    {17, kSolid, {{1, NH4}, {1, NO3}}, {1, S(13)}},                           // NH4NO3
    {18, kSolid, {{4, NH4}, {2, NO3}, {1, SO4}}, {1, S(14)}},                 // 2NH4NO3.(NH4)2SO4
    {19, kSolid, {{5, NH4}, {3, NO3}, {1, SO4}}, {1, S(15)}},                 // 3NH4NO3.(NH4)2SO4
    {20, kSolid, {{2, NH4}, {1, H}, {1, NO3}, {1, SO4}}, {1, S(16)}},         // NH4NO3.NH4HSO4
    {21, kSolid, {{1, NH4}, {1, Cl}}, {1, S(17)}},                            // NH4Cl
    {22, kSolid, {{2, Na}, {1, SO4}}, {1, S(18)}},                            // Na2SO4
    {23, kSolid, {{2, Na}, {1, SO4}, {10, H2O}}, {1, S(19)}},                 // Na2SO4.10H2O
    {24, kSolid, {{3, Na}, {1, H}, {2, SO4}}, {1, S(20)}},                    // Na3H(SO4)2
    {25, kSolid, {{1, Na}, {1, H}, {1, SO4}, {1, H2O}}, {1, S(21)}},          // NaHSO4.H2O
    {26, kSolid, {{1, Na}, {1, H}, {1, SO4}}, {1, S(22)}},                    // NaHSO4
    {27, kSolid, {{1, Na}, {3, H}, {2, SO4}, {1, H2O}}, {1, S(23)}},          // NaH3(SO4)2.H2O
    {28, kSolid, {{2, Na}, {2, NH4}, {2, SO4}, {4, H2O}}, {1, S(24)}},        // Na2SO4.(NH4)2SO4.4H2O
    {29, kSolid, {{1, Na}, {1, NO3}}, {1, S(25)}},                            // NaNO3
    {30, kSolid, {{3, Na}, {1, NO3}, {1, SO4}, {1, H2O}}, {1, S(26)}},        // NaNO3.Na2SO4.H2O
    {31, kSolid, {{1, Na}, {1, Cl}}, {1, S(27)}},                             // NaCl
    {32, kGasLiquid, {{2, H}, {1, SO4}}, {1, G(5)}},                          // H2SO4(g)
    {33, kSolid, {{1, H}, {1, Cl}, {3, H2O}}, {1, S(28)}},                    // HCl.3H2O
    {34, kGasLiquid, {{1, H}, {1, Br}}, {1, G(6)}},                           // HBr(g)
    {35, kSolid, {{1, H}, {1, NO3}, {2, H2O}}, {1, S(29)}},                   // HNO3.2H2O
    {36, kNH3Liquid, {{-1, H}, {1, NH4}}, {1, NH3}},                          // NH3(aq)
    {37, kWaterDissoc, {{-1, H}, {1, H2O}}, {1, OH}},                         // OH(aq)
    {38, kSolid, {{1, Na}, {1, Cl}, {2, H2O}}, {1, S(30)}},                   // NaCl.2H2O
    {39, kTransfer, {{1, H}}, {1, {6, 1}}},                                   // H(li)
    {40, kTransfer, {{1, NH4}}, {1, {6, 2}}},                                 // NH4(li)
    {41, kTransfer, {{1, Na}}, {1, {6, 3}}},                                  // Na(li)
    {42, kHSO4, {{1, H}, {1, SO4}}, {1, {7, 1}}},                             // HSO4(li)
    {43, kTransfer, {{1, SO4}}, {1, {7, 2}}},                                 // SO4(li)
    {44, kTransfer, {{1, NO3}}, {1, {7, 3}}},                                 // NO3(li)
    {45, kTransfer, {{1, Cl}}, {1, {7, 4}}},                                  // Cl(li)
    {46, kTransfer, {{1, Br}}, {1, {7, 5}}},                                  // Br(li)
    {47, kWaterDissoc, {{-1, H}, {1, H2O}}, {1, {7, 6}}},                     // OH(li)
    {48, kTransfer, {{1, H2O}}, {1, {8, 1}}},                                 // H2O(li)
    {49, kNH3Liquid, {{-1, H}, {1, NH4}}, {1, {8, 2}}},                       // NH3(li)
};

// The eight keys flagged in IFLAG_PRIMARY_SPECIES_R; HSO4, OH, NH3 and every solid, gas and
// second-phase species stay at 0.
constexpr Key kPrimaries[] = {H, NH4, Na, SO4, NO3, Cl, Br, H2O};

struct Component {
  const char* name;
  // An empty {} slot, as in H2O and NH3, is unused with number 0.
  Term slots[3];  // the aqueous species that make it up (1, 2), its pure form (3)
};
// Unlike the reactions, list position sets the number: entry c becomes component c of
// NAMES_COMPONENTS_R and NCOMPONENT_R.
constexpr Component kComponents[nBuiltInComponents] = {
    {"H2O", {{1, H2O}, {}, {1, G(1)}}},
    {"H2SO4", {{2, H}, {1, SO4}, {1, G(5)}}},
    {"HNO3", {{1, H}, {1, NO3}, {1, G(2)}}},
    {"HCl", {{1, H}, {1, Cl}, {1, G(3)}}},
    {"NH3", {{1, NH3}, {}, {1, G(4)}}},
    {"(NH4)2SO4", {{2, NH4}, {1, SO4}, {1, S(10)}}},
    {"NH4NO3", {{1, NH4}, {1, NO3}, {1, S(13)}}},
    {"NH4Cl", {{1, NH4}, {1, Cl}, {1, S(17)}}},
    {"Na2SO4", {{2, Na}, {1, SO4}, {1, S(18)}}},
    {"NaNO3", {{1, Na}, {1, NO3}, {1, S(25)}}},
    {"NaCl", {{1, Na}, {1, Cl}, {1, S(27)}}},
    {"HBr", {{1, H}, {1, Br}, {1, G(6)}}},
};

// Solid -> gas 1 + gas 2, as (index, stoichiometric number) of the solid
// (type 4) and of the two gases (type 5); gas 1 has the lower index.
struct SolidToGas {
  // reset_state splits each entry into indices (column 1) and numbers (column 2). Entry 9 (2
  // H2SO4.6.5H2O) becomes (1,1)=7, (2,1)=1, (3,1)=5 and (1,2)=2, (2,2)=13, (3,2)=2.
  int64 solid, nuSolid, gas1, nu1, gas2, nu2;
};
constexpr SolidToGas kSolidToGas[nBuiltInSolidToGas] = {
    {9, 1, 1, 3, 2, 1},    // HNO3.3H2O -> 3 H2O(g) + HNO3(g)
    {8, 1, 1, 1, 2, 1},    // HNO3.H2O -> H2O(g) + HNO3(g)
    {13, 1, 2, 1, 4, 1},   // NH4NO3 -> HNO3(g) + NH3(g)
    {17, 1, 3, 1, 4, 1},   // NH4Cl -> HCl(g) + NH3(g)
    {3, 1, 1, 1, 5, 1},    // H2SO4.H2O -> H2O(g) + H2SO4(g)
    {4, 1, 1, 2, 5, 1},    // H2SO4.2H2O -> 2 H2O(g) + H2SO4(g)
    {5, 1, 1, 3, 5, 1},    // H2SO4.3H2O -> 3 H2O(g) + H2SO4(g)
    {6, 1, 1, 4, 5, 1},    // H2SO4.4H2O -> 4 H2O(g) + H2SO4(g)
    {7, 2, 1, 13, 5, 2},   // 2 H2SO4.6.5H2O -> 13 H2O(g) + 2 H2SO4(g)
    {10, 1, 4, 2, 5, 1},   // (NH4)2SO4 -> 2 NH3(g) + H2SO4(g)
    {11, 1, 4, 3, 5, 2},   // (NH4)3H(SO4)2 -> 3 NH3(g) + 2 H2SO4(g)
    {12, 1, 4, 1, 5, 1},   // NH4HSO4 -> NH3(g) + H2SO4(g)
    {28, 1, 1, 3, 3, 1},   // HCl.3H2O -> 3 H2O(g) + HCl(g)
    {29, 1, 1, 2, 2, 1},   // HNO3.2H2O -> 2 H2O(g) + HNO3(g)
};

// Deliquescence humidity fits, one row per built-in solid: lowest and highest
// temperature of the fit (K), the humidity outside it (-1: none), a, b, c, d.
struct RhdRow {
  // The solid index, used as the row of COEFFS_RHD_R; each solid from 1 to 30 appears exactly once
  // below.
  int64 s;
  real tLow, tHigh, special, a, b, c, d;
};
constexpr RhdRow kRhd[30] = {
    {1, 180.0Q, 273.15Q, -1.0Q, 54.815092Q, 0.0397634Q, -11.032206Q, -760.979837Q},  // H2O(s)
    {2, -99.0Q, -99.0Q, -1.0Q, -99.0Q, 0.0Q, 0.0Q, 0.0Q},  // H2SO4
    {3, 180.0Q, 285.0Q, -1.0Q, 2.836081Q, 0.00055889Q, -0.481413Q, -77.765197Q},  // H2SO4.H2O
    {4, 180.0Q, 240.0Q, -1.0Q, -137.609755Q, -0.071853Q, 26.448791Q, 2375.137603Q},  // H2SO4.2H2O
    {5, 180.0Q, 240.0Q, -1.0Q, -206.551723Q, -0.113469Q, 40.006785Q, 3497.386304Q},  // H2SO4.3H2O
    {6, 180.0Q, 250.0Q, -1.0Q, -249.032573Q, -0.129361Q, 47.704757Q, 4529.030676Q},  // H2SO4.4H2O
    {7, 180.0Q, 225.0Q, -1.0Q, -2097.5094Q, -1.057446Q, 400.094475Q, 37966.49392Q},  // H2SO4.6.5H2O
    {8, 180.0Q, 240.0Q, -1.0Q, -189.210925Q, -0.095067Q, 36.031224Q, 3495.830584Q},  // HNO3.H2O
    {9, 180.0Q, 260.0Q, -1.0Q, -347.886759Q, -0.174735Q, 66.322634Q, 6456.044105Q},  // HNO3.3H2O
    {10, 180.0Q, 330.0Q, -1.0Q, 6.350966Q, 0.00149899Q, -0.991064Q, -104.746379Q},  // (NH4)2SO4
    {11, 180.0Q, 330.0Q, -1.0Q, -19.845848Q, -0.00831157Q, 3.726217Q, 531.044318Q},  // (NH4)3H(SO4)2
    {12, 230.0Q, 330.0Q, 0.44Q, 36.658182Q, 0.00569328Q, -6.017565Q, -1104.179801Q},  // NH4HSO4
    {13, 180.0Q, 330.0Q, -1.0Q, 29.020399Q, 0.0Q, -4.504957Q, -816.110863Q},  // NH4NO3
    {14, 180.0Q, 330.0Q, -1.0Q, -17.089802Q, -0.012355Q, 3.584153Q, 304.353874Q},  // 2NH4NO3.(NH4)2SO4
    {15, 180.0Q, 330.0Q, -1.0Q, -5.202618Q, -0.009301Q, 1.514808Q, 0.0Q},  // 3NH4NO3.(NH4)2SO4
    {16, 250.0Q, 330.0Q, 0.41Q, -70.174232Q, -0.038826Q, 13.818962Q, 1010.530898Q},  // NH4NO3.NH4HSO4
    {17, 298.15Q, 298.15Q, 1.0Q, 0.77205Q, 0.0Q, 0.0Q, 0.0Q},  // NH4Cl
    {18, 298.15Q, 298.15Q, 1.0Q, 0.87107Q, 0.0Q, 0.0Q, 0.0Q},  // Na2SO4
    {19, 298.15Q, 298.15Q, 1.0Q, 0.93555Q, 0.0Q, 0.0Q, 0.0Q},  // Na2SO4.10H2O
    {20, 298.15Q, 298.15Q, 1.0Q, 0.73442Q, 0.0Q, 0.0Q, 0.0Q},  // Na3H(SO4)2
    {21, 298.15Q, 298.15Q, 1.0Q, 0.55089Q, 0.0Q, 0.0Q, 0.0Q},  // NaHSO4.H2O
    {22, 298.15Q, 298.15Q, 1.0Q, 0.38911Q, 0.0Q, 0.0Q, 0.0Q},  // NaHSO4
    {23, 298.15Q, 298.15Q, 1.0Q, 0.10902Q, 0.0Q, 0.0Q, 0.0Q},  // NaH3(SO4)2.H2O
    {24, 298.15Q, 298.15Q, 1.0Q, 0.82862Q, 0.0Q, 0.0Q, 0.0Q},  // Na2SO4.(NH4)2SO4.4H2O
    {25, 298.15Q, 298.15Q, 1.0Q, 0.73942Q, 0.0Q, 0.0Q, 0.0Q},  // NaNO3
    {26, 298.15Q, 298.15Q, 1.0Q, 0.81468Q, 0.0Q, 0.0Q, 0.0Q},  // NaNO3.Na2SO4.H2O
    {27, 298.15Q, 298.15Q, 1.0Q, 0.75297Q, 0.0Q, 0.0Q, 0.0Q},  // NaCl
    {28, -99.0Q, -99.0Q, 1.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // HCl.3H2O
    {29, 180.0Q, 235.2Q, -1.0Q, -721.711315Q, -0.359401Q, 137.29922Q, 13334.47906Q},  // HNO3.2H2O
    {30, -99.0Q, -99.0Q, 1.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // NaCl.2H2O
};

// Water activities of the grid of the water estimate.
constexpr real kRhZsr[nRhZsr] = {
    0.01Q, 0.02Q, 0.04Q, 0.06Q, 0.08Q, 0.10Q, 0.12Q, 0.14Q,
    0.16Q, 0.18Q, 0.20Q, 0.22Q, 0.24Q, 0.26Q, 0.28Q, 0.30Q,
    0.32Q, 0.34Q, 0.36Q, 0.38Q, 0.40Q, 0.42Q, 0.44Q, 0.46Q,
    0.48Q, 0.50Q, 0.52Q, 0.54Q, 0.56Q, 0.58Q, 0.60Q, 0.62Q,
    0.64Q, 0.66Q, 0.68Q, 0.70Q, 0.72Q, 0.74Q, 0.76Q, 0.78Q,
    0.80Q, 0.82Q, 0.84Q, 0.86Q, 0.88Q, 0.90Q, 0.92Q, 0.94Q,
    0.96Q, 0.98Q, 0.985Q, 0.99Q, 0.992Q, 0.994Q, 0.996Q, 0.998Q,
    1.0Q,
};

// Writes one term into row i of reaction r as type, index and number.
void put(int64 i, int64 r, const Term& term) {
  NREACTION_R(i, 1, r) = term.k.t;
  NREACTION_R(i, 2, r) = term.k.s;
  NREACTION_R(i, 3, r) = term.n;
}

}  // namespace

void reset_state() {
  // Cleared first, so reaction numbers that no entry uses stay fully unused, including their class
  // row.
  NREACTION_R.fill(nUnused);
  IFLAG_REACTIONS_R.fill(0);
  for (const Reaction& rx : kReactions) {
    for (int64 i = 1; i <= 4; ++i) put(i, rx.r, rx.reactants[i - 1]);
    put(5, rx.r, rx.product);
    NREACTION_R(6, 1, rx.r) = rx.cls;
    // Columns 2 and 3 of the class row are zeroed only for listed reactions; unlisted ones keep
    // nUnused there.
    NREACTION_R(6, 2, rx.r) = 0;
    NREACTION_R(6, 3, rx.r) = 0;
    // A later reaction with the same product key would overwrite this mapping; every product key
    // in the list is distinct.
    IFLAG_REACTIONS_R(rx.product.k.t, rx.product.k.s) = rx.r;
  }

  IFLAG_PRIMARY_SPECIES_R.fill(0);
  for (const Key& k : kPrimaries) IFLAG_PRIMARY_SPECIES_R(k.t, k.s) = 1;

  // Components beyond the built-in count keep blank names and unused slots.
  NAMES_COMPONENTS_R.fill(fort::FChar<22>());
  NCOMPONENT_R.fill(nUnused);
  for (int64 c = 1; c <= nBuiltInComponents; ++c) {
    const Component& comp = kComponents[c - 1];
    NAMES_COMPONENTS_R(c) = comp.name;
    for (int64 i = 1; i <= 3; ++i) {
      NCOMPONENT_R(i, 1, c) = comp.slots[i - 1].k.t;
      NCOMPONENT_R(i, 2, c) = comp.slots[i - 1].k.s;
      NCOMPONENT_R(i, 3, c) = comp.slots[i - 1].n;
    }
  }

  // Entries beyond the built-in count keep -99 in every member and column.
  NSOLID_TO_GAS.fill(-99);
  for (int64 k = 1; k <= nBuiltInSolidToGas; ++k) {
    const SolidToGas& sg = kSolidToGas[k - 1];
    NSOLID_TO_GAS(1, 1, k) = sg.solid;
    NSOLID_TO_GAS(2, 1, k) = sg.gas1;
    NSOLID_TO_GAS(3, 1, k) = sg.gas2;
    NSOLID_TO_GAS(1, 2, k) = sg.nuSolid;
    NSOLID_TO_GAS(2, 2, k) = sg.nu1;
    NSOLID_TO_GAS(3, 2, k) = sg.nu2;
  }

  // COEFFS_RHD_R is not cleared beforehand. Every row is written only because kRhd covers solids 1
  // to 30 once each, so a row left out of kRhd would not be reset.
  for (const RhdRow& row : kRhd) {
    const real cols[7] = {row.tLow, row.tHigh, row.special, row.a, row.b, row.c, row.d};
    for (int64 j = 1; j <= 7; ++j) COEFFS_RHD_R(row.s, j) = cols[j - 1];
  }

  // The grid holds 57 ascending water activities from 0.01 to 1, spaced more finely above 0.98.
  for (int64 k = 1; k <= nRhZsr; ++k) RH_ZSR_R(k) = kRhZsr[k - 1];

  // Runs last, once every other table of this file has been set.
  fill_zsr_molalities();
}

namespace {
// Defined after the arrays in this file, so they are constructed before this first fill runs.
const bool loaded = (reset_state(), true);
}  // namespace

}  // namespace REFERENCE2
