// Activity products and saturation ratios of a composition.
#include <gtest/gtest.h>

#include "thermo/equilibria_routines.h"
#include "thermo_fixture.h"

namespace {

using namespace thermo_test;
using namespace EQUILIBRIA_ROUTINES;

class ReactionProduct : public ::testing::Test {
 protected:
  fort::FArray<real, 2> moles{"MOLES", 9, 60};
  fort::FArray<real, 2> gamma{"ACTCOEFFS", 9, 60};
  fort::FArray<int64, 1> active{"ACTIVEREACTIONS", 119};
  const real T = 298.15Q;

  void SetUp() override {
    start_model("trop");
    gamma.fill(1.0Q);
    active.fill(1);
    // An aqueous NH4NO3 solution with a little acid.
    moles(1, 1) = 0.01Q;  // H+
    moles(1, 2) = 2.0Q;   // NH4+
    moles(2, 3) = 2.01Q;  // NO3-
    moles(3, 1) = 50.0Q;  // H2O
    gamma(1, 2) = 0.6Q;
    gamma(2, 3) = 0.7Q;
  }
  real product(int64 t, int64 s) { return REACTION_PRODUCT(T, active, moles, gamma, t, s); }
  // Moves every aqueous species to the second liquid phase.
  void move_to_second_phase() {
    for (int64 t = 1; t <= 3; ++t)
      for (int64 s = 1; s <= 60; ++s) {
        moles(t + 5, s) = moles(t, s);
        gamma(t + 5, s) = gamma(t, s);
        moles(t, s) = 0;
      }
  }
};

TEST_F(ReactionProduct, SaturationOfASolidAgreesWithItsGases) {
  // S(NH4NO3) = p(HNO3) p(NH3) / K(NH4NO3 -> HNO3 + NH3): three routines,
  // one equilibrium.
  const real S = SAT_RATIO(T, active, moles, gamma, 13, 1);
  const real pp = product(5, 2) * product(5, 4) / FKSOLID_TO_GAS(T, 13, 1, 2, 1, 4, 1);
  EXPECT_TRUE(RelNear(S, pp, 1e-25Q));
  EXPECT_GT(S, 0.0Q);
  // Water vapour over the solution: Raoult's law with the vapour pressure.
  const real xw = 50.0Q / 54.02Q;
  EXPECT_TRUE(RelNear(product(5, 1), xw * EQLCONSTANT(T, 1, "MF"), 1e-30Q));
}

TEST_F(ReactionProduct, ReactantsFromTheSecondPhaseWhenTheAqueousOneIsAbsent) {
  const real aqueous = product(5, 2);
  move_to_second_phase();
  EXPECT_TRUE(RelNear(product(5, 2), aqueous, 1e-32Q));
  // Without the transfer of NO3- into that phase there is no HNO3(g).
  active(44) = 0;
  EXPECT_TRUE(Same(product(5, 2), 0.0Q));
}

TEST_F(ReactionProduct, AbsentReactantsAndSpeciesWithoutReaction) {
  moles(2, 3) = 0;
  EXPECT_TRUE(Same(product(5, 2), 0.0Q));
  EXPECT_TRUE(Same(product(4, 2), 0.0Q));  // solid H2SO4: no reaction forms it
}

TEST_F(ReactionProduct, ComponentOfTheSolidMixture) {
  // A mixed-solid component with the Gibbs energy of NH4NO3(s), formed like it.
  THERMODATA::G_SPECIES_R(9, 1) = THERMODATA::G_SPECIES_R(4, 13);
  for (int64 i = 1; i <= 6; ++i)
    for (int64 j = 1; j <= 3; ++j) REFERENCE2::NREACTION_R(i, j, 50) = REFERENCE2::NREACTION_R(i, j, 17);
  REFERENCE2::NREACTION_R(5, 1, 50) = 9;
  REFERENCE2::NREACTION_R(5, 2, 50) = 1;
  REFERENCE2::NREACTION_R(6, 1, 50) = REFERENCE2::kSolidMixture;
  REFERENCE2::IFLAG_REACTIONS_R(9, 1) = 50;
  EXPECT_TRUE(Same(SAT_RATIO(T, active, moles, gamma, 1, 2), 0.0Q));  // empty mixture
  moles(9, 1) = 1.0Q;
  moles(9, 2) = 3.0Q;
  EXPECT_TRUE(RelNear(SAT_RATIO(T, active, moles, gamma, 1, 2), SAT_RATIO(T, active, moles, gamma, 13, 1) / 0.25Q, 1e-30Q));
  EXPECT_TRUE(Same(SAT_RATIO(T, active, moles, gamma, 2, 2), 0.0Q));  // in the mixture at 0
  REFERENCE2::reset_state();
}

// The fatal messages of the two routines, text exact.
TEST(ReactionProductMessages, TextAsWritten) {
  using namespace EQUILIBRIA_ROUTINES;
  struct Composition {
    fort::FArray<real, 2> moles{"MOLES", 9, 60}, gamma{"ACTCOEFFS", 9, 60};
    fort::FArray<int64, 1> active{"ACTIVEREACTIONS", 119};
  };
  const MessageCase cases[] = {
      {"activity product, no liquid phase", "trop",
       [] {
         Composition c;
         c.moles(5, 1) = 1.0Q;
         REACTION_PRODUCT(298.15Q, c.active, c.moles, c.gamma, 5, 2);
       },
       "\n Error in function Reaction_Product: neither liquid\n phase exists. Stop.\n"},
      {"aqueous product, no aqueous phase", "trop",
       [] {
         Composition c;
         c.moles(8, 1) = 1.0Q;
         REACTION_PRODUCT(298.15Q, c.active, c.moles, c.gamma, 2, 6);
       },
       "\n Error - the product (2, 6) is an aqueous species\n but the aqueous phase does not exist. Stop in function\n"
       " Reaction_Product.\n"},
      {"second-phase product, no second phase", "trop",
       [] {
         Composition c;
         c.moles(3, 1) = 1.0Q;
         REACTION_PRODUCT(298.15Q, c.active, c.moles, c.gamma, 7, 6);
       },
       "\n Error - the product (7, 6) is a species belonging\n to the second (other) liquid phase, but that phase does not\n"
       " exist. Stop in function Reaction_Product.\n"},
      {"reactant outside the liquid phases", "trop",
       [] {
         Composition c;
         c.moles(3, 1) = 1.0Q;
         REFERENCE2::NREACTION_R(2, 1, 1) = 5;  // a gas among the reactants
         REFERENCE2::NREACTION_R(2, 2, 1) = 4;
         REACTION_PRODUCT(298.15Q, c.active, c.moles, c.gamma, 5, 1);
       },
       "\n Error - reactant number 2 for reaction   1 (type \n 5, species  4) is not a liquid phase species. Stop\n"
       " in function Reaction_Product.\n"},
      {"saturation ratio, no liquid phase", "trop",
       [] {
         Composition c;
         SAT_RATIO(298.15Q, c.active, c.moles, c.gamma, 13, 1);
       },
       "\n\n Error in function Sat_Ratio: there are no liquid\n phases. Stop\n"},
  };
  for (const MessageCase& c : cases) {
    start_model(c.model);
    EXPECT_EQ(fatal_text(c.call), c.text) << c.what;
  }
  REFERENCE2::reset_state();
}

}  // namespace
