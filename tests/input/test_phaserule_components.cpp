// The components of a problem for the phase rule, counted from its input.
#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/phaserule_routines.h"
#include "input/phaserule_routines_components.h"
#include "platform/farray.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace {

using PHASERULE_ROUTINES::CALCNUMCOMPONENTS;
using PHASERULE_ROUTINES::COMPONENT_SPECIES;

class Components : public ::testing::Test {
 protected:
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  // No reaction active unless a test switches it on.
  fort::FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};
  void SetUp() override {
    REFERENCE2::reset_state();
    SPECIES::reset_state();
    PHASERULE_ROUTINES::reset_state();
    MOLES.fill(0);
    OPT.fill(0);
    AR.fill(0);
  }
  void count() { CALCNUMCOMPONENTS(MOLES, OPT, AR); }
  void activate(int64 t, int64 s) { AR(REFERENCE2::IFLAG_REACTIONS_R(t, s)) = 1; }
};

TEST_F(Components, ElectrolyteComponentsFromTheSuppliedCationsAndAnions) {
  struct Case {
    int64 c, a, expected;
  };
  const Case cases[] = {{0, 3, 0}, {2, 0, 0}, {1, 1, 1}, {1, 4, 4}, {3, 1, 3}, {2, 2, 3}, {2, 3, 5}, {3, 3, 8}};
  for (const Case& k : cases) {
    MOLES.fill(0);
    for (int64 s = 1; s <= k.c; ++s) MOLES(1, s) = 1e-3Q;
    for (int64 s = 1; s <= k.a; ++s) MOLES(2, s) = 1e-3Q;
    count();
    EXPECT_EQ(PHASERULE_ROUTINES::nElectrolyteComponents, k.expected) << k.c << " x " << k.a;
    EXPECT_EQ(PHASERULE_ROUTINES::nComponents, k.expected);
    for (int64 s = 1; s <= 60; ++s) EXPECT_EQ(COMPONENT_SPECIES(1, s), s <= k.c);
  }
}

TEST_F(Components, AmmoniumSulphateInWaterOfBothLiquids) {
  MOLES(1, 2) = 2e-3Q;
  MOLES(2, 2) = 1e-3Q;
  MOLES(3, 1) = 1;
  MOLES(8, 1) = 0.5Q;
  count();
  EXPECT_EQ(PHASERULE_ROUTINES::nElectrolyteComponents, 1);
  EXPECT_EQ(PHASERULE_ROUTINES::nNeutralComponents, 2);
  EXPECT_EQ(PHASERULE_ROUTINES::nGasSolidComponents, 0);
  EXPECT_EQ(PHASERULE_ROUTINES::nComponents, 3);
  EXPECT_TRUE(COMPONENT_SPECIES(3, 1) && COMPONENT_SPECIES(8, 1));
}

TEST_F(Components, AFixedGasOrSolidCountsOnlyWhenTheProblemCannotFormIt) {
  struct Case {
    const char* what;
    int64 t, s, option;
    std::vector<std::pair<int64, int64>> present;
    bool component;
  };
  const Case cases[] = {
      {"HNO3(g), both ions given", 5, 2, 1, {{1, 1}, {2, 3}}, false},
      {"HNO3(g), no nitrate", 5, 2, 1, {{1, 1}}, true},
      {"HNO3(g) not fixed", 5, 2, 2, {{1, 1}}, false},
      {"HNO3(g) kept out", 5, 2, 4, {}, false},
      {"NH3(g) with NH3(aq), no NH4+", 5, 4, 1, {{1, 1}, {3, 2}}, false},
      {"NH3(g) without NH3(aq) or NH4+", 5, 4, 1, {{1, 1}}, true},
      {"(NH4)2SO4, both ions given", 4, 10, 1, {{1, 2}, {2, 2}}, false},
      {"(NH4)2SO4, no sulphate", 4, 10, 1, {{1, 2}}, true},
  };
  for (const Case& c : cases) {
    MOLES.fill(0);
    OPT.fill(0);
    for (auto [t, s] : c.present) MOLES(t, s) = 1e-3Q;
    OPT(c.t, c.s) = c.option;
    count();
    EXPECT_EQ(COMPONENT_SPECIES(c.t, c.s), c.component) << c.what;
    EXPECT_EQ(PHASERULE_ROUTINES::nGasSolidComponents, c.component ? 1 : 0) << c.what;
  }
}

// An ion that no reaction releases and the problem does not supply cannot be
// in the result; H+ that NH4+ gives up in forming NH3, or water in forming
// OH-, can. One fewer electrolyte than the primary ions the problem can hold
// is the least count: with (NH4)2SO4 alone, H2O, NH3 and H2SO4 are three
// components, so two solids and the gas at a fixed humidity leave no free
// variable instead of breaking the phase rule. (Where a result holds that
// acid in one phase alone, the phase-rule test counts without it.)
TEST_F(Components, HydrogenIonThatAReactionReleasesIsAnIon) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64, int64>> supplied, active;
    int64 electrolytes;
    bool hydrogen;
  };
  const Case cases[] = {
      {"NH4+ and SO4--, no reaction", {{1, 2}, {2, 2}}, {}, 1, false},
      {"NH4+ and SO4--, NH3 gas", {{1, 2}, {2, 2}}, {{5, 4}}, 2, true},
      {"NH4+ and SO4--, NH3 dissolved", {{1, 2}, {2, 2}}, {{3, 2}}, 2, true},
      {"NH4+ and SO4--, water dissociates", {{1, 2}, {2, 2}}, {{2, 6}}, 2, true},
      // NH3 beside NH4+ holds that H+ already (NH4+ less NH3): the neutral
      // NH3 is its component.
      {"NH4+, SO4-- and NH3, NH3 dissolved", {{1, 2}, {2, 2}, {3, 2}}, {{3, 2}, {2, 6}}, 1, false},
      {"NH4+, SO4-- and NO3-, NH3 gas", {{1, 2}, {2, 2}, {2, 3}}, {{5, 4}}, 3, true},
      {"Na+ and Cl-, water dissociates", {{1, 3}, {2, 4}}, {{2, 6}}, 2, true},
      // NH3 gas needs NH4+ to form from: no sulphate salt of it here.
      {"Na+ and SO4--, NH3 gas only", {{1, 3}, {2, 2}}, {{5, 4}}, 1, false},
      // H+ supplied: the product already counts it.
      {"H+, NH4+, SO4--, NO3-, NH3 gas", {{1, 1}, {1, 2}, {2, 2}, {2, 3}}, {{5, 4}}, 3, true},
      // The product outnumbers the ions less one: unchanged.
      {"NH4+, Na+ and three anions, NH3 gas", {{1, 2}, {1, 3}, {2, 2}, {2, 3}, {2, 4}}, {{5, 4}}, 5, true},
      // No anion: no electrolyte, and no H+ listed for one.
      {"NH3 alone, dissolving", {{3, 2}}, {{3, 2}, {2, 6}}, 0, false},
  };
  for (const Case& c : cases) {
    MOLES.fill(0);
    AR.fill(0);
    for (auto [t, s] : c.supplied) MOLES(t, s) = 1e-3Q;
    for (auto [t, s] : c.active) activate(t, s);
    count();
    EXPECT_EQ(PHASERULE_ROUTINES::nElectrolyteComponents, c.electrolytes) << c.what;
    EXPECT_EQ(COMPONENT_SPECIES(1, 1), c.hydrogen) << c.what;
  }
}

TEST_F(Components, WaterVapourWithAnAmountIsTheWaterComponent) {
  // A total of water that meets the gas is held as vapour at input; kept
  // from the gas it is H2O(aq). Either way water is one component.
  MOLES(1, 2) = 2e-7Q;
  MOLES(2, 2) = 1e-7Q;
  for (const bool vapour : {true, false}) {
    MOLES(5, 1) = vapour ? 0.1Q : 0;
    MOLES(3, 1) = vapour ? 0 : 0.1Q;
    count();
    EXPECT_EQ(COMPONENT_SPECIES(5, 1), vapour);
    EXPECT_EQ(COMPONENT_SPECIES(3, 1), !vapour);
    EXPECT_EQ(PHASERULE_ROUTINES::nComponents, 2) << vapour;
  }
  // A fixed humidity: the vapour is the fixed gas that no supplied water
  // forms, counted once.
  MOLES(5, 1) = 0;
  MOLES(3, 1) = 0;
  OPT(5, 1) = 1;
  count();
  EXPECT_TRUE(COMPONENT_SPECIES(5, 1));
  EXPECT_EQ(PHASERULE_ROUTINES::nGasSolidComponents, 1);
}

TEST_F(Components, EachCallStartsFromClearedData) {
  MOLES(1, 1) = 1e-3Q;
  MOLES(2, 3) = 1e-3Q;
  MOLES(3, 2) = 1e-3Q;
  OPT(5, 2) = 1;
  MOLES(2, 3) = 0;  // no nitrate: HNO3(g) a component
  count();
  EXPECT_EQ(PHASERULE_ROUTINES::nComponents, 2);  // the gas and the dissolved NH3
  MOLES.fill(0);
  OPT.fill(0);
  count();
  EXPECT_EQ(PHASERULE_ROUTINES::nComponents, 0);
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) EXPECT_FALSE(COMPONENT_SPECIES(t, s));
}

}  // namespace
