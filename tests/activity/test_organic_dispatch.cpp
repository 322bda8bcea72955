// The organic solutes of a phase: grouped by model, each group evaluated with
// the water alone, put together on the basis of all solutes; the
// infinite-dilution requests; the per-run and per-phase copies of the
// compounds' data; the fatal messages. The models are stand-ins with closed
// forms (activity_support.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_support.h"

namespace {

using activity_test::ActivityTest;
using activity_test::calls;
using activity_test::fake_single_f;
using activity_test::rel;
using fort::FArray;

constexpr real kTight = 1e-32Q;

// The arguments of one call for n solutes.
struct Request {
  real nSolvent = 1;
  FArray<real, 1> moles, f;
  FArray<int64, 1> wanted;
  real fSolvent = -5;
  explicit Request(int64 n) : moles("MOLESSOLUTES", n), f("FSOLUTES", n), wanted("ISOLUTES", n) {
    moles.fill(0);
    f.fill(-5);
    wanted.fill(1);
  }
  Request& amounts(const std::vector<real>& m) {
    for (std::size_t k = 0; k < m.size(); ++k) moles(static_cast<int64>(k + 1)) = m[k];
    return *this;
  }
  void call(int64 iPhase = 1, bool infDilRef = true) {
    OTHERACTCOEFF_ROUTINES::OTHER_ACTIVITY_COEFFS(298.15Q, nSolvent, moles, fSolvent, f, wanted, iPhase, infDilRef);
  }
};

class OrganicDispatch : public ActivityTest {
 protected:
  void SetUp() override {
    ActivityTest::SetUp();
    activity_test::install_fakes();
  }
};

// Models 1, 2, 4, 1: two single-solute calls, one ZSR and one UNIFAC call,
// each with its group alone; every activity is the group's; the water
// activity is the product of the groups'.
TEST_F(OrganicDispatch, SolutesAreEvaluatedByGroupAndKeepTheirActivities) {
  activity_test::organic_compounds({1, 2, 4, 1}, {2, 2, 4, 3});
  Request r(4);
  r.amounts({0.1Q, 0.2Q, 0.3Q, 0.4Q}).call();
  ASSERT_EQ(calls.size(), 4u);
  const real x1 = 0.1Q / 1.1Q, x4 = 0.4Q / 1.4Q;
  EXPECT_EQ(calls[0].model, 's');
  EXPECT_EQ(calls[0].iSol, 1);
  EXPECT_EQ(calls[0].x, x1);
  EXPECT_EQ(calls[1].model, 's');
  EXPECT_EQ(calls[1].iSol, 4);
  EXPECT_EQ(calls[1].x, x4);
  EXPECT_EQ(calls[2].model, 'z');
  EXPECT_EQ(calls[2].moles, (std::vector<real>{0, 0.2Q, 0, 0}));
  EXPECT_EQ(calls[2].wanted, (std::vector<int64>{0, 1, 0, 0}));
  EXPECT_EQ(calls[3].model, 'u');
  EXPECT_EQ(calls[3].moles, (std::vector<real>{0, 0, 0.3Q, 0}));
  EXPECT_EQ(calls[3].wanted, (std::vector<int64>{0, 0, 1, 0}));
  for (const auto& c : calls) EXPECT_TRUE(c.infDil);

  const real all = 2.0Q;  // water and every solute
  EXPECT_LT(rel(r.f(1) * 0.1Q / all, fake_single_f(1, x1) * x1), kTight);
  EXPECT_LT(rel(r.f(4) * 0.4Q / all, fake_single_f(4, x4) * x4), kTight);
  EXPECT_LT(rel(r.f(2) * 0.2Q / all, 1.02Q * 0.2Q / 1.2Q), kTight);
  EXPECT_LT(rel(r.f(3) * 0.3Q / all, 6 * 0.3Q / 1.3Q), kTight);
  const real awSingle = (1 - x1) * (1 - x1) * (1 - x4) * (1 - x4);
  EXPECT_LT(rel(r.fSolvent / all, awSingle * (0.9Q / 1.2Q) * (0.8Q / 1.3Q)), kTight);
  // Not wanted: 1, while the solute still takes part in its group.
  calls.clear();
  r.wanted(4) = 0;
  r.call();
  EXPECT_EQ(r.f(4), 1);
  EXPECT_EQ(calls[1].iSol, 4);
  EXPECT_LT(rel(r.fSolvent / all, awSingle * (0.9Q / 1.2Q) * (0.8Q / 1.3Q)), kTight);
}

TEST_F(OrganicDispatch, ASoluteWithoutAModelDilutesTheWaterOnly) {
  activity_test::organic_compounds({1, 0}, {2, 2});
  Request r(2);
  r.amounts({0.1Q, 0.3Q}).call();
  const real x1 = 0.1Q / 1.1Q;
  EXPECT_EQ(r.f(2), 1);
  EXPECT_LT(rel(r.fSolvent * (1 / 1.4Q), (1 - x1) * (1 - x1)), kTight);
  EXPECT_LT(rel(r.f(1) * 0.1Q / 1.4Q, fake_single_f(1, x1) * x1), kTight);
}

TEST_F(OrganicDispatch, AWantedSingleSoluteWithoutAmountTakesItsInfiniteDilutionValue) {
  activity_test::organic_compounds({1, 1}, {2, 2});
  Request r(2);
  r.amounts({0.1Q, 0}).call();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].x, 0);
  EXPECT_LT(rel(r.f(2), fake_single_f(2, 0) * 1.1Q), kTight);
  const real x1 = 0.1Q / 1.1Q;
  EXPECT_LT(rel(r.fSolvent / 1.1Q, (1 - x1) * (1 - x1)), kTight);
}

TEST_F(OrganicDispatch, WithoutWaterTheSolutesKeepTheirActivitiesAndWaterIsOne) {
  activity_test::organic_compounds({1, 2}, {2, 2});
  Request r(2);
  r.nSolvent = 0;
  r.amounts({0.2Q, 0.3Q}).call();
  EXPECT_EQ(r.fSolvent, 1);
  // Solute 1 alone is pure (x = 1): its activity on the basis of both.
  EXPECT_LT(rel(r.f(1) * 0.2Q / 0.5Q, fake_single_f(1, 1)), kTight);
  EXPECT_LT(rel(r.f(2) * 0.3Q / 0.5Q, 1.02Q), kTight);
}

// An infinite-dilution request (reference not at infinite dilution, every
// amount exactly 0): each wanted solute by its own equation, whatever its
// model; the UNIFAC call asks for the solute treated only.
TEST_F(OrganicDispatch, InfiniteDilutionRequestsAreAnsweredByEquation) {
  activity_test::organic_compounds({1, 1, 1, 4, 1}, {1, 2, 3, 4, 0});
  REFERENCE3::IACTEQNS_R(2, 2) = 4;  // UNIFAC in the other phase
  Request r(5);
  r.call(1, false);
  EXPECT_TRUE(UNIFAC_RELATED::LUNIFACSOLUTES(2));
  EXPECT_EQ(r.f(1), 1);
  EXPECT_EQ(r.f(2), fake_single_f(2, 0));
  EXPECT_EQ(r.f(3), fake_single_f(3, 0));
  EXPECT_EQ(r.f(4), 7);
  EXPECT_EQ(r.f(5), 1);
  EXPECT_EQ(r.fSolvent, 0.8Q);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].x, 0);
  EXPECT_EQ(calls[2].model, 'u');
  EXPECT_EQ(calls[2].wanted, (std::vector<int64>{0, 0, 0, 1, 0}));
  for (const auto& c : calls) EXPECT_FALSE(c.infDil);

  // Wanting nothing: 1s and no model call.
  calls.clear();
  r.wanted.fill(0);
  r.call(1, false);
  EXPECT_TRUE(calls.empty());
  for (int64 i = 1; i <= 5; ++i) EXPECT_EQ(r.f(i), 1);
  EXPECT_EQ(r.fSolvent, 1);

  // The same zero amounts referred to infinite dilution are evaluated by the
  // groups: the single-solute group has no amount, the UNIFAC group is called.
  calls.clear();
  r.wanted.fill(1);
  r.call(1, true);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().model, 'u');
  EXPECT_EQ(r.f(4), 7);
}

TEST_F(OrganicDispatch, TheCompoundDataAreCopiedOncePerRunAndPerChangeOfPhase) {
  activity_test::organic_compounds({1, 1}, {2, 3});
  REFERENCE3::IACTEQNS_R(1, 2) = 1;
  REFERENCE3::IACTEQNS_R(2, 2) = 4;
  REFERENCE3::VSOLUTES_R(2) = 3;
  REFERENCE3::ACTEQNPARAS_R(1, 1, 1) = 0.5Q, REFERENCE3::ACTEQNPARAS_R(10, 2, 2) = 0.25Q;
  SINGLESOLUTE_RELATED::ACTEQNPARAS(11, 1) = 9;
  Request r(2);
  r.amounts({0.1Q, 0.1Q});
  r.call(1);
  EXPECT_EQ(SINGLESOLUTE_RELATED::nSingleComp, 2);
  EXPECT_EQ(SINGLESOLUTE_RELATED::VSOLUTES(2), 3);
  EXPECT_FALSE(UNIFAC_RELATED::LUNIFACSOLUTES(1));
  EXPECT_TRUE(UNIFAC_RELATED::LUNIFACSOLUTES(2));
  EXPECT_EQ(SINGLESOLUTE_RELATED::IACTEQNS(1), 2);
  EXPECT_EQ(SINGLESOLUTE_RELATED::ACTEQNPARAS(1, 1), 0.5Q);
  EXPECT_EQ(SINGLESOLUTE_RELATED::ACTEQNPARAS(11, 1), 9);
  // Later changes of the run's data: the per-run copies stay; the per-phase
  // copies follow a change of phase only.
  REFERENCE3::VSOLUTES_R(2) = 5;
  REFERENCE3::IACTEQNS_R(1, 1) = 3;
  REFERENCE3::IACTEQNS_R(2, 1) = 4;
  r.call(1);
  EXPECT_EQ(SINGLESOLUTE_RELATED::VSOLUTES(2), 3);
  EXPECT_FALSE(UNIFAC_RELATED::LUNIFACSOLUTES(1));
  EXPECT_EQ(SINGLESOLUTE_RELATED::IACTEQNS(1), 2);
  r.call(2);
  EXPECT_EQ(SINGLESOLUTE_RELATED::IACTEQNS(1), 1);
  EXPECT_EQ(SINGLESOLUTE_RELATED::IACTEQNS(2), 4);
  EXPECT_EQ(SINGLESOLUTE_RELATED::ACTEQNPARAS(10, 2), 0.25Q);
  r.call(1);
  EXPECT_EQ(SINGLESOLUTE_RELATED::IACTEQNS(1), 3);
  EXPECT_EQ(SINGLESOLUTE_RELATED::ACTEQNPARAS(10, 2), 0);
  EXPECT_EQ(SINGLESOLUTE_RELATED::ACTEQNPARAS(11, 1), 9);
}

TEST_F(OrganicDispatch, FatalConditionsStopWithTheirMessages) {
  struct Case {
    const char* name;
    std::vector<int64> models, equations;
    bool infDil;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"infinite dilution with nothing evaluated",
       {1, 1, 1},
       {0, 5, 0},
       true,
       {"", " Error - a calculation of infinite dilution activity",
        " coefficients has been requested for solute number  3,",
        " but it has not been carried out. The activity coefficient",
        " equation reference number for this solute and iPhase 1", " is:  0. Stop in routine Other_Activity_Coeffs."}},
      {"model 3, after another group was evaluated",
       {1, 3},
       {2, 2},
       false,
       {"", " Error - there is no activity coefficient routine to call",
        " for iMod =  3. Stop in routine Other_Activity_Coefficients."}},
      {"no model in the phase",
       {0, 5, 0},
       {2, 2, 2},
       false,
       {"", " Error - none of the possible models were found in the input",
        " list. Stop in routine Other_ActivityCoeffs. The list of",
        " models in iModels_R(:nSol,iPhase) is:  0  5  0."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    activity_test::clean_run();
    activity_test::install_fakes();
    activity_test::organic_compounds(c.models, c.equations);
    Request r(static_cast<int64>(c.models.size()));
    if (!c.infDil) r.moles.fill(0.1Q);
    const activity_test::Stop s = activity_test::stop_of([&] { r.call(1, !c.infDil); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.lines, c.lines);
  }
}

void negative_zsr(real, real, const fort::FRef<real, 1>&, real& fw, const fort::FRef<real, 1>& f,
                  const fort::FRef<int64, 1>& want) {
  for (int64 i = 1; i <= f.extent(1); ++i)
    if (want(i) == 1) f(i) = 1.5Q;
  fw = -0.5Q;
}

TEST_F(OrganicDispatch, ACoefficientNotAboveZeroStopsWithTheSolutesListed) {
  activity_test::organic_compounds({2, 2, 2}, {2, 2, 2});
  OTHERACTCOEFF_ROUTINES::SoluteModels.zsr = &negative_zsr;
  Request r(3);
  r.amounts({0.125Q, 0.125Q, 0});
  r.wanted(2) = 0;
  const activity_test::Stop s = activity_test::stop_of([&] { r.call(); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"", " Error - the solvent activity coefficient and/or one or more",
                                                " solute activity coefficients is less than or equal to zero.",
                                                " The solvent mole fraction is 0.80000, its activity is -.40000.",
                                                " Solute properties are listed below:", "",
                                                " iSolute    xSolute         fSolute",
                                                "    1       0.1000E+00      0.1500E+01",
                                                "    3       0.0000E+00      0.1500E+01", "",
                                                " Stop in routine Other_Activity_Coeffs."}));
}

}  // namespace
