// The built-in species, reaction, component and hydrate tables. Besides the
// marker rules, every reaction, component, decomposition and hydrate pair
// must balance mass and charge with the tabulated molar masses and charges:
// a mistyped index, stoichiometric number or molar mass shows there.
#include <gtest/gtest.h>

#include "thermo/hydratesdefinitions_data.h"
#include "thermo/infdilactcoeffs_data.h"
#include "thermo_fixture.h"

namespace {

using namespace thermo_test;
using REFERENCE1::MOLAR_MASSES_R;
using REFERENCE1::NAMES_SPECIES_R;
using REFERENCE2::NREACTION_R;

// Signed charge of a species of a liquid phase (0 for neutrals, solids, gases).
real charge(int64 t, int64 s) {
  if (t == 1 || t == 6) return CHARGES::CATCHRG(s);
  if (t == 2 || t == 7) return -CHARGES::ANCHRG(s);
  return 0;
}

class Tables : public ::testing::Test {
 protected:
  // Each test starts from freshly reset tables with the base data of model "trop" loaded, so no
  // test sees values another test changed.
  void SetUp() override { start_model("trop"); }
};

TEST_F(Tables, EveryBuiltInReactionBalancesMassAndCharge) {
  // Column r of NREACTION_R holds six (type, species, count) slots: slots 1 to 4 are reactants,
  // slot 5 is the product, and slot 6 carries the class code that UnusedRowsAndClassCodes checks.
  for (int64 r = 1; r <= REFERENCE2::nBuiltInReactions; ++r) {
    SCOPED_TRACE(testing::Message() << "reaction " << r);
    real mass = 0, z = 0;
    for (int64 i = 1; i <= 4; ++i) {
      const int64 t = NREACTION_R(i, 1, r), s = NREACTION_R(i, 2, r), n = NREACTION_R(i, 3, r);
      // A type of 99 marks an empty slot. Its species must also be 99 and its count 0, and no
      // later reactant slot may be filled.
      if (t == 99) {
        EXPECT_EQ(s, 99);
        EXPECT_EQ(n, 0);
        // Reactant slots are filled from slot 1 without gaps.
        for (int64 j = i; j <= 4; ++j) EXPECT_EQ(NREACTION_R(j, 1, r), 99);
        break;
      }
      EXPECT_TRUE(t <= 3) << "reactants are aqueous species";
      EXPECT_EQ(REFERENCE2::IFLAG_PRIMARY_SPECIES_R(t, s), 1) << "reactants are primary species";
      mass += static_cast<real>(n) * MOLAR_MASSES_R(t, s);
      z += static_cast<real>(n) * charge(t, s);
    }
    const int64 tp = NREACTION_R(5, 1, r), sp = NREACTION_R(5, 2, r), np = NREACTION_R(5, 3, r);
    // The reactants' count-weighted molar masses must add up to the product's count times its
    // molar mass, within 0.01. For example, reactant counts 2 and 1 with masses 1.008 and 16.00
    // give 18.016, which must lie within 0.01 of np times the product's mass.
    EXPECT_TRUE(AbsNear(mass, static_cast<real>(np) * MOLAR_MASSES_R(tp, sp), 0.01Q));
    // Charge is compared exactly with Same, with no tolerance. This only balances if anion charges
    // enter with the sign that charge() gives them.
    EXPECT_TRUE(Same(z, static_cast<real>(np) * charge(tp, sp)));
    // IFLAG_REACTIONS_R maps each product back to the number of the reaction that forms it.
    EXPECT_EQ(REFERENCE2::IFLAG_REACTIONS_R(tp, sp), r);
    EXPECT_EQ(NREACTION_R(6, 2, r), 0);
    EXPECT_EQ(NREACTION_R(6, 3, r), 0);
  }
}

TEST_F(Tables, EverySpeciesButThePrimariesAndSolidH2SO4IsFormedOnce) {
  int64 primaries = 0;
  for (int64 t = 1; t <= 9; ++t) {
    for (int64 s = 1; s <= 60; ++s) {
      const bool used = !(NAMES_SPECIES_R(t, s) == "");
      const bool primary = REFERENCE2::IFLAG_PRIMARY_SPECIES_R(t, s) == 1;
      primaries += primary;
      int64 formedBy = 0;
      // The search runs over all rows up to nReactionsMax, not just the built-in ones, so a filled
      // row past the built-in count would also be caught as a second formation.
      for (int64 r = 1; r <= REFERENCE2::nReactionsMax; ++r)
        formedBy += (NREACTION_R(5, 1, r) == t && NREACTION_R(5, 2, r) == s);
      // The pair (4,2), which the test name calls solid H2SO4, is the one used, non-primary
      // species that no reaction may form.
      const bool expected = used && !primary && !(t == 4 && s == 2);
      EXPECT_EQ(formedBy, expected ? 1 : 0) << "(" << t << "," << s << ")";
      if (!expected) {
        EXPECT_EQ(REFERENCE2::IFLAG_REACTIONS_R(t, s), 0);
      }
      // A species counts as used exactly when its molar mass is positive, so an empty name with a
      // mass, or a name without one, fails here.
      EXPECT_EQ(used, MOLAR_MASSES_R(t, s) > 0) << "(" << t << "," << s << ")";
    }
  }
  // This is the total of primary flags over all nine types, not per type.
  EXPECT_EQ(primaries, 8);
  // The second liquid phase mirrors the aqueous one.
  for (int64 s = 1; s <= 6; ++s) EXPECT_TRUE(Same(MOLAR_MASSES_R(7, s), MOLAR_MASSES_R(2, s)));
  EXPECT_TRUE(NAMES_SPECIES_R(7, 6) == "OH(li)");
  EXPECT_TRUE(NAMES_SPECIES_R(8, 1) == "H2O(li)");
}

// ASSERT_EQ ends the test at the first non-99 value, so one bad row does not flood the output with
// failures.
TEST_F(Tables, UnusedRowsAndClassCodes) {
  // Reaction 50 onwards: 99 in every value.
  for (int64 r = 50; r <= 119; ++r)
    for (int64 i = 1; i <= 6; ++i)
      for (int64 j = 1; j <= 3; ++j) ASSERT_EQ(NREACTION_R(i, j, r), 99);
  // NH3 gas and dissolved NH3 share their reactants.
  for (int64 i = 1; i <= 4; ++i)
    for (int64 j = 1; j <= 3; ++j) EXPECT_EQ(NREACTION_R(i, j, 4), NREACTION_R(i, j, 36));
  // Each case gives the class code expected in the type field of slot 6 for the listed reactions.
  struct ClassCase {
    int64 code;
    std::vector<int64> reactions;
  };
  const ClassCase classes[] = {
      {0, {39, 40, 41, 43, 44, 45, 46, 48}}, {1, {1, 2, 3, 32, 34}}, {4, {5, 42}}, {5, {37, 47}}, {6, {36, 49}}, {9, {4}}};
  // The listed reactions, plus every reaction whose product has type 4 (which must carry code 2),
  // must add up to 49, the number of rows in use before the 99 rows that start at 50.
  int64 counted = 0;
  for (const ClassCase& c : classes) {
    for (int64 r : c.reactions) EXPECT_EQ(NREACTION_R(6, 1, r), c.code) << r;
    counted += static_cast<int64>(c.reactions.size());
  }
  for (int64 r = 1; r <= 49; ++r) {
    if (NREACTION_R(5, 1, r) == 4) {
      EXPECT_EQ(NREACTION_R(6, 1, r), 2) << r;
      ++counted;
    }
  }
  EXPECT_EQ(counted, 49);
  EXPECT_EQ(NREACTION_R(5, 3, 11), 2);
}

TEST_F(Tables, ComponentsSolidToGasAndHydratesBalance) {
  using REFERENCE2::NCOMPONENT_R;
  // For components 1 to 12, slots 1 and 2 are the parts, where a type of 99 skips that slot, and
  // slot 3 is the whole. The parts' weighted masses must match the whole's mass within 0.01.
  for (int64 c = 1; c <= 12; ++c) {
    real mass = 0;
    for (int64 i = 1; i <= 2; ++i)
      if (NCOMPONENT_R(i, 1, c) != 99) mass += static_cast<real>(NCOMPONENT_R(i, 3, c)) * MOLAR_MASSES_R(NCOMPONENT_R(i, 1, c), NCOMPONENT_R(i, 2, c));
    EXPECT_TRUE(AbsNear(mass, MOLAR_MASSES_R(NCOMPONENT_R(3, 1, c), NCOMPONENT_R(3, 2, c)), 0.01Q)) << c;
  }
  EXPECT_EQ(NCOMPONENT_R(2, 1, 1), 99);
  EXPECT_EQ(NCOMPONENT_R(2, 3, 1), 0);
  for (int64 c = 13; c <= 32; ++c) EXPECT_EQ(NCOMPONENT_R(1, 1, c), 99);
  EXPECT_TRUE(REFERENCE2::NAMES_COMPONENTS_R(12) == "HBr");

  using REFERENCE2::NSOLID_TO_GAS;
  for (int64 k = 1; k <= 14; ++k) {
    const real solid = static_cast<real>(NSOLID_TO_GAS(1, 2, k)) * MOLAR_MASSES_R(4, NSOLID_TO_GAS(1, 1, k));
    const real gases = static_cast<real>(NSOLID_TO_GAS(2, 2, k)) * MOLAR_MASSES_R(5, NSOLID_TO_GAS(2, 1, k)) +
                       static_cast<real>(NSOLID_TO_GAS(3, 2, k)) * MOLAR_MASSES_R(5, NSOLID_TO_GAS(3, 1, k));
    EXPECT_TRUE(AbsNear(solid, gases, 0.01Q)) << k;
    EXPECT_LT(NSOLID_TO_GAS(2, 1, k), NSOLID_TO_GAS(3, 1, k));
  }
  EXPECT_EQ(NSOLID_TO_GAS(1, 2, 9), 2);
  // Unused decomposition rows are marked -99 in the solid's species field, not 99.
  for (int64 k = 15; k <= 54; ++k) EXPECT_EQ(NSOLID_TO_GAS(1, 1, k), -99);

  using namespace HYDRATESDEFINITIONS_DATA;
  // Each hydrate pair's first solid must weigh the same as its second solid plus NH2O(i) units of
  // species (3,1).
  for (int64 i = 1; i <= nPairs; ++i) {
    EXPECT_TRUE(AbsNear(MOLAR_MASSES_R(4, HYDRATESSERIES(1, i)),
                        MOLAR_MASSES_R(4, HYDRATESSERIES(2, i)) + NH2O(i) * MOLAR_MASSES_R(3, 1), 0.01Q))
        << i;
  }
}

TEST_F(Tables, ChargesCountsAndStartValues) {
  EXPECT_EQ(SPECIES::nSolids, 30);
  EXPECT_EQ(SPECIES::NAN(6), 6);
  EXPECT_EQ(SPECIES::NAN(7), 0);
  for (int64 c = 1; c <= 3; ++c) {
    for (int64 a = 1; a <= 6; ++a) {
      // The salt is neutral, and the ion fractions add to exactly 1.
      EXPECT_TRUE(Same(CHARGES::NCA(c, a) * CHARGES::CATCHRG(c), CHARGES::NAC(a, c) * CHARGES::ANCHRG(a)));
      EXPECT_TRUE(Same(CHARGES::VCA(c, a) + CHARGES::VAC(a, c), 1.0Q));
    }
  }
  // 2.0Q/3.0Q is rounded in binary128, so Same requires the table to hold that same rounded
  // quotient.
  EXPECT_TRUE(Same(CHARGES::VCA(1, 2), 2.0Q / 3.0Q));
  EXPECT_TRUE(Same(INFDILACTCOEFFS_DATA::ACTCOEFFS_INFDIL(2, 60), 1.0Q));
}

TEST_F(Tables, WaterEstimateGrid) {
  using REFERENCE2::MOLALITIES_ZSR_R;
  using REFERENCE2::RH_ZSR_R;
  // The 57 relative-humidity grid points must rise strictly, and the last point is exactly 1.
  for (int64 k = 2; k <= 57; ++k) EXPECT_LT(RH_ZSR_R(k - 1), RH_ZSR_R(k));
  EXPECT_TRUE(Same(RH_ZSR_R(3), 0.04Q));
  EXPECT_TRUE(Same(RH_ZSR_R(50), 0.98Q));
  EXPECT_TRUE(Same(RH_ZSR_R(56), 0.998Q));
  EXPECT_TRUE(Same(RH_ZSR_R(57), 1.0Q));
  for (int64 t = 1; t <= 4; ++t) {
    // At the last grid point, columns 2 to 12 hold zero molality and column 1 holds -99, for all
    // four values of t.
    for (int64 c = 2; c <= 12; ++c) EXPECT_TRUE(Same(MOLALITIES_ZSR_R(c, t, 57), 0.0Q));
    EXPECT_TRUE(Same(MOLALITIES_ZSR_R(1, t, 57), -99.0Q));
    EXPECT_TRUE(Same(MOLALITIES_ZSR_R(5, t, 2), 2719.925Q));
  }
  EXPECT_TRUE(Same(MOLALITIES_ZSR_R(2, 1, 56), 0.05499Q));
  EXPECT_TRUE(Same(MOLALITIES_ZSR_R(2, 4, 3), 27.44Q));
  EXPECT_TRUE(Same(MOLALITIES_ZSR_R(12, 1, 1), 18.457Q));
}

}  // namespace
