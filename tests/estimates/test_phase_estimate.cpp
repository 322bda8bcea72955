// Speciation of one liquid phase, the gas estimates and the lower-bound check
// on problems built by the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/general_routines.h"
#include "estimates/estimates_support.h"
#include "input/general_routines_primary.h"
#include "platform/fformat.h"
#include "thermo/equilibria_routines.h"
#include "thermo/reference2.h"
#include "thermo/workandbounds_data.h"

namespace {

using namespace estimates_test;
using ESTIMATE_ROUTINES::PRIMARY;
using ESTIMATE_ROUTINES::SPECIATIONSINGLEPHASE;
using REFERENCE2::IFLAG_REACTIONS_R;

class PhaseEstimate : public EstimatesTest {
 protected:
  solver_test::ProblemArrays p;
  fort::FArray<real, 2> M{"MOLES_SPECIES", 9, 60};
  // NH4HSO4 and HNO3 in 1e-5 mol of water at 260 K; HNO3(g) and NH3(g) are variables.
  void SetUp() override {
    EstimatesTest::SetUp();
    build(p, "260.0 1.0 1.0 3 0 1.0E-5  2.0E-7 1.0E-7 0.0 1.0E-7 1.0E-7 0.0 0.0 0.0 0.0  0 3 0 3 3  0");
    M = p.MOLES;
  }
};

TEST_F(PhaseEstimate, TheSpeciatedPhaseMeetsItsEquilibriaAndItsHBalance) {
  real HTotal = 0;
  bool CalcNeeded = false;
  const real W = M(3, 1) * 0.0180152Q;
  ESTIMATE_ROUTINES::SPECIATIONDATA(p.V, p.T, M, PRIMARY, HTotal, CalcNeeded, p.AR, "aq");
  SPECIATIONSINGLEPHASE(p.V, p.T, M, p.AR, "aq");
  const real h = M(1, 1);
  // The H+ balance is 0 at the free H+ found (to the search's resolution).
  EXPECT_LE(fort::abs(ESTIMATE_ROUTINES::HBALANCE(PRIMARY, HTotal, h, "aq", 1)), 1.0E-28Q * HTotal);
  // HSO4- and OH- in molality: mHSO4 = K mH mSO4, mOH = Kw / mH (water activity 1).
  const real K5 = EQUILIBRIA_ROUTINES::EQLCONSTANT(p.T, 5, "ML");
  const real Kw = EQUILIBRIA_ROUTINES::EQLCONSTANT(p.T, 37, "ML");
  EXPECT_LE(fort::abs(M(2, 1) / W - K5 * (h / W) * (M(2, 2) / W)), 1.0E-28Q * M(2, 1) / W);
  EXPECT_LE(fort::abs(M(2, 6) / W - Kw / (h / W)), 1.0E-28Q * M(2, 6) / W);
  // The totals of sulphate, ammonium and nitrate are kept.
  EXPECT_LE(fort::abs(M(2, 1) + M(2, 2) + M(5, 5) - 1.0E-7Q), 1.0E-34Q);
  EXPECT_LE(fort::abs(GENERAL_ROUTINES::SUM_PRIMARY_MOLES(1, 2, M, "a") - 1.0E-7Q), 1.0E-34Q);
  EXPECT_LE(fort::abs(M(2, 3) + M(5, 2) - 1.0E-7Q), 1.0E-34Q);
}

TEST_F(PhaseEstimate, ADiluteSolutionTakesItsFreeHFromTheWaterAsWell) {
  // 2e-7 mol of NH4+ and 1e-7 mol of SO4-- in 1000 mol of water: the water's
  // own H+ (about 1.8e-6 mol) far exceeds 1.1 times the H+ total of the ions.
  solver_test::ProblemArrays d;
  build(d, "298.15 1.0 1.0 3 0 1000.0  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0");
  M = d.MOLES;
  real HTotal = 0;
  bool CalcNeeded = false;
  ESTIMATE_ROUTINES::SPECIATIONDATA(d.V, d.T, M, PRIMARY, HTotal, CalcNeeded, d.AR, "aq");
  ASSERT_TRUE(ended([&] { SPECIATIONSINGLEPHASE(d.V, d.T, M, d.AR, "aq"); }).records.empty());
  const real h = M(1, 1);
  EXPECT_GT(h, 1.1Q * HTotal);
  EXPECT_LE(fort::abs(ESTIMATE_ROUTINES::HBALANCE(PRIMARY, HTotal, h, "aq", 1)), 1.0E-28Q * h);
  // Neutral water: mH mOH = Kw (molalities of the water before the speciation,
  // water activity 1).
  const real W = d.MOLES(3, 1) * 0.0180152Q;
  const real Kw = EQUILIBRIA_ROUTINES::EQLCONSTANT(d.T, 37, "ML");
  EXPECT_LE(fort::abs((h / W) * (M(2, 6) / W) - Kw), 1.0E-28Q * Kw);
}

TEST_F(PhaseEstimate, AnAlkalinePhaseWithLittleWaterFindsItsFreeHBelowTheMolalityScale) {
  // NaOH in little water: OH- near 1e3 and 1e4 mol/kg, so that the free H+
  // lies far below Kw/20 mol/kg, the lower end of the usual search. It is
  // found all the same: H+ and OH- meet the ion product of water, and the
  // phase is neutral to the last digits of its amounts.
  for (const char* water : {"1.0E-8", "1.0E-10"}) {
    SCOPED_TRACE(water);
    solver_test::fresh_run("25oC");
    solver_test::ProblemArrays a;
    build(a, std::string("298.15 1.0 1.0 3 0 ") + water + "  0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 1.0E-7 0.0  0 0 0 0 0  0");
    M = a.MOLES;
    const real W = M(3, 1) * 0.0180152Q;
    ASSERT_TRUE(ended([&] { SPECIATIONSINGLEPHASE(a.V, a.T, M, a.AR, "aq"); }).records.empty());
    const real h = M(1, 1), oh = M(2, 6);
    const real Kw = EQUILIBRIA_ROUTINES::EQLCONSTANT(a.T, 37, "ML");
    EXPECT_LT(h / W, Kw / 20);
    EXPECT_LE(fort::abs((h / W) * (oh / W) - Kw), 1.0E-28Q * Kw);
    EXPECT_LE(fort::abs(M(1, 3) + h - oh), 1.0E-33Q * oh);
    // OH- taken from the water and given back keeps their sum.
    EXPECT_LE(fort::abs(M(3, 1) + oh - (a.MOLES(3, 1) + 1.0E-7Q)), 1.0E-33Q * oh);
  }
}

TEST_F(PhaseEstimate, WithoutWaterDissociationTheFreeHMayLieBelowTheMolalityScale) {
  // Ammonium sulphate with a little H2SO4 in 1 mol of water, water
  // dissociation off: the H+ total is far below Kw/20 mol/kg, the usual
  // lower end, which then lies above the upper end (1.1 times that total).
  build(p, "321.15 1.0 1.0 3 -1 1.0  2.0E-20 4.4E-19 0.0 2.3E-19 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0");
  M = p.MOLES;
  real HTotal = 0;
  bool CalcNeeded = false;
  ESTIMATE_ROUTINES::SPECIATIONDATA(p.V, p.T, M, PRIMARY, HTotal, CalcNeeded, p.AR, "aq");
  const real W = M(3, 1) * 0.0180152Q;
  ASSERT_GT(EQUILIBRIA_ROUTINES::EQLCONSTANT(p.T, 37, "ML") / 20 * W, 1.1Q * HTotal);
  ASSERT_TRUE(ended([&] { SPECIATIONSINGLEPHASE(p.V, p.T, M, p.AR, "aq"); }).records.empty());
  const real h = M(1, 1);
  EXPECT_GT(h, 0);
  EXPECT_LE(fort::abs(ESTIMATE_ROUTINES::HBALANCE(PRIMARY, HTotal, h, "aq", 1)), 1.0E-28Q * HTotal);
}

TEST_F(PhaseEstimate, APhaseWithoutEquilibriaOrWaterIsLeftAsItIs) {
  struct Case {
    const char* name;
    bool allOff;
    real water;
  };
  for (const Case& c : {Case{"every reaction off", true, 1.0E-5Q}, Case{"no liquid water", false, 0}}) {
    M = p.MOLES;
    fort::FArray<int64, 1> AR = p.AR;
    if (c.allOff) AR.fill(0);
    M(3, 1) = c.water;
    const fort::FArray<real, 2> before = M;
    SPECIATIONSINGLEPHASE(p.V, p.T, M, AR, "aq");
    for (int64 s = 1; s <= 60; ++s)
      for (int64 t = 1; t <= 9; ++t) EXPECT_EQ(M(t, s), before(t, s)) << c.name << " " << t << "," << s;
  }
}

TEST_F(PhaseEstimate, WithoutWaterDissociationOHKeepsItsAmountAndWaterGainsIt) {
  p.AR(37) = 0;
  M(2, 6) = 1.0E-9Q;
  M(1, 1) = M(1, 1) + 1.0E-9Q;
  SPECIATIONSINGLEPHASE(p.V, p.T, M, p.AR, "aq");
  EXPECT_EQ(M(2, 6), 1.0E-9Q);
  EXPECT_EQ(M(3, 1), 1.0E-5Q + 1.0E-9Q);
}

TEST_F(PhaseEstimate, GasesTakeAtMostNineTenthsOfWhatTheirReactantsCouldForm) {
  auto& W = WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  // The aqueous solutes are not speciated here ("li"), so the gases start at 0.
  W = p.MOLES;
  ESTIMATE_ROUTINES::ESTIMATE(p.T, p.P, p.V, W, p.LIST, p.AR, "li");
  const real hno3 = W(5, 2), nh3 = W(5, 4);
  EXPECT_GT(hno3, 0);
  EXPECT_GE(W(2, 3), 0.1Q * (W(2, 3) + hno3) * (1 - 1.0E-30Q));
  EXPECT_GE(nh3, 0);
  // A gas variable given an amount keeps it.
  W = p.MOLES;
  W(5, 2) = 1.0E-12Q;
  ESTIMATE_ROUTINES::ESTIMATE(p.T, p.P, p.V, W, p.LIST, p.AR, "li");
  EXPECT_EQ(W(5, 2), 1.0E-12Q);
}

TEST_F(PhaseEstimate, APrimaryBelowItsBoundEndsTheRun) {
  auto& W = WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  W = p.MOLES;
  W(2, 3) = 0;  // NO3-, a primary variable
  p.LIST(5, 0) = 0;
  const Ended e = ended([&] { ESTIMATE_ROUTINES::ESTIMATE(p.T, p.P, p.V, W, p.LIST, p.AR, "aq"); });
  EXPECT_TRUE(e.stopped);
  ASSERT_EQ(e.records.size(), 6u);
  EXPECT_EQ(e.records[1], " Error - species NO3(aq) (2,   3) is either primary, or");
  EXPECT_EQ(e.records[2], " the product of an inactive reaction (which should be fixed),");
  EXPECT_EQ(e.records[3].substr(0, 53), " and is below its lower bound. The amount present is ");
  EXPECT_EQ(e.records[5], " internal function CheckEstimate.");
}

}  // namespace
