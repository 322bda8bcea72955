// The restatement of a liquid phase as primary species with their equilibria
// (built-in reactions and links of a "trop" problem), the phase membership
// of reactions, the cases and the constants in amount units.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "estimates/estimates_support.h"
#include "input/input_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/reference2.h"

namespace {

using namespace estimates_test;
using ESTIMATE_ROUTINES::ALLOWEDPHASE;
using ESTIMATE_ROUTINES::GETCASEEQL;
using ESTIMATE_ROUTINES::GETEQLCONSTMOLES;
using ESTIMATE_ROUTINES::PRIMARY;
using ESTIMATE_ROUTINES::SPECIATIONDATA;
using REFERENCE2::IFLAG_REACTIONS_R;

class SpeciationRecords : public EstimatesTest {
 protected:
  solver_test::ProblemArrays p;
  fort::FArray<real, 2> moles{"MOLES_SPECIES", 9, 60};
  void SetUp() override {
    EstimatesTest::SetUp();
    build(p, "298.15 1.0 1.0 1 0 0.80  0.15 0.2 0.0 0.1 0.15 0.0 0.0 0.0 0.0  0 0 0 0 0  0");
    for (int64 r = 1; r <= REFERENCE2::nBuiltInReactions; ++r) p.AR(r) = 1;
    moles.fill(0);
  }
};

TEST_F(SpeciationRecords, TheAqueousPhaseRestatedWithEveryReactionActive) {
  moles(1, 1) = 0.1Q;    // H+
  moles(1, 2) = 0.2Q;    // NH4+
  moles(1, 3) = 0.05Q;   // Na+
  moles(2, 2) = 0.1Q;    // SO4--
  moles(2, 3) = 0.15Q;   // NO3-
  moles(2, 6) = 0.001Q;  // OH-
  moles(3, 1) = 10;      // water
  moles(3, 2) = 0.01Q;   // NH3(aq)
  real HTotal = 0;
  bool CalcNeeded = false;
  SPECIATIONDATA(1, 298.15Q, moles, PRIMARY, HTotal, CalcNeeded, p.AR, "aq");
  EXPECT_TRUE(CalcNeeded);
  // H+ less OH-, plus the H+ one NH4+ can give up; NH3(aq) is not counted here.
  EXPECT_EQ(HTotal, 0.1Q - 0.001Q + 0.2Q);
  struct Case {
    int64 t, s, iCase, nPrimaryH;
    real total;
    std::vector<int64> classes;
  };
  const Case cases[] = {
      {1, 2, 6, 1, 0.2Q + 0.01Q, {9, 6}},  // NH4+: NH3(g), NH3(aq)
      {2, 2, 4, 0, 0.1Q, {4, 1}},          // SO4--: HSO4-, H2SO4(g)
      {2, 3, 1, 0, 0.15Q, {1}},            // NO3-: HNO3(g)
      {3, 1, 5, 0, 10, {5}},               // water: OH-
      {1, 3, 0, 0, 0, {}},                 // Na+: no equilibrium
      {1, 1, 0, 0, 0, {}},                 // H+ never has a record
  };
  for (const Case& c : cases) {
    const Primary& rec = PRIMARY(c.t, c.s);
    EXPECT_EQ(rec.iCaseEql, c.iCase) << c.t << "," << c.s;
    EXPECT_EQ(rec.nPrimaryH, c.nPrimaryH) << c.t << "," << c.s;
    EXPECT_EQ(rec.AmountTotal, c.total) << c.t << "," << c.s;
    std::vector<int64> classes;
    for (int64 k = 1; k <= rec.nReactions; ++k) classes.push_back(rec.Reaction(k).iClassProduct);
    std::sort(classes.begin(), classes.end());
    std::vector<int64> want = c.classes;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(classes, want) << c.t << "," << c.s;
    EXPECT_EQ(rec.AmountFree, 0);
  }
  // The HSO4- entry: H+ in slot 1, one of each, K / W in amount units.
  const Primary& so4 = PRIMARY(2, 2);
  for (int64 k = 1; k <= so4.nReactions; ++k) {
    const ReactionEntry& e = so4.Reaction(k);
    if (e.iClassProduct != 4) continue;
    EXPECT_EQ(e.iStoichH, 1);
    EXPECT_EQ(e.iStoichPrimary, 1);
    EXPECT_EQ(e.iTypeProd, 2);
    EXPECT_EQ(e.iSpeciesProd, 1);
    EXPECT_EQ(e.EqlConstMoles, EQUILIBRIA_ROUTINES::EQLCONSTANT(298.15Q, e.iReac, "ML") / (10 * 0.0180152Q));
  }
}

TEST_F(SpeciationRecords, AnAmmoniumTotalHeldAsNH3AloneStillMakesARecord) {
  moles(3, 1) = 10;
  moles(3, 2) = 0.3Q;
  real HTotal = -1;
  bool CalcNeeded = false;
  SPECIATIONDATA(1, 298.15Q, moles, PRIMARY, HTotal, CalcNeeded, p.AR, "aq");
  EXPECT_EQ(PRIMARY(1, 2).iCaseEql, 6);
  EXPECT_EQ(PRIMARY(1, 2).AmountTotal, 0.3Q);
  EXPECT_EQ(HTotal, 0);
}

TEST_F(SpeciationRecords, ASpeciesThatStandsForNoPrimaryEndsTheRun) {
  moles(3, 1) = 10;
  for (const auto& key : std::vector<std::pair<int64, int64>>{{2, 1}}) {
    moles(key.first, key.second) = 0.1Q;  // HSO4-
    real HTotal = 0;
    bool CalcNeeded = false;
    const Ended e = ended([&] { SPECIATIONDATA(1, 298.15Q, moles, PRIMARY, HTotal, CalcNeeded, p.AR, "aq"); });
    EXPECT_TRUE(e.stopped);
    EXPECT_EQ(e.records, (Records{"", " Error - species (2,   1) has a non-zero amount, but",
                                  " is not NH3, OH-, or a primary species. This should not",
                                  " occur. Stop in routine SpeciationData."}));
  }
}

TEST_F(SpeciationRecords, EachLiquidPhaseAdmitsItsOwnReactions) {
  std::vector<int64> aq, li;
  for (int64 r = 1; r <= REFERENCE2::nBuiltInReactions; ++r) {
    if (ALLOWEDPHASE(r, "aq")) aq.push_back(r);
    if (ALLOWEDPHASE(r, "li")) li.push_back(r);
  }
  std::vector<int64> first38;
  for (int64 r = 1; r <= 38; ++r) first38.push_back(r);
  EXPECT_EQ(aq, first38);
  // The H+ transfer and OH- of the second liquid from H+ and aqueous water.
  EXPECT_EQ(li, (std::vector<int64>{39, 47}));
}

TEST_F(SpeciationRecords, TheCaseFollowsTheActiveClassesInOrder) {
  const int64 rHNO3 = IFLAG_REACTIONS_R(5, 2), rHSO4 = IFLAG_REACTIONS_R(2, 1), rNH3aq = IFLAG_REACTIONS_R(3, 2),
              rNH3g = IFLAG_REACTIONS_R(5, 4);
  struct Case {
    const char* name;
    std::vector<int64> off;
    int64 t, s, iCase;
  };
  const Case cases[] = {
      {"nitrate", {}, 2, 3, 1},
      {"nitrate without its gas", {rHNO3}, 2, 3, 0},
      {"sulphate", {}, 2, 2, 4},
      {"sulphate with the gas alone", {rHSO4}, 2, 2, 1},
      {"ammonium with NH3 gas alone", {rNH3aq}, 1, 2, 6},
      {"ammonium without NH3", {rNH3aq, rNH3g}, 1, 2, 0},
      {"water", {}, 3, 1, 5},
      {"water without OH-", {37}, 3, 1, 0},
  };
  for (const Case& c : cases) {
    for (int64 r = 1; r <= REFERENCE2::nBuiltInReactions; ++r) p.AR(r) = 1;
    for (int64 r : c.off) p.AR(r) = 0;
    EXPECT_EQ(GETCASEEQL(c.t, c.s, "aq", p.AR), c.iCase) << c.name;
  }
}

TEST_F(SpeciationRecords, ConstantsScaleWithTheWaterAsTheirCaseSays) {
  const real T = 260, V = 2;
  const int64 rNH3g = IFLAG_REACTIONS_R(5, 4), rNH3aq = IFLAG_REACTIONS_R(3, 2), rHNO3 = IFLAG_REACTIONS_R(5, 2);
  struct Case {
    const char* name;
    int64 r, iCase, typeProd;
    real ratio;  // constant at 2 mol of water over the constant at 1 mol
  };
  const Case cases[] = {{"HSO4-", 5, 4, 2, 0.5Q},        {"OH-", 37, 5, 2, 4},
                        {"NH3(aq)", rNH3aq, 6, 3, 2},     {"NH3(g)", rNH3g, 6, 5, 1},
                        {"HNO3(g)", rHNO3, 1, 5, 0.25Q}};
  for (const Case& c : cases) {
    const real one = GETEQLCONSTMOLES(V, T, 1, c.r, c.iCase, c.typeProd, 0);
    const real two = GETEQLCONSTMOLES(V, T, 2, c.r, c.iCase, c.typeProd, 0);
    EXPECT_TRUE(fort::abs(two / one - c.ratio) <= 1.0E-32Q * c.ratio) << c.name;
  }
  // A gas product: K times the air of V at T and 1 atm (44.615 mol/m3).
  const real K = EQUILIBRIA_ROUTINES::EQLCONSTANT(T, rNH3g, "ML");
  EXPECT_EQ(GETEQLCONSTMOLES(V, T, 1, rNH3g, 6, 5, -1), K * V * 44.615Q * 273.15Q / T);
  // Organic acids and amines: the power of W follows the H+ taken or given.
  const real W = 3 * 0.0180152Q, K5 = EQUILIBRIA_ROUTINES::EQLCONSTANT(T, 5, "ML");
  EXPECT_EQ(GETEQLCONSTMOLES(V, T, 3, 5, 7, 2, -1), K5 * W);
  EXPECT_EQ(GETEQLCONSTMOLES(V, T, 3, 5, 7, 2, -2), K5 * (W * W));
  EXPECT_EQ(GETEQLCONSTMOLES(V, T, 3, 5, 8, 2, 1), K5 / W);
  EXPECT_EQ(GETEQLCONSTMOLES(V, T, 3, 5, 8, 2, 2), K5 / (W * W));
  EXPECT_EQ(GETEQLCONSTMOLES(V, T, 3, 5, 8, 5, 2), K5 * V * 44.615Q * 273.15Q / T / W);
}

}  // namespace
