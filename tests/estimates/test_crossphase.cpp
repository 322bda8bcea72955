// The first partition of solutes between the two liquid phases, on the
// built-in reactions with chosen switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "estimates/estimates_support.h"
#include "thermo/charges.h"

namespace {

using namespace estimates_test;
using ESTIMATE_ROUTINES::SPECIATIONCROSSPHASE;

class CrossPhase : public EstimatesTest {
 protected:
  fort::FArray<real, 2> M{"MOLES_SPECIES_WORK", 9, 60};
  fort::FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};
  void SetUp() override {
    EstimatesTest::SetUp();
    M.fill(0);
    AR.fill(0);
    const real aq[2][7] = {{0.3Q, 0.2Q, 0.5Q}, {0, 0.4Q, 0.1Q, 0.6Q, 0.7Q}};
    for (int64 s = 1; s <= 3; ++s) M(1, s) = aq[0][s - 1];
    for (int64 s = 2; s <= 5; ++s) M(2, s) = aq[1][s - 1];
    M(3, 1) = 10;
  }
  void TearDown() override {
    CHARGES::reset_state();
    EstimatesTest::TearDown();
  }
  void transfers() {
    for (int64 r : {39, 40, 41, 43, 44, 45, 46}) AR(r) = 1;
  }
  real total(int64 t, int64 s) const { return M(t, s) + M(t + 5, s); }
};

TEST_F(CrossPhase, TheBuiltInTransfersMoveChargeBalancedShares) {
  transfers();
  SPECIATIONCROSSPHASE(M, AR);
  // Cation charge 3, anion charge 5 (SO4-- counts 2), the smallest amount 0.1.
  const real cation = ((0.1Q * 0.1Q) * 5) / 3, anion = ((0.1Q * 0.1Q) * 5) / 5;
  for (int64 s = 1; s <= 3; ++s) EXPECT_EQ(M(6, s), cation) << s;
  for (int64 s = 2; s <= 5; ++s) EXPECT_EQ(M(7, s), anion) << s;
  EXPECT_EQ(M(1, 1), 0.3Q - cation);
  EXPECT_EQ(M(2, 3), 0.1Q - anion);
  EXPECT_TRUE(fort::abs(3 * cation - 5 * anion) <= 1.0E-33Q);
  // Water follows: 0.002 of the smaller of the second liquid's amount and the water.
  const real moved = 3 * cation + 4 * anion;
  EXPECT_TRUE(fort::abs(M(8, 1) - 0.002Q * moved) <= 1.0E-33Q);
  EXPECT_EQ(M(3, 1) + M(8, 1), 10);
}

TEST_F(CrossPhase, NothingMovesWithoutASpeciesToList) {
  struct Case {
    const char* name;
    std::vector<int64> active;
    std::vector<std::pair<int64, int64>> present;  // products already in the second liquid
  };
  const Case cases[] = {
      {"no reaction into the second liquid", {1, 5, 37}, {}},
      {"the water transfer alone", {48}, {}},
      {"every product already present", {39, 40, 41, 43, 44, 45, 46},
       {{6, 1}, {6, 2}, {6, 3}, {7, 2}, {7, 3}, {7, 4}, {7, 5}}},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int64 r : c.active) AR(r) = 1;
    for (const auto& k : c.present) M(k.first, k.second) = 1.0E-40Q;
    const fort::FArray<real, 2> before = M;
    SPECIATIONCROSSPHASE(M, AR);
    for (int64 s = 1; s <= 60; ++s)
      for (int64 t = 1; t <= 9; ++t) EXPECT_EQ(M(t, s), before(t, s)) << c.name << " " << t << "," << s;
  }
}

TEST_F(CrossPhase, AListedSpeciesWithoutAqueousAmountEndsTheRun) {
  AR(42) = 1;  // H+ + SO4-- to HSO4- of the second liquid: HSO4(aq) is listed too
  const Ended e = ended([&] { SPECIATIONCROSSPHASE(M, AR); });
  EXPECT_TRUE(e.stopped);
  EXPECT_EQ(e.records, (Records{"", " Error - the amount of species (2,   1) (HSO4(aq)) should",
                                " not be zero if it is to be equilibrated between phases. Stop",
                                " in routine SpeciationCrossPhase."}));
}

TEST_F(CrossPhase, NoIonGivesMoreThanNineTenthsOfItsAmount) {
  // An anion of high charge makes the cation share exceed the cations'
  // amounts; both rows shrink together and the moved charge stays balanced.
  CHARGES::ANCHRG(3) = 100;
  transfers();
  const fort::FArray<real, 2> before = M;
  SPECIATIONCROSSPHASE(M, AR);
  real catCharge = 0, anCharge = 0;
  for (int64 s = 1; s <= 3; ++s) {
    EXPECT_GT(M(1, s), 0) << s;
    EXPECT_EQ(total(1, s), before(1, s)) << s;
    catCharge += CHARGES::CATCHRG(s) * M(6, s);
  }
  for (int64 s = 2; s <= 5; ++s) {
    EXPECT_GT(M(2, s), 0) << s;
    anCharge += CHARGES::ANCHRG(s) * M(7, s);
  }
  // The smallest cation (NH4+, 0.2) gives exactly 0.9 of its amount.
  EXPECT_TRUE(fort::abs(M(6, 2) - 0.18Q) <= 1.0E-32Q);
  EXPECT_TRUE(fort::abs(catCharge - anCharge) <= 1.0E-32Q * catCharge);
}

}  // namespace
