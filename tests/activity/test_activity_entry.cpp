// The activity entry of a liquid phase: which models run for what the phase
// holds, which species the request code asks for, the parameter set kept in
// step with the temperature, and its fatal messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity_support.h"
#include "dod/dod_related.h"
#include "dod/ion_activity_support.h"

namespace {

using activity_test::ActivityTest;
using activity_test::Phase;
using ACTCOEFFCALCS_ROUTINES::TLAST;

// Slots beyond the species counts in use are never touched.
void expect_beyond_counts_one(const Phase& p) {
  for (int64 i = SPECIES::nCations + 1; i <= 60; ++i) EXPECT_EQ(p.GAMMA(1, i), 1) << "cation slot " << i;
  for (int64 i = SPECIES::nAnions + 1; i <= 60; ++i) EXPECT_EQ(p.GAMMA(2, i), 1) << "anion slot " << i;
  for (int64 i = SPECIES::nNeutrals + 1; i <= 60; ++i) EXPECT_EQ(p.GAMMA(3, i), 1) << "neutral slot " << i;
}

// A phase of water with H+, NH4+, SO4-- and NO3- (electroneutral).
Phase ionic_phase() {
  Phase p;
  p.MOLES(3, 1) = 1;
  p.MOLES(1, 1) = 0.01Q;
  p.MOLES(1, 2) = 0.05Q;
  p.MOLES(2, 2) = 0.02Q;
  p.MOLES(2, 3) = 0.02Q;
  return p;
}

TEST_F(ActivityTest, IonsWithoutOtherSolutesTakeTheDodCoefficientsOfWaterAndIons) {
  Phase p = ionic_phase();
  p.call(0);
  // The same phase through the DOD steps alone.
  ion_test::Phase d;
  d.nW = 1;
  d.nCat(1) = 0.01Q, d.nCat(2) = 0.05Q, d.nAn(2) = 0.02Q, d.nAn(3) = 0.02Q;
  d.flag_present();
  ion_test::parameter_set("trop", 298.15Q);
  d.evaluate(298.15Q);
  for (int64 c = 1; c <= 3; ++c) EXPECT_EQ(p.GAMMA(1, c), d.fCat(c)) << "cation " << c;
  for (int64 a = 1; a <= 6; ++a) EXPECT_EQ(p.GAMMA(2, a), d.fAn(a)) << "anion " << a;
  EXPECT_EQ(p.GAMMA(3, 1), d.fNeut(1));
  // Absent species were not asked for: 0, NH3 included.
  EXPECT_EQ(p.GAMMA(1, 3), 0);
  EXPECT_EQ(p.GAMMA(2, 1), 0);
  EXPECT_EQ(p.GAMMA(3, 2), 0);
  EXPECT_GT(p.GAMMA(1, 1), 0);
  expect_beyond_counts_one(p);
}

// What each case of the phase's contents gives: rows 1 and 2 from the
// inorganic side or 1, row 3 from either side, the combination, or 1.
TEST_F(ActivityTest, ResultRowsFollowWhatThePhaseHolds) {
  struct Case {
    const char* name;
    std::function<void(Phase&)> fill;
    std::function<void(const Phase&)> check;
  };
  const std::vector<Case> cases = {
      {"inorganic only: ions and NH3",
       [](Phase& p) {
         p.MOLES(3, 1) = 1, p.MOLES(1, 3) = 0.1Q, p.MOLES(2, 4) = 0.1Q, p.MOLES(3, 2) = 0.25Q;
       },
       [](const Phase& p) {
         EXPECT_GT(p.GAMMA(1, 3), 0);
         EXPECT_NE(p.GAMMA(1, 3), 1);
         EXPECT_GT(p.GAMMA(3, 2), 0);
         EXPECT_EQ(p.GAMMA(3, 3), 0);  // an organic slot: no model computed it
         EXPECT_EQ(p.GAMMA(1, 1), 0);
       }},
      {"organic only",
       [](Phase& p) { p.MOLES(3, 1) = 1, p.MOLES(3, 3) = 0.5Q; },
       [](const Phase& p) {
         for (int64 i = 1; i <= 3; ++i) EXPECT_EQ(p.GAMMA(1, i), 1);
         for (int64 i = 1; i <= 6; ++i) EXPECT_EQ(p.GAMMA(2, i), 1);
         EXPECT_EQ(p.GAMMA(3, 2), 0);  // NH3: no model computed it
         // Single-solute stand-in at x = 0.5/1.5: the group is the whole
         // organic side, so f and a_w pass unchanged.
         const real x = 0.5Q / 1.5Q;
         EXPECT_LT(activity_test::rel(p.GAMMA(3, 3), activity_test::fake_single_f(1, x)), 1e-32Q);
         EXPECT_LT(activity_test::rel(p.GAMMA(3, 1) * (1 - x), (1 - x) * (1 - x)), 1e-32Q);
       }},
      {"both: ions and an organic compound",
       [](Phase& p) { p.MOLES(3, 1) = 1, p.MOLES(1, 3) = 0.1Q, p.MOLES(2, 4) = 0.1Q, p.MOLES(3, 3) = 0.5Q; },
       [](const Phase& p) {
         // Each side keeps its activity: the organic compound's is the one of
         // the organic side alone.
         const real x = 0.5Q / 1.5Q;
         EXPECT_LT(activity_test::rel(p.GAMMA(3, 3) * (0.5Q / 1.7Q), activity_test::fake_single_f(1, x) * x), 1e-32Q);
         EXPECT_GT(p.GAMMA(1, 3), 0);
         EXPECT_EQ(p.GAMMA(1, 1), 0);
         EXPECT_EQ(p.GAMMA(3, 2), 0);
       }},
      {"neither: a total but nothing in the slots in use",
       [](Phase& p) { p.MOLES(1, 7) = 1; },
       [](const Phase& p) {
         for (int64 r = 1; r <= 3; ++r)
           for (int64 i = 1; i <= 60; ++i) EXPECT_EQ(p.GAMMA(r, i), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    activity_test::clean_run();
    activity_test::organic_compounds({1}, {2});
    activity_test::install_fakes();
    Phase p;
    c.fill(p);
    p.call(0);
    c.check(p);
    expect_beyond_counts_one(p);
  }
}

TEST_F(ActivityTest, NoMatterNoWaterSolutesOrNoTotalLeaveEveryCoefficientOne) {
  struct Case {
    const char* name;
    real total;
    bool ions;
  };
  for (const Case& c : {Case{"total 0", 0, true}, Case{"total negative", -1, true}, Case{"pure water", 1, false}}) {
    SCOPED_TRACE(c.name);
    Phase p;
    p.MOLES(3, 1) = 1;
    if (c.ions) p.MOLES(1, 1) = p.MOLES(2, 3) = 0.1Q;
    p.call(2, 298.15Q, 1, 1, c.total);
    for (int64 r = 1; r <= 3; ++r)
      for (int64 i = 1; i <= 60; ++i) EXPECT_EQ(p.GAMMA(r, i), 1) << r << "," << i;
    EXPECT_EQ(TLAST, -99);  // no parameter set was computed
  }
}

TEST_F(ActivityTest, WaterAndAmmoniaAloneMixIdeallyWithoutTheDodModel) {
  Phase p;
  p.MOLES(3, 1) = 1, p.MOLES(3, 2) = 0.25Q;
  p.call(0);
  EXPECT_EQ(p.GAMMA(3, 1), 1);
  EXPECT_EQ(p.GAMMA(3, 2), 1);
  for (int64 i = 1; i <= 3; ++i) EXPECT_EQ(p.GAMMA(1, i), 0);
  for (int64 i = 1; i <= 6; ++i) EXPECT_EQ(p.GAMMA(2, i), 0);
  expect_beyond_counts_one(p);
  EXPECT_EQ(TLAST, -99);
  EXPECT_EQ(DOD_RELATED::B1CA(1, 3), 0);
}

// The request code decides which coefficients are computed: species with an
// amount (0, and 3 like it), the phase's variables (1), both (2).
TEST_F(ActivityTest, TheRequestCodeFlagsPresentSpeciesOrVariables) {
  struct Case {
    const char* name;
    int64 mode;
    std::vector<std::pair<int64, int64>> variables;
    std::vector<std::pair<int64, int64>> zero, computed;
  };
  const std::vector<Case> cases = {
      {"value: present species", 0, {{1, 1}}, {{2, 1}, {3, 2}}, {{1, 1}, {1, 2}, {2, 2}, {2, 4}, {3, 1}}},
      {"gradient: an ion present but no variable is not computed", 1, {{1, 1}, {2, 4}}, {{1, 2}, {2, 2}, {3, 1}},
       {{1, 1}, {2, 4}}},
      {"both: a variable of amount 0 among other ions is computed", 2, {{2, 3}}, {{2, 1}}, {{2, 3}, {1, 1}, {3, 1}}},
      {"both: NH3 a variable of amount 0 comes back 0", 2, {{3, 2}}, {{3, 2}}, {{3, 1}}},
      {"water-content problem: as the value", 3, {}, {{2, 1}, {3, 2}}, {{1, 1}, {1, 2}, {2, 2}, {2, 4}, {3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    activity_test::clean_run();
    Phase p;
    p.MOLES(3, 1) = 1, p.MOLES(1, 1) = 0.02Q, p.MOLES(1, 2) = 0.04Q, p.MOLES(2, 2) = 0.02Q, p.MOLES(2, 4) = 0.02Q;
    for (const auto& [r, s] : c.variables) p.variable(r, s);
    p.call(c.mode);
    for (const auto& [r, s] : c.zero) EXPECT_EQ(p.GAMMA(r, s), 0) << r << "," << s;
    for (const auto& [r, s] : c.computed) {
      EXPECT_GT(p.GAMMA(r, s), 0) << r << "," << s;
      EXPECT_LT(p.GAMMA(r, s), 100) << r << "," << s;
    }
  }
  // Code 3 gives exactly what code 0 gives.
  activity_test::clean_run();
  Phase a = ionic_phase(), b = ionic_phase();
  a.call(0);
  b.call(3);
  for (int64 r = 1; r <= 3; ++r)
    for (int64 i = 1; i <= 60; ++i) EXPECT_EQ(a.GAMMA(r, i), b.GAMMA(r, i)) << r << "," << i;
}

// Water's coefficient asked alone (code 1, water the one variable) is the one
// asked with every species present (code 0), to the last digit, on the
// first call, which sets the flags of unsymmetrical mixing, and after it:
// the searches of the water of trial liquids and the walks of dilution lines
// ask for it alone. Each model type, ions of charge 1 and 2 (the mixing
// terms of unlike charges), with and without NH3, dilute and concentrated.
TEST_F(ActivityTest, WaterAskedAloneComesOutAsAskedWithEverySpecies) {
  struct Case {
    const char* model;
    real t;
    bool sodium;
  };
  const Case cases[] = {{"trop", 215.15Q, false}, {"25oC", 298.15Q, true}, {"friese", 250.15Q, true}};
  for (const Case& c : cases)
    for (const real NH3 : {0.0Q, 0.1Q}) {
      SCOPED_TRACE(std::string(c.model) + (NH3 > 0 ? " with NH3" : ""));
      activity_test::clean_run(c.model);
      Phase whole, alone;
      for (Phase* q : {&whole, &alone}) {
        q->MOLES(1, 1) = 0.2Q, q->MOLES(1, 2) = 1, q->MOLES(2, 1) = 0.3Q, q->MOLES(2, 2) = 0.5Q, q->MOLES(2, 3) = 0.4Q;
        if (c.sodium) q->MOLES(1, 3) = 1, q->MOLES(2, 4) = 0.3Q;
        q->MOLES(3, 2) = NH3;
      }
      alone.variable(3, 1);
      int64 NCALLS = 1;
      for (const real WATER : {0.5Q, 5.0Q, 500.0Q}) {
        whole.MOLES(3, 1) = alone.MOLES(3, 1) = WATER;
        whole.call(0, c.t, NCALLS);
        alone.call(1, c.t, NCALLS);
        EXPECT_EQ(alone.GAMMA(3, 1), whole.GAMMA(3, 1)) << activity_test::e(alone.GAMMA(3, 1) - whole.GAMMA(3, 1));
        NCALLS = 2;
      }
    }
}

// The parameter set is recomputed whenever the temperature differs from that
// of the last set, by however little (one unit of the last place of 280 K is
// some 5e-32 K), whichever phase either call is for; a stored entry
// overwritten in between shows whether it was.
TEST_F(ActivityTest, TheParameterSetFollowsTheTemperatureAcrossBothPhases) {
  struct Case {
    real delta;
    int64 firstPhase, secondPhase;
    bool recomputed;
  };
  const real T = 280.0Q;
  for (const Case& c : {Case{0, 1, 1, false}, Case{0, 1, 2, false}, Case{0, 2, 1, false}, Case{1e-7Q, 1, 1, true},
                        Case{1e-7Q, 2, 1, true}, Case{5e-7Q, 1, 2, true}, Case{-2e-6Q, 2, 2, true},
                        Case{5e-32Q, 1, 1, true}}) {
    SCOPED_TRACE(fort::format("(ES10.2,2I2)", c.delta, c.firstPhase, c.secondPhase));
    activity_test::clean_run();
    Phase p = ionic_phase();
    p.call(2, T, 1, c.firstPhase);
    EXPECT_EQ(TLAST, T);
    const real kept = DOD_RELATED::B1CA(1, 3);
    DOD_RELATED::B1CA(1, 3) = 12345;
    p.call(2, T + c.delta, 2, c.secondPhase);
    if (c.recomputed) {
      EXPECT_EQ(TLAST, T + c.delta);
      EXPECT_NE(DOD_RELATED::B1CA(1, 3), 12345);
      EXPECT_LT(activity_test::rel(DOD_RELATED::B1CA(1, 3), kept), 1e-4Q);
    } else {
      EXPECT_EQ(TLAST, T);
      EXPECT_EQ(DOD_RELATED::B1CA(1, 3), 12345);
    }
  }
}

// A call under another model type than the call before, as in a process
// that solves problems of several models: it gives, to the last bit, what it
// gives as the first call of a run of its own model, whatever the model and
// the temperature of the call before. A set writes only its own entries
// (Model IV's like-ion mixing entries are none of Model III's), and at the
// same temperature the set of the model before would be used whole.
TEST_F(ActivityTest, AChangeOfModelTypeGivesTheCoefficientsOfARunOfItsOwn) {
  struct Case {
    const char* before;
    real beforeT;
    const char* model;
    real T;
  };
  // Every built-in ion but Br- and OH-.
  auto phase = [] {
    Phase p = ionic_phase();
    p.MOLES(1, 1) = 0.015Q;
    p.MOLES(1, 3) = 0.03Q;
    p.MOLES(2, 1) = 0.005Q;
    p.MOLES(2, 4) = 0.03Q;
    return p;
  };
  for (const Case& c : {Case{"friese", 181.15Q, "25oC", 298.15Q}, Case{"trop", 298.15Q, "25oC", 298.15Q},
                        Case{"25oC", 298.15Q, "friese", 298.15Q}, Case{"friese", 278.15Q, "trop", 294.2Q},
                        Case{"trop", 250.0Q, "trop", 294.2Q}}) {
    SCOPED_TRACE(std::string(c.before) + " then " + c.model);
    activity_test::clean_run(c.model);
    Phase alone = phase();
    alone.call(0, c.T);
    activity_test::clean_run(c.before);
    Phase first = phase(), second = phase();
    first.call(0, c.beforeT);
    MODELDEFINITION::ModelName = c.model;
    second.call(0, c.T);
    std::string differ;
    for (int64 r = 1; r <= 3; ++r)
      for (int64 i = 1; i <= 60; ++i)
        if (second.GAMMA(r, i) != alone.GAMMA(r, i)) differ += " (" + std::to_string(r) + "," + std::to_string(i) + ")";
    EXPECT_EQ(differ, "");
  }
}

TEST_F(ActivityTest, TheFirstCallWithIonsComputesTheSetAndCallsWithoutIonsNever) {
  Phase w;
  w.MOLES(3, 1) = 1, w.MOLES(3, 2) = 0.1Q;
  w.call(0, 298.15Q);
  EXPECT_EQ(TLAST, -99);
  EXPECT_EQ(DOD_RELATED::B1CA(1, 3), 0);
  Phase p = ionic_phase();
  p.call(0, 298.15Q);
  EXPECT_EQ(TLAST, 298.15Q);
  // "trop" at 298.15 K: the H+ / NO3- binary parameter.
  EXPECT_LT(fort::abs(DOD_RELATED::B1CA(1, 3) - 12.51328469Q), 1e-8Q) << activity_test::e(DOD_RELATED::B1CA(1, 3));
  // A later call without ions at another temperature leaves the set alone.
  w.call(0, 250.0Q);
  EXPECT_EQ(TLAST, 298.15Q);
}

TEST_F(ActivityTest, TheModelTypeIsMatchedWithoutItsTrailingBlanksAndOtherwiseStops) {
  MODELDEFINITION::ModelName = "trop      ";
  Phase p = ionic_phase();
  EXPECT_EQ(activity_test::stop_of([&] { p.call(0); }).status, -1);
  activity_test::clean_run("Trop");
  // A call without ions needs no parameter set.
  Phase w;
  w.MOLES(3, 1) = 1, w.MOLES(3, 2) = 0.1Q;
  EXPECT_EQ(activity_test::stop_of([&] { w.call(0); }).status, -1);
  const activity_test::Stop s = activity_test::stop_of([&] { p.call(0); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"", " Error - model type (Trop) not recognised when setting DOD",
                                                " model parameter values. Stop in routine Activity_Coeffs."}));
}

TEST_F(ActivityTest, ArgumentsOfAnotherShapeStopWithTheirExtents) {
  fort::FArray<int64, 2> list60("LIST_VARIABLES", 3, 60);
  fort::FArray<real, 2> moles("MOLES_SPECIES", 3, 60), gamma("ACTCOEFFS_SPECIES", 3, 60);
  list60.fill(0);
  moles.fill(0);
  moles(3, 1) = 1;
  const activity_test::Stop s = activity_test::stop_of(
      [&] { ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(0, list60, 298.15Q, moles, 1, gamma, 1, 1); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"", " Error - the shape of one or more of the following arguments",
                                                " is incorrect. Stop in routine Activity_Coeffs.",
                                                "   Shape of List_Variables =  3 60,",
                                                "   Shape of Moles_Species  =  3 60,",
                                                "   Shape of ActCoeffs_Species =  3 60."}));
  fort::FArray<int64, 2> list("LIST_VARIABLES", 3, fort::Dim(0, 60));
  fort::FArray<real, 2> wide("ACTCOEFFS_SPECIES", 9, 60);
  const activity_test::Stop t = activity_test::stop_of(
      [&] { ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(0, list, 298.15Q, moles, 1, wide, 1, 1); });
  EXPECT_EQ(t.status, 1);
  ASSERT_EQ(t.lines.size(), 6u);
  EXPECT_EQ(t.lines[3], "   Shape of List_Variables =  3 61,");
  EXPECT_EQ(t.lines[5], "   Shape of ActCoeffs_Species =  9 60.");
}

TEST_F(ActivityTest, TheLoopLimitIsTheLastSpeciesPresent) {
  struct Case {
    std::vector<real> x;
    int64 limit;
  };
  for (const Case& c : {Case{{0.1Q, 0.2Q, 0}, 2}, Case{{0, 0, 0}, 3}, Case{{0, 0, 0.1Q}, 3}, Case{{0.1Q, 0, 0}, 1},
                        Case{{0.1Q, -0.1Q, 0}, 1}}) {
    fort::FArray<real, 1> x("XSPECIES", 3);
    for (int64 i = 1; i <= 3; ++i) x(i) = c.x[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(ACTCOEFFCALCS_ROUTINES::ITERINDEX(x, 3), c.limit);
  }
}

}  // namespace
