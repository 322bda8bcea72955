// Results without a liquid phase whose solids could feed one that the result
// processing would keep, and liquids beyond the range of compositions that
// the parameters of Model IV hold for.
#include <string>

#include "activity/actcoeffcalcs_routines.h"
#include "diagnostics_support.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "thermo/chemmodel_routines.h"

namespace {

using namespace diag_test;
using namespace ERROR_ROUTINES;
using namespace TRIAL_LIQUIDS;

constexpr real kWaterPerKg = 55.508681Q;

// ------------------------------------------------------------ liquids that solids feed

// Solid (NH4)2SO4 at 278.15 K beside its gases NH3 and H2SO4 at its
// decomposition constant, in 1 m3 of air at a fixed humidity: the dry
// results of a closed box below the salt's deliquescence.
class SolidsFeedALiquid : public DiagnosticsTest {
 public:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    T = 278.15Q;
    for (const auto& [t, s] : {std::pair<int64, int64>{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {5, 4}, {5, 5},
                               {4, 10}, {4, 11}, {4, 12}})
      OPT(t, s) = 2;
    OPT(5, 1) = 1;
  }
  // AMOUNT mol of the solid; its gases at 2x and x atm with (2x)^2 x = K,
  // NH3 left out of the gas when the gas option keeps it out.
  void dry_ammonium_sulfate(real AMOUNT, bool ammoniaGas) {
    MOLES.fill(0);
    const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 10, 1, 4, 2, 5, 1);
    const real x = fort::exp(fort::log(K / 4) / 3);
    std::vector<std::pair<int64, real>> gp = {{5, x}, {1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}};
    if (ammoniaGas) gp.emplace_back(4, 2 * x);
    OPT(5, 4) = ammoniaGas ? 2 : 3;
    set_pressures(gp);
    MOLES(4, 10) = AMOUNT;
  }
  Feeding feeds() { return SOLIDS_FEED_A_LIQUID(RH, T, P, V, OPT, AR, MOLES); }
};

// In 1 m3 at 278.15 K the NH3 that 1e-5 mol of the salt gives up to the gas
// at RH 0.79 leaves an acidic liquid holding some 1e-4 of its sulfate, which
// is kept; 2e-4 mol gives up as much NH3, a liquid of 1.7e-5 of its sulfate
// (with half of it as HSO4-), still kept; 5e-4 and 1e-3 mol, liquids of
// 7e-6 and 3e-6 of it, traces that the result processing would drop but the
// solver's tries may find larger; 0.1 mol, a liquid of 3e-8, which is not
// looked for. With the NH3 kept out of the gas the salt dissolves only above
// its deliquescence, however much of it there is: at 298.15 K that is 79.9 %
// (Tang and Munkelwitz 1993, which the model meets); at the deliquescence
// itself dissolving gains less than the tolerance of the equilibrium tests.
TEST_F(SolidsFeedALiquid, AmmoniumSulfateFeedsAKeptLiquidGivingUpAmmoniaOrAboveItsDeliquescence) {
  struct Case {
    real t, rh, amount;
    bool ammoniaGas;
    Feeding feeds;
  };
  constexpr Feeding None = Feeding::None, Trace = Feeding::Trace, Kept = Feeding::Kept;
  const Case cases[] = {{278.15Q, 0.79Q, 1e-5Q, true, Kept},    {278.15Q, 0.765Q, 1e-5Q, true, Kept},
                        {278.15Q, 0.79Q, 2e-4Q, true, Kept},    {278.15Q, 0.79Q, 5e-4Q, true, Trace},
                        {278.15Q, 0.79Q, 1e-3Q, true, Trace},   {278.15Q, 0.79Q, 0.1Q, true, None},
                        {278.15Q, 0.79Q, 1e-5Q, false, None},   {298.15Q, 0.795Q, 0.1Q, false, None},
                        {298.15Q, 0.7995Q, 0.1Q, false, None},  {298.15Q, 0.805Q, 0.1Q, false, Kept}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::to_string(c.t) + " " + fort::to_string(c.rh) + " " + fort::to_string(c.amount) +
                 (c.ammoniaGas ? " NH3" : ""));
    T = c.t;
    RH = c.rh;
    dry_ammonium_sulfate(c.amount, c.ammoniaGas);
    Feeding fed = Feeding::None;
    const Written w = written([&] { fed = feeds(); });
    EXPECT_EQ(static_cast<int64>(fed), static_cast<int64>(c.feeds));
    EXPECT_TRUE(w.records.empty() && !w.stopped);
  }
}

// Solid NH4Cl (1e-5 mol) in Model IV at 268.15 K, alone and beside the double
// salt Na2SO4.(NH4)2SO4.4H2O, as the dry results of a fixed humidity. The
// model's water activity of NH4Cl falls to some 0.6 near 25 mol/kg and rises
// again as the liquid loses more water, so a trial liquid of the salt at RH
// 0.87 meets the humidity twice, and its driest and wettest waters both lie
// above it; the salt dissolves from RH 0.84 on the branch of the dilute
// solution, which the water search must find wherever it starts: afresh, or
// from the root of a search before it, dilute or near-anhydrous
// (ln(water / ions) 3 and -5).
TEST_F(SolidsFeedALiquid, AmmoniumChlorideOfModelIVDissolvesOnTheBranchOfTheDiluteSolution) {
  struct Case {
    real rh;
    bool doubleSalt, dissolves;
  };
  const Case cases[] = {{0.80Q, false, false}, {0.87Q, false, true}, {0.87Q, true, true}, {0.80Q, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::to_string(c.rh) + (c.doubleSalt ? " beside the double salt" : ""));
    start("friese");
    T = 268.15Q;
    RH = c.rh;
    MOLES.fill(0);
    for (const auto& [t, s] : {std::pair<int64, int64>{1, 2}, {1, 3}, {2, 2}, {2, 4}, {3, 1}, {4, 17}, {4, 24}})
      OPT(t, s) = 2;
    OPT(5, 1) = 1;
    set_pressures({{1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}});
    MOLES(4, 17) = 1e-5Q;
    if (c.doubleSalt) MOLES(4, 24) = 5e-6Q;
    const Feeding expected = c.dissolves ? Feeding::Kept : Feeding::None;
    EXPECT_TRUE(feeds() == expected);
    for (const real start : {3.0Q, -5.0Q}) {
      TRIAL_LIQUIDS::new_problem();  // no water kept from the search before
      TRIAL_LIQUIDS::WaterSearched = true;
      TRIAL_LIQUIDS::LastWaterRoot = start;
      EXPECT_TRUE(feeds() == expected) << fort::to_string(start);
    }
  }
}

// The test is made after every optimiser call that ends without a liquid and
// again for the report: a second test of the same result at the same
// humidity takes the waters of the first, and finds the same liquid to the
// last digit; another humidity, or another problem, searches afresh.
TEST_F(SolidsFeedALiquid, ASecondTestAtTheSameHumidityTakesTheWatersOfTheFirst) {
  RH = 0.79Q;
  dry_ammonium_sulfate(1e-5Q, true);
  TRIAL_LIQUIDS::new_problem();
  ASSERT_TRUE(feeds() == Feeding::Kept);
  const int64 searched = TRIAL_LIQUIDS::nKnownWaters;
  const real water = TRIAL_LIQUIDS::FED_LIQUID(3, 1);
  EXPECT_GT(searched, 0);
  EXPECT_TRUE(feeds() == Feeding::Kept);
  EXPECT_EQ(TRIAL_LIQUIDS::nKnownWaters, searched);
  EXPECT_EQ(TRIAL_LIQUIDS::FED_LIQUID(3, 1), water);

  RH = 0.78Q;
  dry_ammonium_sulfate(1e-5Q, true);
  EXPECT_TRUE(feeds() == Feeding::Kept);
  EXPECT_GT(TRIAL_LIQUIDS::nKnownWaters, searched);
  EXPECT_LT(TRIAL_LIQUIDS::FED_LIQUID(3, 1), water);

  TRIAL_LIQUIDS::new_problem();
  EXPECT_EQ(TRIAL_LIQUIDS::nKnownWaters, 0);
}

// A result with a liquid phase, or without anything that fixes the water's
// activity (a total of water kept in the particle, no ice), is not tested.
TEST_F(SolidsFeedALiquid, NeedsAResultWithoutALiquidAndAWaterActivity) {
  dry_ammonium_sulfate(1e-5Q, true);
  MOLES(3, 1) = 1e-3Q;
  MOLES(1, 2) = 2e-6Q;
  MOLES(2, 2) = 1e-6Q;
  EXPECT_TRUE(feeds() == Feeding::None);

  // At 263.15 K the water activity of ice (0.906) lies above the salt's
  // deliquescence: with ice the salt dissolves, without it nothing is tested.
  T = 263.15Q;
  dry_ammonium_sulfate(1e-5Q, false);
  OPT(5, 1) = 3;
  MOLES(5, 1) = 0;
  EXPECT_TRUE(feeds() == Feeding::None);
  OPT(4, 1) = 2;
  MOLES(4, 1) = 1e-3Q;
  EXPECT_TRUE(feeds() == Feeding::Kept);
}

// The trial liquids go through the activity model: the test leaves its flags
// of unsymmetrical mixing as the solver set them.
TEST_F(SolidsFeedALiquid, TheActivityModelIsLeftAsTheSolverSetIt) {
  dry_ammonium_sulfate(1e-5Q, true);
  DOD_ROUTINES::UNSYMIDARRAY.fill(0);
  DOD_ROUTINES::UNSYMIDARRAY(2, 1) = 1;
  EXPECT_TRUE(feeds() == Feeding::Kept);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(2, 1), 1);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 2), 0);
}

// ------------------------------------------------------------ liquids beyond the model's range

const char* const kOutsideTheRange =
    "\n"
    "  Warning: the aqueous phase lies outside the range of the\n"
    "  model, which holds for solutions of these ions only below\n"
    "  the saturation of their salts, on the branch that a dilute\n"
    "  solution follows as it loses water. This result is not valid.\n";

// An NH4Cl solution in Model IV at 263.15 K. The model's water activity of
// NH4Cl falls from 1 to about 0.61 near 20 to 25 mol/kg, rises past 1 near 50
// mol/kg and falls again beyond 1000 mol/kg; its saturation molality is 4.87
// mol/kg.
class LiquidRange : public DiagnosticsTest {
 public:
  void SetUp() override { model("friese"); }
  void model(const char* name) {
    start(name);
    DOD_RELATED::reset_state();
    ACTCOEFFCALCS_ROUTINES::reset_state();
    T = 263.15Q;
  }
  // 1e-5 mol of the salt (NH4+ and the anion) with WATER mol of water per mol.
  void solution(int64 anion, real WATER) {
    MOLES.fill(0);
    MOLES(1, 2) = 1e-5Q;
    MOLES(2, anion) = 1e-5Q;
    MOLES(3, 1) = WATER * 1e-5Q;
  }
  Twice check() {
    return run_twice([&](bool& flag, bool print) { ERROR_LIQRANGE(T, AR, MOLES, flag, print); });
  }
};

// The dilute solutions of RH 0.89 (15.8 mol of water per mol) and RH 0.85
// (4.85 mol/kg) lie in the range; a solution of 5.5 mol/kg on the same branch
// is supersaturated, and the liquid of the far branch at RH 0.85 (1.76e-9 mol
// of water, 3e5 mol/kg), which a more dilute solution of its ions reaches
// only past saturation, lies outside it. Beside its salt, a solution's own
// saturation is the saturation test's to judge.
TEST_F(LiquidRange, AnAmmoniumChlorideSolutionBeyondItsSaturationIsOutside) {
  struct Case {
    real waterPerMol;
    bool besideTheSalt, outside;
  };
  const Case cases[] = {{15.8Q, false, false},
                        {kWaterPerKg / 4.85Q, false, false},
                        {kWaterPerKg / 5.5Q, false, true},
                        {kWaterPerKg / 5.5Q, true, false},
                        {1.76e-4Q, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::to_string(c.waterPerMol) + (c.besideTheSalt ? " beside NH4Cl" : ""));
    solution(4, c.waterPerMol);
    if (c.besideTheSalt) MOLES(4, 17) = 1e-5Q;
    const Twice t = check();
    EXPECT_EQ(t.flag, c.outside);
    EXPECT_EQ(text(t.printed.records),
              c.outside ? std::string(kOutsideTheRange) +
                              "  The liquid, or a more dilute one of the same solutes, is\n"
                              "  supersaturated with:\n"
                              "   NH4Cl \n"
                              : std::string());
  }
}

// NaCl solutions, which the model holds up to their saturation (6.15 mol/kg
// at 298.15 K, CRC Handbook of Chemistry and Physics, aqueous solubility of
// inorganic compounds; a little lower in the cold): 5 mol/kg lies within the
// range, 8 mol/kg, supersaturated, outside it, at 263.15 and 298.15 K.
TEST_F(LiquidRange, ASodiumChlorideSolutionBeyondItsSaturationIsOutside) {
  struct Case {
    real t, molality;
    bool outside;
  };
  const Case cases[] = {{263.15Q, 5, false}, {263.15Q, 8, true}, {298.15Q, 5, false}, {298.15Q, 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::to_string(c.t) + " K, " + fort::to_string(c.molality) + " mol/kg");
    T = c.t;
    MOLES.fill(0);
    MOLES(1, 3) = 1e-5Q;
    MOLES(2, 4) = 1e-5Q;
    MOLES(3, 1) = 1e-5Q / c.molality * kWaterPerKg;
    const Twice t = check();
    EXPECT_EQ(t.flag, c.outside);
    EXPECT_EQ(text(t.printed.records), c.outside ? std::string(kOutsideTheRange) +
                                                       "  The liquid, or a more dilute one of the same solutes, is\n"
                                                       "  supersaturated with:\n"
                                                       "   NaCl \n"
                                                 : std::string());
  }
}

// The liquid of a Model IV result at 286.73 K, at saturation beside NaCl and
// Na2SO4.10H2O (Na+ 7.0, Cl- 4.5, SO4-- 0.56 mol/kg, water activity 0.726): a
// more dilute solution of its ions is supersaturated with the decahydrate,
// whose saturation ratio carries the water activity to the tenth power and
// falls back below 1 as the liquid concentrates. It lies within the range.
TEST_F(LiquidRange, ALiquidBesideAHydrateBeyondItsCrossingIsWithin) {
  T = 286.73Q;
  MOLES.fill(0);
  MOLES(1, 3) = 1.07773e-9Q;
  MOLES(2, 2) = 8.66983e-11Q;
  MOLES(2, 4) = 6.94328e-10Q;
  MOLES(2, 6) = 2.10004e-10Q;
  MOLES(3, 1) = 8.52535e-9Q;
  MOLES(4, 19) = 2.5658e-9Q;
  MOLES(4, 27) = 1.3991e-7Q;
  const Twice t = check();
  EXPECT_FALSE(t.flag);
  EXPECT_TRUE(t.printed.records.empty());
}

// A sodium hydroxide liquid of 119 mol/kg of ions, with a little nitrate,
// beside NaNO3 at 323.07 K (the water fixed at 3.2e-6 mol): on the line of
// its dilution the water activity keeps falling, but a solution of 102 mol/kg
// is supersaturated with NaNO3, which the liquid's own saturation is not: the
// line leaves the salt's saturation between 64 and 119 mol/kg, which only the
// points counted from the dilute end at 0.05 mol/kg see.
TEST_F(LiquidRange, ALiquidPastTheSaturationOfAnAnhydrousSaltOnItsDilutionLineIsOutside) {
  T = 323.07Q;
  MOLES.fill(0);
  MOLES(1, 3) = 3.45009e-6Q;
  MOLES(2, 3) = 7.29433e-9Q;
  MOLES(2, 6) = 3.44280e-6Q;
  MOLES(3, 1) = 3.22184e-6Q;
  MOLES(4, 25) = 3.7406e-8Q;
  const Twice t = check();
  EXPECT_TRUE(t.flag);
  EXPECT_EQ(text(t.printed.records), std::string(kOutsideTheRange) +
                                         "  The liquid, or a more dilute one of the same solutes, is\n"
                                         "  supersaturated with:\n"
                                         "   NaNO3 \n");
}

// Without a salt that could form, the far branch is found by its water
// activity, which has stopped falling on the way from the dilute solution:
// at 3e5 mol/kg (1.76e-4 mol of water per mol) it lies above the lowest of
// the line, 0.62; at 1.1e6 mol/kg (1e-5 mol per mol) it has fallen again, to
// 0.41, below every more dilute solution's.
TEST_F(LiquidRange, TheFarBranchIsFoundByItsWaterActivity) {
  AR(REFERENCE2::IFLAG_REACTIONS_R(4, 17)) = 0;
  for (const real water : {1.76e-4Q, 1e-5Q}) {
    SCOPED_TRACE(fort::to_string(water));
    solution(4, water);
    const Twice t = check();
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(text(t.printed.records), std::string(kOutsideTheRange) +
                                           "  Its water activity lies beyond the lowest that a dilute\n"
                                           "  solution of its solutes reaches on that branch.\n");
  }
  solution(4, 15.8Q);
  EXPECT_FALSE(check().flag);
}

// The verdict of a liquid on the far branch gives where that branch begins,
// the lowest water activity of its dilution line, which the solver's later
// tries hold the liquid below: NH4Cl near 20 to 25 mol/kg at 263.15 K, 40 to
// 50 of ions, the point of 51.2, with the salt switched off or able to form
// (the line then passes its saturation first). A liquid supersaturated on the
// near branch (NaCl of 8 mol/kg) gives none. The solver keeps the verdict of
// the result it keeps, and the report prints that verdict.
TEST_F(LiquidRange, TheVerdictGivesWhereTheFarBranchBegins) {
  solution(4, 1.76e-4Q);
  RangeVerdict r = LIQUID_RANGE(T, AR, MOLES);
  EXPECT_TRUE(r.outside);
  EXPECT_EQ(r.salt, 17);
  EXPECT_EQ(r.farBranchMolality, 51.2Q);
  AR(REFERENCE2::IFLAG_REACTIONS_R(4, 17)) = 0;
  r = LIQUID_RANGE(T, AR, MOLES);
  EXPECT_TRUE(r.outside);
  EXPECT_EQ(r.salt, 0);
  EXPECT_EQ(r.farBranchMolality, 51.2Q);

  MOLES.fill(0);
  MOLES(1, 3) = 1e-5Q;
  MOLES(2, 4) = 1e-5Q;
  MOLES(3, 1) = 1e-5Q / 8 * kWaterPerKg;
  r = LIQUID_RANGE(T, AR, MOLES);
  EXPECT_TRUE(r.outside);
  EXPECT_EQ(r.salt, 27);
  EXPECT_EQ(r.farBranchMolality, 0);

  RESULT_RANGE = r;
  bool flag = false;
  const Written w = written([&] { RESULT_RANGE_TEST(flag, true); });
  EXPECT_TRUE(flag);
  EXPECT_EQ(text(w.records), std::string(kOutsideTheRange) +
                                 "  The liquid, or a more dilute one of the same solutes, is\n"
                                 "  supersaturated with:\n"
                                 "   NaCl \n");
  RESULT_RANGE = RangeVerdict{};
  flag = false;
  EXPECT_TRUE(written([&] { RESULT_RANGE_TEST(flag, true); }).records.empty());
  EXPECT_FALSE(flag);
}

// The model states its limit for Na+, and for NH4+ with a halide: an
// ammonium nitrate liquid of the same water, and any liquid of the other
// models, are not tested.
TEST_F(LiquidRange, OnlyTheCompositionsTheModelLimitsAreTested) {
  solution(3, 1.76e-4Q);
  EXPECT_FALSE(check().flag);
  model("trop");
  solution(4, 1.76e-4Q);
  EXPECT_FALSE(check().flag);
}

TEST_F(LiquidRange, TheActivityModelIsLeftAsTheSolverSetIt) {
  solution(4, 1.76e-4Q);
  DOD_ROUTINES::UNSYMIDARRAY.fill(0);
  DOD_ROUTINES::UNSYMIDARRAY(1, 2) = 1;
  check();
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 2), 1);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(2, 1), 0);
}

}  // namespace
