// Results without a liquid phase whose solids could feed one that the result
// processing would keep, and liquids beyond the range of compositions that
// the parameters of Model IV hold for.
#include <algorithm>
#include <functional>
#include <string>

#include <vector>

#include "activity/actcoeffcalcs_routines.h"
#include "diagnostics/trial_liquids_internal.h"
#include "diagnostics/water_search.h"
#include "diagnostics_support.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/thermodata.h"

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
// (Tang and Munkelwitz 1993, which the model meets at 79.97 %); just above
// it, at 80.00 %, dissolving gains less than the tolerance of the
// equilibrium tests, and at 80.05 % more.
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
                        {298.15Q, 0.8000Q, 0.1Q, false, None},  {298.15Q, 0.8005Q, 0.1Q, false, Kept},
                        {298.15Q, 0.805Q, 0.1Q, false, Kept}};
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
// (ln(water / ions) 3 and -5). Beside the double salt a liquid of the two
// forms already at RH 0.80 (the solver's result there is a solution beside
// Na2SO4.10H2O), not at 0.75 (solid NH4Cl beside the double salt).
TEST_F(SolidsFeedALiquid, AmmoniumChlorideOfModelIVDissolvesOnTheBranchOfTheDiluteSolution) {
  struct Case {
    real rh;
    bool doubleSalt;
    Feeding feeds;
  };
  const Case cases[] = {{0.80Q, false, Feeding::None},
                        {0.87Q, false, Feeding::Kept},
                        {0.87Q, true, Feeding::Kept},
                        {0.80Q, true, Feeding::Kept},
                        {0.75Q, true, Feeding::None}};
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
    EXPECT_EQ(static_cast<int64>(feeds()), static_cast<int64>(c.feeds));
    for (const real start : {3.0Q, -5.0Q}) {
      TRIAL_LIQUIDS::new_problem();  // no water kept from the search before
      TRIAL_LIQUIDS::WaterSearched = true;
      TRIAL_LIQUIDS::LastWaterRoot = start;
      EXPECT_EQ(static_cast<int64>(feeds()), static_cast<int64>(c.feeds)) << fort::to_string(start);
    }
  }
}

// The test of a result's gas is made after every optimiser call that ends
// without a liquid and again for the report, each time with the same trial
// compositions: a second test of the same result at the same humidity takes
// the waters of the first; another humidity, or another problem, searches
// afresh. The test of its solids, made once a problem, keeps none of its own
// searches, which would push those of the gas test out of their store. The
// dry (NH4)2SO4 beside 4e-8 mol of HNO3(g), which the gas test tries.
TEST_F(SolidsFeedALiquid, TheWaterSearchesOfTheGasTestAreKeptAndThoseOfTheSolidsTestNot) {
  OPT(2, 3) = OPT(5, 2) = 2;
  RH = 0.79Q;
  dry_ammonium_sulfate(1e-5Q, true);
  MOLES(5, 2) = 4e-8Q;
  TRIAL_LIQUIDS::new_problem();
  auto gas_test = [&] {
    bool gas = false, solid = false;
    ERROR_FORMATION(RH, T, P, V, OPT, AR, MOLES, gas, solid, false);
  };
  gas_test();
  const int64 searched = TRIAL_LIQUIDS::nKnownWaters;
  EXPECT_GT(searched, 0);
  EXPECT_TRUE(feeds() == Feeding::Kept);
  EXPECT_EQ(TRIAL_LIQUIDS::nKnownWaters, searched);
  gas_test();
  EXPECT_EQ(TRIAL_LIQUIDS::nKnownWaters, searched);

  RH = 0.78Q;
  dry_ammonium_sulfate(1e-5Q, true);
  MOLES(5, 2) = 4e-8Q;
  gas_test();
  EXPECT_GT(TRIAL_LIQUIDS::nKnownWaters, searched);

  TRIAL_LIQUIDS::new_problem();
  EXPECT_EQ(TRIAL_LIQUIDS::nKnownWaters, 0);
}

// The trial liquids keep the energy of each ion at the temperature of a
// test, for that test alone: a test at the same temperature with other
// species data (the Gibbs energy of formation of NH4+ changed by 1 kJ/mol)
// takes those, as the Gibbs energy of the liquid it leaves shows.
TEST_F(SolidsFeedALiquid, EachTestTakesTheEnergiesOfItsIonsFromTheDataOfTheTest) {
  dry_ammonium_sulfate(1e-5Q, true);
  const real RT = diagnostics_shared::R * T;
  EXPECT_TRUE(feeds() == Feeding::Kept);
  const real BEFORE = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, kCation, kNH4);
  THERMODATA::G_SPECIES_R(kCation, kNH4) = THERMODATA::G_SPECIES_R(kCation, kNH4) + 1000;
  EXPECT_NE(CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, kCation, kNH4), BEFORE);
  feeds();
  GasSide g;
  g.T = T;
  g.LNH = fort::log(RH);
  TRIALMOLES.fill(0);
  TRIALMOLES(kCation, kNH4) = 2;
  TRIALMOLES(kAnion, kSO4) = 1;
  real G = 0;
  ASSERT_TRUE(ions_in_liquid(g, 0, G, nullptr, TrialWater::Searched));
  const real TOTAL = TRIALMOLES(3, 1) + 3;
  real EXPECTED = 0;
  for (const auto& [t, s] : {std::pair<int64, int64>{kCation, kNH4}, {kAnion, kSO4}})
    EXPECTED = EXPECTED + TRIALMOLES(t, s) * (CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, t, s) / RT +
                                              fort::log(TRIALMOLES(t, s) / TOTAL * TRIALCOEFFS(t, s)));
  EXPECT_LT(fort::abs(G - EXPECTED), 1.0E-28Q) << fort::to_string(G - EXPECTED);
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

// ------------------------------------------------------------ liquids that solids feed together

// The dry results of two solids at a fixed humidity in 1 m3 of air, their
// gases left out: each salt alone lies below its deliquescence, and a
// liquid saturated with both (the mutual deliquescence of the mixed
// particle) lies below either.
class SolidsFeedALiquidTogether : public DiagnosticsTest {
 public:
  // The species of the model that are variables, the water at RH.
  void variables(const std::vector<std::pair<int64, int64>>& species) {
    for (const auto& [t, s] : species) OPT(t, s) = 2;
    OPT(5, 1) = 1;
  }
  Feeding feeds() { return SOLIDS_FEED_A_LIQUID(RH, T, P, V, OPT, AR, MOLES); }
  // The totals of the primaries H+, NH4+, Na+, SO4-- and NO3- in A.
  std::vector<real> primaries(const fort::FArray<real, 2>& A) {
    std::vector<real> totals;
    for (const auto& [t, s] : {std::pair<int64, int64>{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}})
      totals.push_back(GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, s, A, "a"));
    return totals;
  }
  // The dry result of 1e-6 mol each of the salts a and b in Model IV at
  // temperature t and humidity rh, its ions ions, and what it feeds.
  Feeding two_salts(real t, real rh, int64 a, int64 b, std::vector<std::pair<int64, int64>> ions) {
    start("friese");
    T = t;
    RH = rh;
    ions.insert(ions.end(), {{3, 1}, {4, a}, {4, b}});
    variables(ions);
    set_pressures({{1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}});
    MOLES(4, a) = 1e-6Q;
    MOLES(4, b) = 1e-6Q;
    return feeds();
  }
  GasSide gas_side() {
    GasSide g;
    g.T = T;
    g.LNH = fort::log(RH);
    g.active = &AR;
    return g;
  }
  // The Gibbs energy over RT of the ions ION (rows 1 and 2; H+ and sulfate
  // as totals in (1, 1) and (2, 2)) in a liquid at the humidity, the sulfate
  // shared between SO4-- and HSO4- at the liquid's own equilibrium (the
  // share of least energy, each with its water matched), their potentials
  // in MU; TRIALMOLES holds the liquid.
  real own_speciation(const real (&ION)[3][61], IonPotentials& MU) {
    const GasSide g = gas_side();
    auto energy = [&](real Y) {
      TRIALMOLES.fill(0);
      for (int64 t = kCation; t <= kAnion; ++t)
        for (int64 s = 1; s <= 60; ++s) TRIALMOLES(t, s) = ION[t][s];
      real G = 0;
      EXPECT_TRUE(ions_in_liquid(g, 1 / (1 + fort::exp(-Y)), G, &MU, TrialWater::Searched));
      return G;
    };
    real best = -12;
    for (real Y = -12; Y <= 12; Y = Y + 1)
      if (energy(Y) < energy(best)) best = Y;
    real A = best - 1, B = best + 1;
    const real R = (fort::sqrt(real(5)) - 1) / 2;
    while (B - A > 1.0E-6Q) {
      const real C = B - R * (B - A), D = A + R * (B - A);
      if (energy(C) < energy(D)) {
        B = D;
      } else {
        A = C;
      }
    }
    return energy((A + B) / 2);
  }
  // The liquid that the last test fed, per formula unit dissolved (H+ and
  // sulfate as totals in ION), its water matched to the humidity once more:
  // its Gibbs energy over RT less that of the sources it takes (SOURCES).
  // The ions are those of the sources, in charge balance, at the water
  // activity imposed (as fed, and again), within the range of the model,
  // and lower than the sources by more than the tolerance.
  real fed_change(real (&ION)[3][61], real& SOURCES) {
    const fort::FArray<real, 2> LIQUID = FED_LIQUID;
    const real H = LIQUID(1, 1) + LIQUID(2, 1), S = LIQUID(2, 2) + LIQUID(2, 1);
    EXPECT_LT(fort::abs(LIQUID(1, 1) + LIQUID(1, 2) + LIQUID(1, 3) - LIQUID(2, 1) - 2 * LIQUID(2, 2) -
                        LIQUID(2, 3) - LIQUID(2, 4)),
              1.0E-25Q);
    {
      TRIALMOLES = LIQUID;
      real TOTAL = 0;
      for (int64 t = 1; t <= 3; ++t)
        for (int64 s = 1; s <= 60; ++s) TOTAL = TOTAL + TRIALMOLES(t, s);
      ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(0, TRIALLIST, T, TRIALMOLES, TOTAL, TRIALCOEFFS, 1, 1);
      const real EXCESS = fort::log(TRIALMOLES(3, 1) / TOTAL * TRIALCOEFFS(3, 1)) - fort::log(RH);
      EXPECT_LT(fort::abs(EXCESS), 1.0E-8Q) << fort::to_string(EXCESS);
      // At its own speciation: HSO4- in equilibrium with H+ and SO4--.
      auto mu = [&](int64 t, int64 s) {
        return CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, t, s) / (diagnostics_shared::R * T) +
               fort::log(TRIALMOLES(t, s) / TOTAL * TRIALCOEFFS(t, s));
      };
      if (LIQUID(1, 1) > 0 && LIQUID(2, 1) > 0 && LIQUID(2, 2) > 0) {
        const real DERIV = mu(2, 1) - mu(1, 1) - mu(2, 2);
        EXPECT_LT(fort::abs(DERIV), 1.0E-3Q) << fort::to_string(DERIV);
      }
    }
    TRIALMOLES.fill(0);
    for (auto& row : ION)
      for (real& v : row) v = 0;
    for (int64 t = kCation; t <= kAnion; ++t)
      for (int64 s = 1; s <= 60; ++s) TRIALMOLES(t, s) = ION[t][s] = LIQUID(t, s);
    ION[kCation][kH] = H;
    ION[kAnion][kSO4] = S;
    ION[kAnion][kHSO4] = 0;
    real G = 0;
    EXPECT_TRUE(ions_in_liquid(gas_side(), H > 0 && S > 0 ? LIQUID(2, 1) / fort::min(H, S) : real(0), G, nullptr,
                               TrialWater::Searched));
    real TOTAL = TRIALMOLES(3, 1);
    for (int64 t = kCation; t <= kAnion; ++t)
      for (int64 s = 1; s <= 60; ++s) TOTAL = TOTAL + TRIALMOLES(t, s);
    EXPECT_LT(fort::abs(fort::log(TRIALMOLES(3, 1) / TOTAL * TRIALCOEFFS(3, 1)) - fort::log(RH)), 1.0E-8Q);
    EXPECT_FALSE(on_far_branch(T, AR));
    SOURCES = 0;
    for (int64 k = 0; k < nFedSources; ++k)
      SOURCES = SOURCES + FED_WEIGHTS[k] * CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 4, FED_INDICES[k]) /
                              (diagnostics_shared::R * T);
    EXPECT_LT(G - SOURCES, fort::log(1 - diagnostics_shared::kTolerance)) << fort::to_string(G - SOURCES);
    return G - SOURCES;
  }
};

// (NH4)2SO4 (1.6e-3 mol) and letovicite (NH4)3H(SO4)2 (2e-4 mol) in Model
// II at 294.2 K, an ammonium-to-sulfate ratio of 1.9: neither salt alone
// feeds a liquid at RH 0.70, but a liquid of mostly letovicite with a
// little (NH4)2SO4 does (the solver's equilibrium there is a liquid, more
// acidic than letovicite, beside (NH4)2SO4). At RH 0.60 no liquid of the
// two does. The start of the solver's last try moves half of that liquid
// out of the solids, keeping every primary's total.
TEST_F(SolidsFeedALiquidTogether, LetoviciteDissolvesBesideAmmoniumSulfateBelowTheDeliquescenceOfEither) {
  T = 294.2Q;
  variables({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {4, 10}, {4, 11}});
  struct Case {
    real rh;
    Feeding feeds;
  };
  const Case cases[] = {{0.60Q, Feeding::None}, {0.70Q, Feeding::Kept}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::to_string(c.rh));
    RH = c.rh;
    MOLES.fill(0);
    set_pressures({{1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}});
    MOLES(4, 10) = 1.6e-3Q;
    MOLES(4, 11) = 2e-4Q;
    EXPECT_TRUE(feeds() == c.feeds);
  }
  ASSERT_EQ(nFedSources, 2);
  fort::FArray<real, 2> START("start", 9, 60);
  START = MOLES;
  ASSERT_TRUE(START_FROM_FED_LIQUID(START));
  EXPECT_LT(START(4, 11), MOLES(4, 11));
  EXPECT_LE(START(4, 10), MOLES(4, 10));
  EXPECT_GT(START(1, 1) + START(2, 1), 0);  // an acidic liquid
  EXPECT_GT(START(3, 1), MOLES(3, 1));
  const std::vector<real> before = primaries(MOLES), after = primaries(START);
  for (std::size_t k = 0; k < before.size(); ++k)
    EXPECT_LT(fort::abs(after[k] - before[k]), 1.0E-25Q + 1.0E-20Q * before[k]) << k;
}

// (NH4)2SO4 beside NH4HSO4 (1e-6 mol each, letovicite not a species of the
// problem) at RH 0.35, in Models II (283.15 K), III and IV (298.15 K). Alone,
// neither salt feeds a liquid; together they feed one near the ratio of
// letovicite, lower than the salts by 0.01 to 0.2 RT a formula unit, which
// the result processing would keep. The energy of a liquid's ions at the
// water activity imposed is not convex in them (nor in any model at any
// temperature scanned), so no plane of a liquid searched before bounds a
// pair's liquids: a bound taken from the plane of the NH4HSO4 liquid at the
// two ends of this pair's cone, (NH4)2SO4 alone and sulfuric acid, lies above
// this liquid, and a pair ruled out by it stayed unsearched, its dry result
// standing. The pair is searched, and its liquid judged by the Gibbs energy
// of the salts it takes and by its own water activity.
TEST_F(SolidsFeedALiquidTogether, APairIsSearchedWhatTheLiquidsOfItsSaltsAloneShow) {
  struct Case {
    const char* model;
    real t;
  };
  const Case cases[] = {{"trop", 283.15Q}, {"25oC", 298.15Q}, {"friese", 298.15Q}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    start(c.model);
    T = c.t;
    RH = 0.35Q;
    variables({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {4, 10}, {4, 12}});
    set_pressures({{1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}});
    MOLES(4, 10) = 1e-6Q;
    MOLES(4, 12) = 1e-6Q;
    const Feeding fed = feeds();
    EXPECT_TRUE(fed == Feeding::Kept);
    EXPECT_EQ(nFedSources, 2);
    if (fed != Feeding::Kept || nFedSources != 2) continue;
    EXPECT_EQ(FED_INDICES[0] + FED_INDICES[1], 22);
    // Per formula unit dissolved, both salts dissolving.
    EXPECT_GT(FED_WEIGHTS[0], 0);
    EXPECT_GT(FED_WEIGHTS[1], 0);
    EXPECT_LT(fort::abs(FED_WEIGHTS[0] + FED_WEIGHTS[1] - 1), 1.0E-30Q);
    // The liquid fed, its water matched to the humidity once more: the ions
    // of the salts it takes, in charge balance, and lower than those salts.
    real ION[3][61], SOURCES = 0;
    fed_change(ION, SOURCES);
    const real W10 = FED_INDICES[0] == 10 ? FED_WEIGHTS[0] : FED_WEIGHTS[1];
    EXPECT_LT(fort::abs(ION[kCation][kNH4] - (2 * W10 + (1 - W10))), 1.0E-25Q);
    EXPECT_LT(fort::abs(ION[kAnion][kSO4] - 1), 1.0E-25Q);
  }
}

// In the cold, the energy of a pair's liquids is not convex along the
// pair's line: the tangent of one liquid can lie above another. NH4HSO4
// beside NH4NO3 (1e-6 mol each) in Model IV at 181.15 K, RH 0.30: neither
// salt alone feeds a liquid, and the tangent plane of the first liquid that
// the search of the pair tries, the middle of its line (its sulfate at its
// own speciation), lies above 0 at both ends of the line, NH4HSO4 alone and
// NH4NO3 alone, as if no liquid of the pair lay lower than the salts. Yet
// one does, near NH4HSO4 with a little NH4NO3, within the range of the
// model, lower than the salts by more than the tolerance and below that
// plane, and the result processing would keep it: the search goes on past
// the tangent and finds it.
TEST_F(SolidsFeedALiquidTogether, ASearchGoesOnPastATangentThatLiesAboveALiquidOfThePair) {
  ASSERT_TRUE(two_salts(181.15Q, 0.30Q, 12, 13, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}}) == Feeding::Kept);
  ASSERT_EQ(nFedSources, 2);
  real ION[3][61], SOURCES = 0;
  const real CHANGE = fed_change(ION, SOURCES);
  // The middle of the line: a sixth of a unit of NH4HSO4 (3 mol of ions a
  // unit, H+ and sulfate as totals) and a quarter of NH4NO3 (2), the ends
  // a third of NH4HSO4 and half of NH4NO3.
  const real RT = diagnostics_shared::R * T;
  const real REF12 = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 4, 12) / RT;
  const real REF13 = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 4, 13) / RT;
  real MIDDLE[3][61] = {};
  MIDDLE[kCation][kNH4] = 1 / 6.0Q + 1 / 4.0Q;
  MIDDLE[kCation][kH] = MIDDLE[kAnion][kSO4] = 1 / 6.0Q;
  MIDDLE[kAnion][kNO3] = 1 / 4.0Q;
  IonPotentials MU;
  own_speciation(MIDDLE, MU);
  const real* C = MU.MU[kCation];
  const real* A = MU.MU[kAnion];
  const real E1 = (C[kNH4] + C[kH] + A[kSO4] - REF12) / 3, E2 = (C[kNH4] + A[kNO3] - REF13) / 2;
  EXPECT_GE(E1, 0);
  EXPECT_GE(E2, 0);
  const real PLANE = ION[kCation][kNH4] * C[kNH4] + ION[kCation][kH] * C[kH] + ION[kAnion][kSO4] * A[kSO4] +
                     ION[kAnion][kNO3] * A[kNO3] - SOURCES;
  EXPECT_GT(PLANE, CHANGE + 0.1Q) << fort::to_string(PLANE) << " " << fort::to_string(CHANGE);
}

// A pair's trial liquid stands at its own speciation, however
// concentrated: (NH4)2SO4 beside NH4HSO4 (1e-6 mol each, letovicite not a
// species of the problem) in Model IV at 200 K, RH 0.20. The liquids of the
// pair there hold some 0.05 to 0.6 mol of water per mol of ions, and their
// water moves so much with the share of HSO4- that the steps taken at the
// water of one share leave the derivative of the energy with the HSO4-
// formed far from 0 (5.6 in the middle of the line after two steps) once
// the water is matched again: such a liquid lies above its own energy, its
// slopes steer the search away, and a liquid of the pair near letovicite,
// lower than the salts by more than the tolerance, went unfound. It is
// found, and stands at its own speciation.
TEST_F(SolidsFeedALiquidTogether, APairsTrialLiquidStandsAtItsOwnSpeciation) {
  ASSERT_TRUE(two_salts(200, 0.20Q, 10, 12, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}) == Feeding::Kept);
  ASSERT_EQ(nFedSources, 2);
  real ION[3][61], SOURCES = 0;
  const real CHANGE = fed_change(ION, SOURCES);
  // Between letovicite and NH4HSO4, nearly all its sulfate as HSO4-, at
  // the share of its own equilibrium.
  EXPECT_GT(ION[kCation][kNH4], 1);
  EXPECT_LT(ION[kCation][kNH4], 1.5Q);
  IonPotentials MU;
  const real GOWN = own_speciation(ION, MU);
  EXPECT_LT(fort::abs(GOWN - (CHANGE + SOURCES)), 1.0E-5Q) << fort::to_string(GOWN - CHANGE - SOURCES);
}

// Solids below their deliquescence beside an acid gas, in 1 m3 of air at a
// fixed humidity: a liquid of the solids that takes up the acid lies lower,
// though no solid alone, nor the solids together without the gas, feed one.
// Na3H(SO4)2 and NaNO3.Na2SO4.H2O (6.67e-4 mol each) in Model III at
// 298.15 K, RH 0.61, beside HNO3(g); and Na2SO4.10H2O alone (1e-4 mol) in
// Model IV at 278.15 K, RH 0.86, beside 3e-5 mol of HCl(g), a liquid of
// NaCl with a little NaHSO4 (the solver's equilibrium there is that
// liquid beside the decahydrate).
TEST_F(SolidsFeedALiquidTogether, SolidsBelowTheirDeliquescenceTakeUpAnAcidGasIntoALiquid) {
  struct Case {
    const char* model;
    real t, rh;
    std::vector<std::pair<int64, int64>> variables;
    std::vector<std::pair<int64, real>> solids;
    int64 gas;
    real pressure;
  };
  const Case cases[] = {
      {"25oC", 298.15Q, 0.61Q, {{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {4, 20}, {4, 26}},
       {{20, 6.6667e-4Q}, {26, 6.6667e-4Q}}, 2, 8.15e-6Q},
      {"friese", 278.15Q, 0.86Q, {{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 4}, {3, 1}, {4, 19}}, {{19, 1e-4Q}}, 3,
       6.85e-7Q}};
  for (const Case& c : cases) {
    start(c.model);
    T = c.t;
    RH = c.rh;
    variables(c.variables);
    for (const bool acid : {false, true}) {
      SCOPED_TRACE(std::string(c.model) + (acid ? " with the acid gas" : " without the acid gas"));
      OPT(5, c.gas) = acid ? 2 : 3;
      MOLES.fill(0);
      std::vector<std::pair<int64, real>> gp = {{1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}};
      if (acid) gp.emplace_back(c.gas, c.pressure);
      set_pressures(gp);
      for (const auto& [i, n] : c.solids) MOLES(4, i) = n;
      EXPECT_TRUE(feeds() == (acid ? Feeding::Kept : Feeding::None));
    }
  }
}

// Na2SO4 and its decahydrate (1e-8 mol) in Model III at 298.15 K, alone: the
// decahydrate lies lower wherever the water's potential outweighs what the
// anhydrous salt gains without it, as at RH 0.84 (by 0.36 RT a formula
// unit, 73 times the tolerance), and the anhydrous salt at RH 0.70. The dry
// result of the higher one feeds no liquid, but its sibling of other water
// is found, and the solver's last try starts from it: half of the salt
// turned into the sibling, with the water of the hydrate taken from the
// vapour where the vapour, not a fixed humidity, holds the water's
// potential; the sulfate and the water stay whole. A sibling that the
// problem switches off (option 3) is none.
TEST_F(SolidsFeedALiquidTogether, ASaltWhoseSiblingOfOtherWaterLiesLowerStartsFromIt) {
  start("25oC");
  T = 298.15Q;
  struct Case {
    real rh;
    int64 solid, sibling, waterOption;
    int64 switchedOff = 0;
  };
  const Case cases[] = {{0.84Q, 18, 19, 1}, {0.84Q, 19, 0, 1},  {0.70Q, 19, 18, 1},   {0.70Q, 18, 0, 1},
                        {0.84Q, 18, 19, 2}, {0.70Q, 19, 18, 2}, {0.84Q, 18, 0, 1, 19}, {0.70Q, 19, 0, 1, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::to_string(c.rh) + " solid " + std::to_string(c.solid) + " water option " +
                 std::to_string(c.waterOption) + " switched off " + std::to_string(c.switchedOff));
    RH = c.rh;
    OPT.fill(0);
    variables({{1, 3}, {2, 2}, {3, 1}, {4, 18}, {4, 19}});
    OPT(5, 1) = c.waterOption;
    if (c.switchedOff != 0) OPT(4, c.switchedOff) = 3;
    MOLES.fill(0);
    set_pressures({{1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}});
    MOLES(4, c.solid) = 1e-8Q;
    EXPECT_TRUE(feeds() == (c.sibling != 0 ? Feeding::Kept : Feeding::None));
    EXPECT_EQ(FedSibling, c.sibling != 0);
    if (c.sibling == 0) continue;
    fort::FArray<real, 2> START("start", 9, 60);
    START = MOLES;
    ASSERT_TRUE(START_FROM_FED_LIQUID(START));
    EXPECT_LT(fort::abs(START(4, c.solid) - 0.5e-8Q), 1.0E-25Q);
    EXPECT_LT(fort::abs(START(4, c.sibling) - 0.5e-8Q), 1.0E-25Q);
    EXPECT_EQ(START(3, 1), 0);
    const real WATER = START(5, 1) + 10 * START(4, 19), WATERBEFORE = MOLES(5, 1) + 10 * MOLES(4, 19);
    if (c.waterOption == 1) {
      EXPECT_EQ(START(5, 1), MOLES(5, 1));
    } else {
      EXPECT_LT(fort::abs(WATER - WATERBEFORE), 1.0E-20Q * WATERBEFORE);
      EXPECT_NE(START(5, 1), MOLES(5, 1));
    }
  }
}

// Ammonium sulfate and nitrate at 222.14 K, the dry results of a fixed
// humidity: (NH4)2SO4 (1.81e-7 mol) beside NH4NO3 (5.63e-8 mol) in Model IV,
// and the double salt 2NH4NO3.(NH4)2SO4 (1e-5 mol) alone in Models IV and
// II. The water activity along the dilution lines of their liquids falls to
// some 0.55 to 0.85, by their ratio, and rises again: below RH 0.8 the only
// liquids that lie lower than the salts lie past that lowest activity, on the
// far branch, outside the model's range (the double salt's of some 15,000
// mol/kg), where the water search finds their water. They feed none. At RH
// 0.85 and 0.9 (0.95 in Model II) a liquid on the branch of the dilute
// solution is kept. In Model II at RH 0.9 the whole double salt dissolved
// lies higher than the salt (by 0.11 RT a formula unit): the equilibrium
// there, a liquid beside NH4NO3, is one that no trial of the salt alone
// reaches.
TEST_F(SolidsFeedALiquidTogether, NoLiquidOfTheFarBranchIsFed) {
  struct Case {
    const char* model;
    std::vector<std::pair<int64, real>> solids;
    real rh;
    Feeding feeds;
  };
  const std::vector<std::pair<int64, real>> sulfateNitrate = {{10, 1.8106e-7Q}, {13, 5.628e-8Q}};
  const std::vector<std::pair<int64, real>> doubleSalt = {{14, 1e-5Q}};
  const Case cases[] = {{"friese", sulfateNitrate, 0.39Q, Feeding::None}, {"friese", sulfateNitrate, 0.75Q, Feeding::None},
                        {"friese", sulfateNitrate, 0.85Q, Feeding::Kept}, {"friese", doubleSalt, 0.5Q, Feeding::None},
                        {"friese", doubleSalt, 0.9Q, Feeding::Kept},      {"trop", doubleSalt, 0.5Q, Feeding::None},
                        {"trop", doubleSalt, 0.95Q, Feeding::Kept}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + fort::to_string(c.rh) + ", solid " + std::to_string(c.solids[0].first));
    start(c.model);
    T = 222.14Q;
    RH = c.rh;
    variables({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {4, 10}, {4, 13}, {4, 14}, {4, 15}});
    set_pressures({{1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}});
    for (const auto& [i, amount] : c.solids) MOLES(4, i) = amount;
    EXPECT_TRUE(feeds() == c.feeds);
  }
}

// ------------------------------------------------------------ the water search

// The water search of a trial liquid ends on its root with the coefficients
// of every species there, as one evaluation of the whole liquid gives them,
// to the last bit: the steps ask for water's alone and the root for the
// ions', water's taken from the last step. A search that is not kept, for
// a pair or for one solid, matches the water to 1e-9 in ln a. Liquids of NH4+, H+, HSO4-,
// SO4-- and NO3- (and of NH4+ and NO3- alone) in Models II and IV, their
// water searched to each of the two excesses.
class TrialWaterSearch : public DiagnosticsTest {};

TEST_F(TrialWaterSearch, TheRootCarriesTheCoefficientsOfEverySpecies) {
  struct Case {
    const char* model;
    real t, rh, share;
    bool acid;
  };
  const Case cases[] = {{"trop", 283.15Q, 0.3Q, 0.5Q, true},
                        {"friese", 230.0Q, 0.45Q, 0.9Q, true},
                        {"friese", 298.15Q, 0.7Q, 0, false}};
  for (const Case& c : cases) {
    for (const TrialWater how : {TrialWater::Searched, TrialWater::Known}) {
      SCOPED_TRACE(std::string(c.model) + (how == TrialWater::Known ? " known" : " searched"));
      start(c.model);
      GasSide g;
      g.T = c.t;
      g.LNH = fort::log(c.rh);
      TRIALMOLES.fill(0);
      TRIALMOLES(kCation, kNH4) = c.acid ? 1.5Q : 1;
      TRIALMOLES(kAnion, kNO3) = c.acid ? 0.5Q : 1;
      if (c.acid) {
        TRIALMOLES(kCation, kH) = 1;
        TRIALMOLES(kAnion, kSO4) = 1;
      }
      real G = 0;
      ASSERT_TRUE(ions_in_liquid(g, c.share, G, nullptr, how));
      const fort::FArray<real, 2> ROOT = TRIALCOEFFS;
      fort::FArray<real, 2> WHOLE("whole liquid", 3, 60);
      real TOTAL = 0;
      for (int64 t = 1; t <= 3; ++t)
        for (int64 s = 1; s <= 60; ++s) TOTAL = TOTAL + TRIALMOLES(t, s);
      ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(0, TRIALLIST, g.T, TRIALMOLES, TOTAL, WHOLE, 2, 1);
      for (int64 t = 1; t <= 3; ++t)
        for (int64 s = 1; s <= 60; ++s)
          EXPECT_TRUE(ROOT(t, s) == WHOLE(t, s)) << t << " " << s << ": " << fort::to_string(ROOT(t, s));
      EXPECT_NE(ROOT(3, 1), 1);
      EXPECT_NE(ROOT(kAnion, kNO3), 1);
      EXPECT_LT(fort::abs(held_water_excess(g)), kTrialWaterMatched);
    }
  }
}

// A search asked for again from the same start, for the same liquid and
// match, is not made again, within a problem or in a later one: the water,
// every coefficient, the root, its slope and the unsymmetrical-mixing flags
// come back as the first search left them, whatever stood there before. From
// another start, or under another activity model at the same temperature,
// the search is made (a new entry is kept) and matches on its own.
TEST_F(TrialWaterSearch, ASearchFromTheSameStartIsTakenAsItEnded) {
  GasSide g;
  g.T = 283.15Q;
  g.LNH = fort::log(0.3Q);
  auto liquid = [] {
    TRIALMOLES.fill(0);
    TRIALMOLES(kCation, kNH4) = 1.5Q;
    TRIALMOLES(kCation, kH) = 1;
    TRIALMOLES(kAnion, kNO3) = 0.5Q;
    TRIALMOLES(kAnion, kSO4) = 1;
  };
  struct Left {
    real water, root, slope;
    fort::FArray<real, 2> coeffs{"coefficients", 3, 60};
    std::array<int64, 4> flags{};
  };
  auto search = [&](bool warm, real FROM, real SLOPE) {
    liquid();
    TRIAL_LIQUIDS::WaterSearched = warm;
    TRIAL_LIQUIDS::LastWaterRoot = FROM;
    TRIAL_LIQUIDS::LastWaterSlope = SLOPE;
    TRIALCOEFFS.fill(7);
    DOD_ROUTINES::UNSYMIDARRAY.fill(9);
    real G = 0;
    EXPECT_TRUE(ions_in_liquid(g, 0.5Q, G, nullptr, TrialWater::Searched));
    EXPECT_LT(fort::abs(held_water_excess(g)), kTrialWaterMatched);
    Left l;
    l.water = TRIALMOLES(3, 1);
    l.root = TRIAL_LIQUIDS::LastWaterRoot;
    l.slope = TRIAL_LIQUIDS::LastWaterSlope;
    l.coeffs = TRIALCOEFFS;
    l.flags = {DOD_ROUTINES::UNSYMIDARRAY(1, 1), DOD_ROUTINES::UNSYMIDARRAY(2, 1), DOD_ROUTINES::UNSYMIDARRAY(1, 2),
               DOD_ROUTINES::UNSYMIDARRAY(2, 2)};
    return l;
  };
  auto same = [](const Left& a, const Left& b) {
    bool all = a.water == b.water && a.root == b.root && a.slope == b.slope && a.flags == b.flags;
    for (int64 t = 1; t <= 3; ++t)
      for (int64 s = 1; s <= 60; ++s) all = all && a.coeffs(t, s) == b.coeffs(t, s);
    return all;
  };
  for (const bool warm : {false, true}) {
    SCOPED_TRACE(warm ? "from a root before" : "afresh");
    start("trop");
    const Left first = search(warm, 1.0Q, 0);
    EXPECT_EQ(TRIAL_LIQUIDS::nSearchedWaters, 1);
    EXPECT_NE(first.flags[0], 9);
    EXPECT_TRUE(same(search(warm, 1.0Q, 0), first));
    TRIAL_LIQUIDS::new_problem();
    EXPECT_TRUE(same(search(warm, 1.0Q, 0), first));
    EXPECT_EQ(TRIAL_LIQUIDS::nSearchedWaters, 1);
    // Another start: a search of its own, which may end elsewhere within
    // the match.
    search(true, 1.25Q, 0);
    search(true, 1.0Q, 0.5Q);
    EXPECT_EQ(TRIAL_LIQUIDS::nSearchedWaters, 3);
    // Another model at the same temperature forgets them all.
    input_test::start_run("friese");
    search(warm, 1.0Q, 0);
    EXPECT_EQ(TRIAL_LIQUIDS::nSearchedWaters, 1);
  }
}

// A kept search stands for a new one only where all that the search reads is
// the same: the liquid (the temperature, the water activity imposed, the
// number of its ions, each one's slot and amount), the sum of its ions, the
// match, the start (whether a root was known, the last root and its slope)
// and the activity model. A store holding the search of a liquid that
// differs from the one asked for in any one of these, with a water and a
// root that no search gives, is passed over: the search is made, and ends as
// a search from an empty store ends, to the last bit. So is the water kept
// within a problem (KNOWN_WATERS), taken for the same liquid from any start.
TEST_F(TrialWaterSearch, AKeptSearchStandsOnlyForOneThatReadsTheSame) {
  GasSide g;
  g.T = 283.15Q;
  g.LNH = fort::log(0.3Q);
  constexpr real kDecoyWater = 1234.5Q, kDecoyRoot = 7;
  // The liquid of the table from its start, its water searched as HOW says.
  auto search = [&](TrialWater HOW) {
    TRIALMOLES.fill(0);
    TRIALMOLES(kCation, kNH4) = 1.5Q;
    TRIALMOLES(kCation, kH) = 1;
    TRIALMOLES(kAnion, kNO3) = 0.5Q;
    TRIALMOLES(kAnion, kSO4) = 1;
    TRIAL_LIQUIDS::WaterSearched = true;
    TRIAL_LIQUIDS::LastWaterRoot = 1.0Q;
    TRIAL_LIQUIDS::LastWaterSlope = 0.25Q;
    real G = 0;
    EXPECT_TRUE(ions_in_liquid(g, 0.5Q, G, nullptr, HOW));
  };
  start("trop");
  search(TrialWater::Searched);
  ASSERT_EQ(TRIAL_LIQUIDS::nSearchedWaters, 1);
  const SearchedWater kept = SEARCHED_WATERS[0];
  const std::string model = TRIAL_LIQUIDS::SearchedWatersModel;
  const real WATER = TRIALMOLES(3, 1), ROOT = TRIAL_LIQUIDS::LastWaterRoot;
  const fort::FArray<real, 2> COEFFS = TRIALCOEFFS;
  EXPECT_LT(fort::abs(held_water_excess(g)), kTrialWaterMatched);
  EXPECT_NE(WATER, kDecoyWater);

  struct Part {
    const char* what;
    std::function<void(SearchedWater&, std::string&)> differ;
    bool ofTheLiquid;  // a part of the key of the water kept within a problem
  };
  const Part parts[] = {
      {"nothing", [](SearchedWater&, std::string&) {}, true},
      {"the temperature", [](SearchedWater& k, std::string&) { k.liquid.T = k.liquid.T + 5; }, true},
      {"the water activity", [](SearchedWater& k, std::string&) { k.liquid.LNH = k.liquid.LNH + 0.01Q; }, true},
      {"the number of ions", [](SearchedWater& k, std::string&) { --k.liquid.nIons; }, true},
      {"an ion", [](SearchedWater& k, std::string&) { k.liquid.slot[0] = k.liquid.slot[0] + 1; }, true},
      {"an ion's amount",
       [](SearchedWater& k, std::string&) { k.liquid.amount[1] = k.liquid.amount[1] * (1 + 1.0E-30Q); }, true},
      {"the sum of the ions", [](SearchedWater& k, std::string&) { k.IONS = k.IONS * (1 + 1.0E-30Q); }, false},
      {"the match", [](SearchedWater& k, std::string&) { k.MATCHED = water_search::kExcessMatched; }, false},
      {"whether a root was known", [](SearchedWater& k, std::string&) { k.warm = false; }, false},
      {"the last root", [](SearchedWater& k, std::string&) { k.FROM = k.FROM + 0.25Q; }, false},
      {"the slope of the last root", [](SearchedWater& k, std::string&) { k.SLOPE = k.SLOPE * 2; }, false},
      {"the activity model", [](SearchedWater&, std::string& m) { m = "friese"; }, false}};
  for (const Part& p : parts) {
    for (const TrialWater how : {TrialWater::Searched, TrialWater::Known}) {
      if (how == TrialWater::Known && !p.ofTheLiquid) continue;
      SCOPED_TRACE(std::string(how == TrialWater::Known ? "kept within the problem" : "kept through the run") +
                   ", differing in " + p.what);
      TRIAL_LIQUIDS::reset_state();
      SearchedWater decoy = kept;
      std::string decoyModel = model;
      p.differ(decoy, decoyModel);
      decoy.liquid.water = kDecoyWater;
      decoy.liquid.Y = kDecoyRoot;
      decoy.liquid.coeffs.fill(0.5Q);
      if (how == TrialWater::Known) {
        KNOWN_WATERS[0] = decoy.liquid;
        TRIAL_LIQUIDS::nKnownWaters = TRIAL_LIQUIDS::nextKnownWater = 1;
      } else {
        SEARCHED_WATERS[0] = decoy;
        TRIAL_LIQUIDS::nSearchedWaters = TRIAL_LIQUIDS::nextSearchedWater = 1;
        TRIAL_LIQUIDS::SearchedWatersModel = decoyModel;
      }
      search(how);
      if (std::string(p.what) == "nothing") {
        EXPECT_TRUE(TRIALMOLES(3, 1) == kDecoyWater);
        EXPECT_TRUE(TRIAL_LIQUIDS::LastWaterRoot == kDecoyRoot);
        continue;
      }
      EXPECT_TRUE(TRIALMOLES(3, 1) == WATER) << fort::to_string(TRIALMOLES(3, 1));
      EXPECT_TRUE(TRIAL_LIQUIDS::LastWaterRoot == ROOT) << fort::to_string(TRIAL_LIQUIDS::LastWaterRoot);
      bool sameCoefficients = true;
      for (int64 t = 1; t <= 3; ++t)
        for (int64 s = 1; s <= 60; ++s) sameCoefficients = sameCoefficients && TRIALCOEFFS(t, s) == COEFFS(t, s);
      EXPECT_TRUE(sameCoefficients);
    }
  }
}

// The water search on excess functions of a test's own, in Y = ln(water /
// ions), with a log of the points evaluated: each evaluation stands for the
// trial liquid it leaves behind, so a search must end on an evaluation of
// the root it returns.
struct Excess {
  std::function<real(real)> f;
  std::vector<real> points;
  real operator()(real Y, int64) {
    points.push_back(Y);
    return f(Y);
  }
};

// A liquid whose water activity, as it loses water, falls, rises past 1 and
// falls again (as NH4Cl of Model IV does past 20 mol/kg), with the humidity
// 0.8 matched at both ends of the bracket: the first step, in ln(-ln a),
// lands where the activity is above 1, which has no ln(-ln a). The search
// goes on in the excess itself and ends on a root.
TEST(WaterSearch, AWaterActivityOfOneOrMoreInsideTheBracketIsSteppedOver) {
  const real LNH = fort::log(0.8Q);
  Excess e{[&](real Y) { return -0.3Q + 0.05Q * Y + 0.6Q * fort::exp(-Y * Y) - LNH; }, {}};
  real Y = 0, FY = 0;
  ASSERT_TRUE(water_search::root_in_bracket(e, LNH, -4, e.f(-4), 4, e.f(4), Y, FY));
  EXPECT_GT(e.f(e.points.front()) + LNH, 0);  // the first step's activity is above 1
  EXPECT_LT(fort::abs(FY), 1.0E-12Q);
  EXPECT_EQ(FY, e.f(Y));
  EXPECT_EQ(e.points.back(), Y);
}

// An excess that jumps across 0 (a root the bracket closes on without the
// excess ever falling below its tolerance): the best point left, on the side
// of the smaller excess, was evaluated before the last, which fell on the
// other side, and is evaluated again so that its liquid is the one left
// behind.
TEST(WaterSearch, ABracketClosedOnAnEarlierPointEndsOnItsEvaluation) {
  const real ROOT = 0.3Q;
  Excess e{[&](real Y) { return Y < ROOT ? real(-2) : real(1); }, {}};
  real Y = 0, FY = 0;
  ASSERT_TRUE(water_search::root_in_bracket(e, 0, -1, -2, 1, 1, Y, FY));
  EXPECT_LT(fort::abs(Y - ROOT), 1.0E-11Q);
  EXPECT_EQ(FY, 1);
  EXPECT_EQ(e.points.back(), Y);
  EXPECT_GE(std::count(e.points.begin(), e.points.end(), Y), 2);
}

// From an earlier root at Y = 0, an excess whose ln(-ln a) creeps up
// towards 0 as -exp(-4Y) and crosses it at Y = 6: the secant's steps
// shrink to some 0.2 and would take about thirty to get there. After
// kMostStepsOut the search brackets the whole range from the top and finds
// the root.
TEST(WaterSearch, StepsOutFromTheLastRootAreCappedThenTheRangeIsSearchedFromTheTop) {
  const real LNH = fort::log(0.8Q);
  // The excess F whose ln(-LNH) - ln(-ln a) is H.
  auto H = [](real Y) { return -fort::exp(-4 * Y) + fort::max(real(0), Y - 6); };
  Excess e{[&](real Y) { return LNH * (fort::exp(-H(Y)) - 1); }, {}};
  real Y = 0, FY = 0;
  ASSERT_TRUE(water_search::search(e, LNH, true, 0, Y, FY));
  EXPECT_LT(fort::abs(Y - 6), 1.0E-9Q);
  const auto top = std::find(e.points.begin(), e.points.end(), water_search::kWettestWater);
  ASSERT_NE(top, e.points.end());
  EXPECT_EQ(top - e.points.begin(), 1 + water_search::kMostStepsOut);
  EXPECT_EQ(e.points.back(), Y);
}

// The excess F of ln(water activity) over LNH whose ln(-LNH) - ln(-ln a)
// is H(Y).
std::function<real(real)> excess_of(std::function<real(real)> H, real LNH) {
  return [H, LNH](real Y) { return LNH * (fort::exp(-H(Y)) - 1); };
}

// A start near its root steps to it by the slope of the last root: the
// osmotic excess 0.4 (Y - 0.5) + 0.05 (Y - 0.5)^2, from Y = 0.52, with the
// slope at the root (0.4) ends on the root in four evaluations or fewer,
// where the slope of the osmotic coefficient alone (none carried) takes more,
// and gives the slope at the root found. Where the carried slope is that of
// another liquid, ten times too steep (the aimed step falls short and gains
// too little) or ten times too flat (it passes the root), the search still
// ends on the root. A start far from its root (Y = 1.5) takes the steps it
// takes without a slope, point for point; one at its root is that root.
TEST(WaterSearch, AStartNearItsRootStepsToItByTheSlopeOfTheLastRoot) {
  const real LNH = fort::log(0.3Q);
  const auto F = excess_of([](real Y) { return 0.4Q * (Y - 0.5Q) + 0.05Q * (Y - 0.5Q) * (Y - 0.5Q); }, LNH);
  auto run = [&](real FROM, real CARRIED, real& SLOPE) {
    Excess e{F, {}};
    real Y = 0, FY = 0;
    SLOPE = CARRIED;
    EXPECT_TRUE(water_search::search(e, LNH, true, FROM, Y, FY, water_search::kExcessMatched, &SLOPE));
    EXPECT_LT(fort::abs(Y - 0.5Q), 1.0E-11Q) << fort::to_string(CARRIED);
    EXPECT_EQ(e.points.back(), Y);
    return e.points;
  };
  real SLOPE = 0;
  const auto aimed = run(0.52Q, 0.4Q, SLOPE);
  EXPECT_LE(aimed.size(), 4u);
  EXPECT_LT(fort::abs(SLOPE - 0.4Q), 1.0E-6Q);
  EXPECT_GT(run(0.52Q, 0, SLOPE).size(), aimed.size());
  for (const real CARRIED : {4.0Q, 0.04Q}) run(0.52Q, CARRIED, SLOPE);
  EXPECT_TRUE(run(1.5Q, 0.4Q, SLOPE) == run(1.5Q, 0, SLOPE));
  EXPECT_EQ(run(0.5Q, 0.4Q, SLOPE).size(), 1u);
}

// Two roots near one another: the water activity falls as the liquid loses
// water, below the one imposed at Y = 0, and rises above it again at Y =
// -0.02, on the far branch (osmotic excess 3 Y (Y + 0.02)). From near the
// root of more water (Y = 0.005), slopes carried from other liquids, too
// flat by some ten to fifty times, aim the first step past both roots,
// where the secant through the start and that step would run on towards
// the far branch's root: the search ends on the root of more water, as it
// does with no slope carried.
TEST(WaterSearch, AStepAimedPastTwoRootsEndsOnTheRootOfMoreWater) {
  const real LNH = fort::log(0.5Q);
  const auto F = excess_of([](real Y) { return 3 * Y * (Y + 0.02Q); }, LNH);
  for (const real CARRIED : {0.0Q, 0.012Q, 0.014Q, 0.05Q, 0.1Q}) {
    Excess e{F, {}};
    real Y = 0, FY = 0, SLOPE = CARRIED;
    ASSERT_TRUE(water_search::search(e, LNH, true, 0.005Q, Y, FY, water_search::kExcessMatched, &SLOPE));
    EXPECT_LT(fort::abs(Y), 1.0E-10Q) << fort::to_string(CARRIED);
  }
}

// ------------------------------------------------------------ liquids beyond the model's range

const char* const kOutsideTheRange =
    "\n"
    "  Warning: the aqueous phase lies outside the range of the\n"
    "  model, which holds for solutions of these ions only below\n"
    "  the saturation of their salts, on the branch that a dilute\n"
    "  solution follows as it loses water. This result is not valid.\n";
// Where the far branch of the liquid's line of dilution begins: its lowest
// water activity as walked, and the molality of that point.
std::string far_branch(const char* activity) {
  return std::string("  The water activity of its line of dilution, its solutes\n"
                     "  at the same ratios with more water, falls to about ") +
         activity +
         "\n"
         "  near 51.2 mol/kg of solutes, where the far branch begins:\n"
         "  no liquid of the dilute branch meets a humidity much below.\n";
}
// What a user may do, at the humidity of the fixture (0.85, where the input
// takes up to 0.95) with no solid switched off: after a supersaturated salt,
// and after the far branch alone.
const char* const kLetTheSaltForm = "  Solve at a higher relative humidity.\n";
const char* const kLetTheSolidsForm = "  Solve at a relative humidity well above that activity.\n";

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
    OPT(5, 1) = 1;
    INPUT_ROUTINES::HumidityTaken = {0.85Q, 0.95Q};
  }
  void TearDown() override {
    INPUT_ROUTINES::HumidityTaken = {};
    INPUT_ROUTINES::SolidsSwitchedOff.clear();
  }
  // 1e-5 mol of the salt (NH4+ and the anion) with WATER mol of water per mol.
  void solution(int64 anion, real WATER) {
    MOLES.fill(0);
    MOLES(1, 2) = 1e-5Q;
    MOLES(2, anion) = 1e-5Q;
    MOLES(3, 1) = WATER * 1e-5Q;
  }
  Twice check() {
    return run_twice([&](bool& flag, bool print) { ERROR_LIQRANGE(T, AR, OPT, MOLES, flag, print); });
  }
};

// The dilute solutions of RH 0.89 (15.8 mol of water per mol) and RH 0.85
// (4.85 mol/kg) lie in the range; a solution of 5.5 mol/kg on the same branch
// is supersaturated, and the liquid of the far branch at RH 0.85 (1.76e-9 mol
// of water, 3e5 mol/kg), which a more dilute solution of its ions reaches
// only past saturation, lies outside it, its line falling to a water activity
// of 0.62. Beside its salt, a solution's own saturation is the saturation
// test's to judge.
TEST_F(LiquidRange, AnAmmoniumChlorideSolutionBeyondItsSaturationIsOutside) {
  struct Case {
    real waterPerMol;
    bool besideTheSalt, outside;
    const char* lowest = nullptr;  // the lowest water activity of the far branch's line
  };
  const Case cases[] = {{15.8Q, false, false},
                        {kWaterPerKg / 4.85Q, false, false},
                        {kWaterPerKg / 5.5Q, false, true},
                        {kWaterPerKg / 5.5Q, true, false},
                        {1.76e-4Q, true, true, "0.62"}};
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
                              "   NH4Cl \n" +
                              (c.lowest ? far_branch(c.lowest) : std::string()) + kLetTheSaltForm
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
                                                       "   NaCl \n" + kLetTheSaltForm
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
                                         "   NaNO3 \n" + kLetTheSaltForm);
}

// The far branch is found by its water activity, which has stopped falling on
// the way from the dilute solution, whatever the ions. NH4Cl at 263.15 K,
// its salt switched off: at 3e5 mol/kg (1.76e-4 mol of water per mol) the
// liquid lies above the lowest water activity of the line, 0.62; at 1.1e6
// mol/kg (1e-5 mol per mol) it has fallen again, to 0.41, below every more
// dilute solution's; 15.8 mol per mol lies within. NH4+, SO4-- and NO3- (2.14
// : 0.57 : 1) at 222.14 K, a liquid that the solver once printed without a
// letter: the line's water activity falls to 0.79 near 38 mol/kg of ions
// (0.81 at the point of 51.2 walked; 0.76 near 49 in Model II) and rises again, and the liquid of 11,850 mol/kg
// NH4+ lies beyond, in Models IV and II alike; the same ions at 10 mol/kg of
// NH4+ lie within. NH4NO3 at 263.15 K, whose water activity falls all the
// way, lies within the range at 3e5 mol/kg: the model holds its
// supersaturated solutions. So does the liquid of 11,850 mol/kg in Model III,
// whose water activity falls along every line. The paragraph names the
// saturation of the salts only for the ions whose salts bound the range.
TEST_F(LiquidRange, TheFarBranchIsFoundByItsWaterActivityWhateverTheIons) {
  struct Ion {
    int64 t, s;
    real amount;
  };
  struct Case {
    const char* model;
    real t;
    std::vector<Ion> ions;
    real water;
    bool outside;
    std::string paragraph;
  };
  const std::vector<Ion> ammoniumChloride = {{1, 2, 1e-5Q}, {2, 4, 1e-5Q}};
  const std::vector<Ion> sulfateNitrate = {{1, 2, 1.2042e-7Q}, {2, 2, 3.2072e-8Q}, {2, 3, 5.628e-8Q}};
  const std::string limited = std::string(kOutsideTheRange) +
                              "  Its water activity lies beyond the lowest that a dilute\n"
                              "  solution of its solutes reaches on that branch.\n" + far_branch("0.62") +
                              kLetTheSolidsForm;
  const std::string anyIons =
      "\n"
      "  Warning: the aqueous phase lies outside the range of the\n"
      "  model, which holds for a solution only on the branch that a\n"
      "  dilute solution follows as it loses water. This result is\n"
      "  not valid. Its water activity lies beyond the lowest that a\n"
      "  dilute solution of its solutes reaches on that branch.\n";
  const Case cases[] = {
      {"friese", 263.15Q, ammoniumChloride, 1.76e-9Q, true, limited},
      {"friese", 263.15Q, ammoniumChloride, 1e-10Q, true, limited},
      {"friese", 263.15Q, ammoniumChloride, 15.8e-5Q, false, ""},
      {"friese", 222.14Q, sulfateNitrate, 5.6395e-10Q, true, anyIons + far_branch("0.81") + kLetTheSolidsForm},
      {"friese", 222.14Q, sulfateNitrate, 1.2042e-7Q / 10 * kWaterPerKg, false, ""},
      {"friese", 263.15Q, {{1, 2, 1e-5Q}, {2, 3, 1e-5Q}}, 1.76e-9Q, false, ""},
      {"trop", 222.14Q, sulfateNitrate, 5.6395e-10Q, true, anyIons + far_branch("0.76") + kLetTheSolidsForm},
      {"25oC", 298.15Q, sulfateNitrate, 5.6395e-10Q, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + fort::to_string(c.t) + " K, water " + fort::to_string(c.water));
    model(c.model);
    T = c.t;
    AR(REFERENCE2::IFLAG_REACTIONS_R(4, 17)) = 0;
    MOLES.fill(0);
    for (const Ion& i : c.ions) MOLES(i.t, i.s) = i.amount;
    MOLES(3, 1) = c.water;
    const Twice t = check();
    EXPECT_EQ(t.flag, c.outside);
    EXPECT_EQ(text(t.printed.records), c.paragraph);
  }
}

// The verdict of a liquid on the far branch gives where that branch begins,
// the lowest water activity of its dilution line, which the solver's later
// tries hold the liquid below: NH4Cl near 20 to 25 mol/kg at 263.15 K, 40 to
// 50 of ions, the point of 51.2, with the salt switched off or able to form
// (the line then passes its saturation first), and the activity there, about
// 0.61 to 0.62, below the liquid's own. A liquid supersaturated on the near
// branch (NaCl of 8 mol/kg) gives none. The solver keeps the verdict of the
// result it keeps, and the report prints that verdict.
TEST_F(LiquidRange, TheVerdictGivesWhereTheFarBranchBegins) {
  solution(4, 1.76e-4Q);
  RangeVerdict r = LIQUID_RANGE(T, AR, MOLES);
  EXPECT_TRUE(r.outside);
  EXPECT_EQ(r.salt, 17);
  EXPECT_EQ(r.farBranchMolality, 51.2Q);
  EXPECT_GT(r.lowestWaterActivity, 0.6Q);
  EXPECT_LT(r.lowestWaterActivity, 0.63Q);
  const real lowest = r.lowestWaterActivity;
  AR(REFERENCE2::IFLAG_REACTIONS_R(4, 17)) = 0;
  r = LIQUID_RANGE(T, AR, MOLES);
  EXPECT_TRUE(r.outside);
  EXPECT_EQ(r.salt, 0);
  EXPECT_EQ(r.farBranchMolality, 51.2Q);
  EXPECT_EQ(r.lowestWaterActivity, lowest);

  MOLES.fill(0);
  MOLES(1, 3) = 1e-5Q;
  MOLES(2, 4) = 1e-5Q;
  MOLES(3, 1) = 1e-5Q / 8 * kWaterPerKg;
  r = LIQUID_RANGE(T, AR, MOLES);
  EXPECT_TRUE(r.outside);
  EXPECT_EQ(r.salt, 27);
  EXPECT_EQ(r.farBranchMolality, 0);
  EXPECT_EQ(r.lowestWaterActivity, 0);

  RESULT_RANGE = r;
  bool flag = false;
  const Written w = written([&] { RESULT_RANGE_TEST(OPT, MOLES, flag, true); });
  EXPECT_TRUE(flag);
  EXPECT_EQ(text(w.records), std::string(kOutsideTheRange) +
                                 "  The liquid, or a more dilute one of the same solutes, is\n"
                                 "  supersaturated with:\n"
                                 "   NaCl \n" + kLetTheSaltForm);
  RESULT_RANGE = RangeVerdict{};
  flag = false;
  EXPECT_TRUE(written([&] { RESULT_RANGE_TEST(OPT, MOLES, flag, true); }).records.empty());
  EXPECT_FALSE(flag);
}

// The advice of the paragraph offers only what the input takes. A liquid of
// NH4+, SO4-- and NO3- on the far branch (its line falling to 0.83, as cold
// ammonium sulfate and nitrate at 195.15 K with every gas free): at RH 0.30,
// where saturation over ice (0.52) bounds the humidities taken, and no solid
// of its ions is switched off, no change is open, and the paragraph says
// that no state within the range was reached; NaCl or ice switched off
// changes nothing (the liquid holds no Na+ or Cl-, and ice is switched off
// at every fixed humidity), nor does NH4NO3 switched off by the input itself
// (above its deliquescence), not by the line. Where the input takes up to
// 0.95, or the line switches NH4NO3 off, or the water is a total, the
// paragraph says so. A liquid
// supersaturated with NaCl is offered the salt where its option switches it
// off, and a higher humidity only below the greatest taken.
TEST_F(LiquidRange, TheAdviceOffersOnlyWhatTheInputTakes) {
  struct Case {
    int64 salt, water;
    real given, highest;
    std::vector<int64> off;  // by the line's options
    std::string advice;
    int64 offByTheInput = 0;
  };
  const std::string none = "  No state within the range of the model was reached.\n";
  const std::string solids = "  Let the solids form where their options switch them off";
  const std::string salt = "  Let the salt form where its option switches it off";
  const Case cases[] = {
      {0, 1, 0.30Q, 0.52Q, {}, none},
      {0, 1, 0.30Q, 0.52Q, {27, 1}, none},
      {0, 1, 0.30Q, 0.52Q, {}, none, 13},
      {0, 1, 0.30Q, 0.95Q, {}, kLetTheSolidsForm},
      {0, 1, 0.30Q, 0.52Q, {13}, solids + ".\n"},
      {0, 1, 0.30Q, 0.95Q, {13}, solids + ",\n  or solve at a relative humidity well above that activity.\n"},
      {0, 1, 0.90Q, 0.95Q, {}, kLetTheSolidsForm},
      {0, 1, 0.95Q, 0.95Q, {}, none},
      {0, 3, 0, 0, {}, "  Solve with more water.\n"},
      {0, 3, 0, 0, {14}, solids + ",\n  or solve with more water.\n"},
      {27, 1, 0.30Q, 0.52Q, {}, kLetTheSaltForm},
      {27, 1, 0.52Q, 0.52Q, {}, none},
      {27, 1, 0.52Q, 0.52Q, {27}, salt + ".\n"},
      {27, 1, 0.30Q, 0.52Q, {27}, salt + ",\n  or solve at a higher relative humidity.\n"}};
  RangeVerdict far;
  far.outside = true;
  far.farBranchMolality = 25.6Q;
  far.lowestWaterActivity = 0.83Q;
  RangeVerdict saturated;
  saturated.outside = saturated.belowSaturation = true;
  saturated.salt = 27;
  for (const Case& c : cases) {
    SCOPED_TRACE("salt " + std::to_string(c.salt) + ", water option " + std::to_string(c.water) + ", RH " +
                 fort::to_string(c.given) + " of " + fort::to_string(c.highest) + ", " +
                 std::to_string(c.off.size()) + " switched off");
    MOLES.fill(0);
    if (c.salt == 0) {
      MOLES(1, 2) = 3e-7Q;
      MOLES(2, 2) = 1e-7Q;
      MOLES(2, 3) = 1e-7Q;
    } else {
      MOLES(1, 3) = 1e-7Q;
      MOLES(2, 4) = 1e-7Q;
    }
    MOLES(3, 1) = 1e-9Q;
    OPT.fill(0);
    OPT(5, 1) = c.water;
    if (c.water == 1) OPT(4, 1) = 4;
    for (const int64 s : c.off) OPT(4, s) = 3;
    if (c.offByTheInput != 0) OPT(4, c.offByTheInput) = 4;
    INPUT_ROUTINES::SolidsSwitchedOff = c.off;
    INPUT_ROUTINES::HumidityTaken = {c.given, c.highest};
    const RangeVerdict& R = c.salt == 0 ? far : saturated;
    const std::vector<std::string> records = written([&] { PRINT_LIQRANGE(R, OPT, MOLES); }).records;
    const std::string all = text(records);
    ASSERT_GE(all.size(), c.advice.size());
    EXPECT_EQ(all.substr(all.size() - c.advice.size()), c.advice);
    // The advice is the paragraph's last sentence: what comes before it is
    // the same in every case of a verdict.
    EXPECT_EQ(all.find("Let the", 0) == std::string::npos && all.find("Solve", 0) == std::string::npos,
              c.advice == none);
  }
}

// A trial liquid is first judged at the two points of its dilution line
// that showed the last one on the far branch: NH4NO3 at 181.15 K, 1e5
// mol/kg, whose line falls to its least near 6.4 mol/kg and has risen by
// 12.8. Those two points settle a liquid where its own line rises between
// them, as the whole walk would (the salt with 1 % of its NH4+ as H+);
// they settle nothing where it does not: (NH4)2SO4 with NH4NO3 at 222.14 K,
// some 11,000 mol/kg, on the far branch, whose line still falls there and
// rises past 51.2 mol/kg, and the same ions at 298.15 K, 205 mol/kg, within
// the range. The whole walk judges those, and the points it finds are the
// next liquid's to try.
TEST_F(LiquidRange, TwoPointsOfTheLineThatShowedOneLiquidFarSettleOnlyLiquidsThatRiseBetweenThem) {
  model("friese");
  auto load = [&](real NH4, real H, real SO4, real NO3, real MOLALITY) {
    MOLES.fill(0);
    MOLES(1, 1) = H;
    MOLES(1, 2) = NH4;
    MOLES(2, 2) = SO4;
    MOLES(2, 3) = NO3;
    MOLES(3, 1) = (NH4 + H + SO4 + NO3) / MOLALITY * kWaterPerKg;
    TRIALMOLES.fill(0);
    for (int64 t = 1; t <= 3; ++t)
      for (int64 s = 1; s <= 60; ++s) TRIALMOLES(t, s) = MOLES(t, s);
  };
  T = 181.15Q;
  load(1e-5Q, 0, 0, 1e-5Q, 1e5Q);
  const RangeVerdict far = LIQUID_RANGE(T, AR, MOLES);
  EXPECT_EQ(far.farBranchMolality, 6.4Q);
  EXPECT_EQ(far.riseMolality, 12.8Q);
  EXPECT_TRUE(RISES_BETWEEN(T, MOLES, far.farBranchMolality, far.riseMolality));
  TRIAL_LIQUIDS::new_problem();
  EXPECT_TRUE(TRIAL_LIQUIDS::on_far_branch(T, AR));
  EXPECT_EQ(TRIAL_LIQUIDS::LAST_FAR_BRANCH.LOW, far.farBranchMolality);
  EXPECT_EQ(TRIAL_LIQUIDS::LAST_FAR_BRANCH.RISE, far.riseMolality);

  struct Case {
    const char* what;
    real t, NH4, H, SO4, NO3, molality;
    bool rises, onFarBranch;
    real low, rise;  // the points that the walk finds, where it does
  };
  const Case cases[] = {
      {"NH4NO3 with 1 % of its NH4+ as H+", 181.15Q, 0.99e-5Q, 0.01e-5Q, 0, 1e-5Q, 3e4Q, true, true, 6.4Q, 12.8Q},
      {"(NH4)2SO4 with NH4NO3", 222.14Q, 1.2042e-7Q, 0, 3.2072e-8Q, 5.628e-8Q, 11000, false, true, 51.2Q, 102.4Q},
      {"the same ions at 298.15 K", 298.15Q, 1.2042e-7Q, 0, 3.2072e-8Q, 5.628e-8Q, 205, false, false, 6.4Q, 12.8Q}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T = c.t;
    load(c.NH4, c.H, c.SO4, c.NO3, c.molality);
    EXPECT_EQ(RISES_BETWEEN(T, MOLES, far.farBranchMolality, far.riseMolality), c.rises);
    EXPECT_EQ(LIQUID_RANGE(T, AR, MOLES).farBranchMolality > 0, c.onFarBranch);
    TRIAL_LIQUIDS::LAST_FAR_BRANCH = {far.farBranchMolality, far.riseMolality};
    EXPECT_EQ(TRIAL_LIQUIDS::on_far_branch(T, AR), c.onFarBranch);
    EXPECT_EQ(TRIAL_LIQUIDS::LAST_FAR_BRANCH.LOW, c.low);
    EXPECT_EQ(TRIAL_LIQUIDS::LAST_FAR_BRANCH.RISE, c.rise);
  }
}

TEST_F(LiquidRange, TheActivityModelIsLeftAsTheSolverSetIt) {
  solution(4, 1.76e-4Q);
  DOD_ROUTINES::UNSYMIDARRAY.fill(0);
  DOD_ROUTINES::UNSYMIDARRAY(1, 2) = 1;
  check();
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 2), 1);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(2, 1), 0);
}

// HNO3(g) and NH3(g) at 1e-13 atm each in Model IV at 181.15 K, with no
// liquid: a trial liquid of the two at RH 0.5 and 0.7, where the water
// activity of NH4NO3 along its dilution line has passed its lowest value,
// matches its water only on the far branch, outside the model's range,
// where it would lie lower; that counts as no liquid, and the gases pass.
// At RH 0.9 a liquid on the branch of the dilute solution takes them up.
TEST_F(LiquidRange, TheGasTestCountsNoTrialLiquidOfTheFarBranch) {
  start("friese");
  T = 181.15Q;
  for (const auto& [rh, fails] : {std::pair<real, bool>{0.5Q, false}, {0.7Q, false}, {0.9Q, true}}) {
    SCOPED_TRACE(fort::to_string(rh));
    RH = rh;
    OPT.fill(0);
    for (const auto& [t, s] : {std::pair<int64, int64>{1, 1}, {1, 2}, {2, 3}, {3, 1}, {5, 2}, {5, 4}}) OPT(t, s) = 2;
    OPT(5, 1) = 1;
    MOLES.fill(0);
    set_pressures({{1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}, {2, 1e-13Q}, {4, 1e-13Q}});
    TRIAL_LIQUIDS::new_problem();
    bool gas = false, solid = false;
    ERROR_FORMATION(RH, T, P, V, OPT, AR, MOLES, gas, solid, false);
    EXPECT_EQ(gas, fails);
  }
}

}  // namespace
