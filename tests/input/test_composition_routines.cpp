// The composition that is solved, from amounts whose charges the input check
// has balanced: H+ with NH3 paired to NH4+, NH4+ with OH- paired to NH3 and
// water, whatever is left over kept to the last amount the line holds, and
// only a rest of the rounding of the charge balance dropped.
#include <gtest/gtest.h>

#include <string>

#include "input/composition_routines.h"
#include "platform/fformat.h"
#include "platform/farray.h"
#include "thermo/general_routines_species.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace {

// The amounts of the species a pairing touches, with sulfate beside them to
// balance the charges.
struct Amounts {
  real H, NH4, OH, NH3, H2O, SO4;
};

fort::FArray<real, 2> moles_of(const Amounts& a) {
  fort::FArray<real, 2> M("MOLES_SPECIES", 9, 60);
  M.fill(0);
  M(1, 1) = a.H;
  M(1, 2) = a.NH4;
  M(2, 6) = a.OH;
  M(3, 2) = a.NH3;
  M(3, 1) = a.H2O;
  M(2, 2) = a.SO4;
  return M;
}

struct CompositionRoutines : ::testing::Test {
  void SetUp() override {
    SPECIES::reset_state();
    CHARGES::reset_state();
  }
};

TEST_F(CompositionRoutines, PairsAcidWithAmmoniaOrElseAmmoniumWithHydroxide) {
  struct Case {
    const char* name;
    Amounts given, solved;
  };
  const Case cases[] = {
      {"AmmoniaBeyondTheAcid", {2e-24Q, 0, 0, 5e-24Q, 0, 1e-24Q}, {0, 2e-24Q, 0, 5e-24Q - 2e-24Q, 0, 1e-24Q}},
      {"AcidBeyondTheAmmonia", {3e-24Q, 1e-24Q, 0, 1e-24Q, 0, 0}, {3e-24Q - 1e-24Q, 2e-24Q, 0, 0, 0, 0}},
      {"AmmoniaBeyondTheAcidByLessThanTheLeastAmount",
       {2e-24Q, 0, 0, 2.9e-24Q, 0, 1e-24Q},
       {0, 2e-24Q, 0, 2.9e-24Q - 2e-24Q, 0, 1e-24Q}},
      {"AmmoniaBeyondTheAcidInItsFifthDigit",
       {2e-20Q, 0, 0, 2.00009e-20Q, 0, 1e-20Q},
       {0, 2e-20Q, 0, 2.00009e-20Q - 2e-20Q, 0, 1e-20Q}},
      {"AmmoniumBeyondTheHydroxide",
       {0, 3e-24Q, 1e-24Q, 0, 0.5Q, 1e-24Q},
       {0, 3e-24Q - 1e-24Q, 0, 1e-24Q, 0.5Q + 1e-24Q, 1e-24Q}},
      {"HydroxideBeyondTheAmmonium", {0, 1e-24Q, 3e-24Q, 1e-24Q, 0, 0}, {0, 0, 3e-24Q - 1e-24Q, 2e-24Q, 1e-24Q, 0}},
      // The acid pairs first: H+ beside OH- never reaches the pairing, and
      // NH4+ given with H+ and no NH3 stays as it is.
      {"AcidWithoutAmmonia", {1e-24Q, 1e-24Q, 0, 0, 0, 1e-24Q}, {1e-24Q, 1e-24Q, 0, 0, 0, 1e-24Q}},
      {"NothingToPair", {0, 2e-24Q, 0, 1e-24Q, 0, 1e-24Q}, {0, 2e-24Q, 0, 1e-24Q, 0, 1e-24Q}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fort::FArray<real, 2> M = moles_of(c.given);
    COMPOSITION_ROUTINES::SOLVED_COMPOSITION(M);
    const fort::FArray<real, 2> want = moles_of(c.solved);
    for (int64 i = 1; i <= 60; ++i)
      for (int64 t = 1; t <= 9; ++t)
        EXPECT_TRUE(M(t, i) == want(t, i))
            << "(" << t << "," << i << ")" << fort::format("(2ES42.34)", M(t, i), want(t, i));
  }
}

// H+ given equal to the NH3, beside an anion whose charge falls short of the
// cations' by the rounding of the amounts: the scaling to exact neutrality
// takes an ulp off the H+, and the NH3 rest it leaves is none. A rest the
// digits of the line hold is kept, however small against the NH3.
TEST_F(CompositionRoutines, DropsOnlyARestOfTheChargeBalancesRounding) {
  struct Case {
    const char* name;
    real H, NH4, SO4, NH3;
    bool restKept;
  };
  const Case cases[] = {
      {"RoundingOfTheSums", 68221e-16Q, 36901e-16Q, 52561e-16Q, 68221e-16Q, false},
      {"RoundingOfAFewMoles", 1.1Q, 2.2Q, 1.65Q, 1.1Q, false},
      {"ThirtyDigitsBeyond", 1e-8Q, 0, 5e-9Q, 1.000000000000000000000000000001e-8Q, true},
      {"ShortOfTheAnionsByAMillionth", 1e-8Q, 0, 4.999995e-9Q, 1e-8Q, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fort::FArray<real, 2> M = moles_of({c.H, c.NH4, 0, c.NH3, 0, c.SO4});
    bool balanced = false;
    GENERAL_ROUTINES::CHARGE_BALANCE(M, balanced);
    ASSERT_TRUE(balanced);
    const real rest = c.NH3 - M(1, 1);
    ASSERT_TRUE(rest > 0) << fort::format("(ES12.4)", rest);
    COMPOSITION_ROUTINES::SOLVED_COMPOSITION(M);
    EXPECT_TRUE(M(1, 1) == 0);
    EXPECT_EQ(M(3, 2) > 0, c.restKept) << fort::format("(ES12.4)", M(3, 2));
    if (c.restKept) {
      EXPECT_TRUE(M(3, 2) == rest);
    }
  }
}

}  // namespace
