// Surface tension of water and of mixtures, the solute amounts of a phase and
// the entry with its data check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "density/surftension_related.h"
#include "density/surftension_routines.h"

namespace {

using namespace SURFTENSION_ROUTINES;
using SURFTENSION_RELATED::SURFTENSIONWATER;
using eraz_test::capture_stop;
using Records = std::vector<std::string>;

double d(real x) { return static_cast<double>(x); }
bool close(real a, real b, real rel) { return fort::abs(a - b) <= rel * fort::abs(b); }

// Solute numbers of the built-in registry.
constexpr int64 kNH42SO4 = 5, kNaNO3 = 9, kNaCl = 12, kNaBr = 15;
constexpr real kWaterPerKg = 55.508Q;  // mol of water in 1 kg

class SurfaceTension : public ::testing::Test {
 protected:
  void SetUp() override {
    SURFTENSION_RELATED::reset_state();
    SURFTENSION_ROUTINES::reset_state();
    moles.fill(0);
    solutes.fill(0);
    catchrg.fill(0);
    anchrg.fill(0);
    // H+, NH4+, Na+; HSO4-, SO4--, NO3-, Cl-, Br-, OH-.
    for (int64 i = 1; i <= 3; ++i) catchrg(i) = 1;
    for (int64 j = 1; j <= 6; ++j) anchrg(j) = j == 2 ? 2 : 1;
  }
  void TearDown() override {
    SURFTENSION_RELATED::reset_state();
    SURFTENSION_ROUTINES::reset_state();
  }
  // The mixture rule on the registry's solutes.
  real mixture(real T, real water, int64 option = 0) {
    real s = -1;
    SURFTENSION(T, solutes, water, s, SURFTENSION_RELATED::GETNUMSOLUTES(), option);
    return s;
  }
  // The entry on the aqueous phase (aq) or the second liquid phase.
  void entry(real T, bool aq, real* result, int64 check = 1, fort::FRef<real, 1>* user = nullptr) {
    iUser(1) = check;
    iUser(2) = user ? 1 : 0;
    CALCSURFTENSION(T, moles, catchrg, anchrg, aq ? result : nullptr, aq ? nullptr : result, 3, 6, 2, nullptr,
                    &iUser, user, &strUser);
  }

  fort::FArray<real, 2> moles{"MOLES_SPECIES", 9, 60};
  fort::FArray<real, 1> solutes{"MOLESSOLUTES", SURFTENSION_RELATED::kSlots};
  fort::FArray<real, 1> catchrg{"CATCHRG", 13};
  fort::FArray<real, 1> anchrg{"ANCHRG", 26};
  fort::FixedArray<int64, 1, 2> iUser{"iUser"};
  fort::FChar<200> strUser;
};

// ------------------------------------------------------------------ water

TEST_F(SurfaceTension, WaterFromSupercooledToHot) {
  struct Case {
    real T, sigma, tol;
  };
  const Case cases[] = {
      // The model's own values (two decimals).
      {298.15Q, 71.98Q, 0.005Q}, {310, 70.11Q, 0.005Q},  {330, 66.79Q, 0.005Q},
      {273.15Q, 75.65Q, 0.005Q}, {233.15Q, 84.10Q, 0.005Q}, {180, 104.97Q, 0.005Q},
      // The IAPWS release on the surface tension of ordinary water (R1-76,
      // 2014; its table rests on the data collected by Vargaftik et al., J. Phys.
      // Chem. Ref. Data 12 (1983) 817): 75.65 at 0.01 C, 71.97 at 25 C, 67.94
      // at 50 C, 58.91 at 100 C. The model takes the critical temperature as
      // 647.15 K instead of 647.096 K, which moves it by up to 0.02 mN/m.
      {273.16Q, 75.65Q, 0.02Q},  {298.15Q, 71.97Q, 0.02Q}, {323.15Q, 67.94Q, 0.02Q},
      {373.15Q, 58.91Q, 0.02Q},
  };
  for (const Case& c : cases) EXPECT_NEAR(d(SURFTENSIONWATER(c.T)), d(c.sigma), d(c.tol)) << d(c.T);
  // The two branches meet at the melting point.
  EXPECT_NEAR(d(SURFTENSIONWATER(273.15Q)), 75.65085, 1e-5);
  EXPECT_TRUE(SURFTENSIONWATER(273.15Q - 1e-25Q) == 75.65085Q - 0.1335035Q * -1e-25Q + 0.00194621Q * 1e-50Q);
}

// ------------------------------------------------------------------ mixtures

TEST_F(SurfaceTension, SaltsAtOneMolePerKilogramOfWater) {
  struct Case {
    int64 solute;
    real sigma;
  };
  // The model's values to three significant digits.
  for (const Case& c : {Case{kNaCl, 73.6Q}, Case{kNH42SO4, 74.3Q}}) {
    solutes.fill(0);
    solutes(c.solute) = 1;
    EXPECT_NEAR(d(mixture(298.15Q, kWaterPerKg)), d(c.sigma), 0.05) << c.solute;
  }
  // Weissenborn and Pugh (J. Colloid Interface Sci. 184 (1996) 550) measured
  // a rise of 1.64 mN/m per mol/L of NaCl at 25 C; 1 mol/kg is 0.98 mol/L.
  solutes.fill(0);
  solutes(kNaCl) = 1;
  EXPECT_NEAR(d(mixture(298.15Q, kWaterPerKg) - SURFTENSIONWATER(298.15Q)), 1.6, 0.2);
}

TEST_F(SurfaceTension, LimitsOfTheMixtureRule) {
  const real T = 265;
  const real water = SURFTENSIONWATER(T);
  // Water alone, whatever the option.
  for (int64 option : {0, 1, 2, 7}) EXPECT_TRUE(mixture(T, 3, option) == water) << option;

  // A solute without parameters leaves water's surface tension.
  SURFTENSION_RELATED::ADD_N_SOLUTE("Blank", 0, 0, 0, 0, 0, 0, 3);
  solutes(20) = 0.7Q;
  EXPECT_TRUE(close(mixture(T, 2), water, 1e-30Q));
  solutes(20) = 0;

  // Without water a solute is its pure liquid.
  solutes(kNaCl) = 0.3Q;
  EXPECT_TRUE(close(mixture(T, 0), 191.16Q - 0.07188Q * T, 1e-30Q));

  // Only the proportions count.
  solutes(kNH42SO4) = 0.2Q;
  const real s = mixture(T, 10);
  solutes(kNaCl) *= 1000;
  solutes(kNH42SO4) *= 1000;
  EXPECT_TRUE(close(mixture(T, 10000), s, 1e-30Q));

  // Nothing present: the result is not written.
  solutes.fill(0);
  EXPECT_TRUE(mixture(T, 0) == -1);
}

TEST_F(SurfaceTension, WaterTermWithoutWaterHasNoWeight) {
  // A solute that would drive the water term below zero.
  SURFTENSION_RELATED::ADD_N_SOLUTE("Strong", -1000, 0, 0, 0, 50, 0, 3);
  solutes(20) = 1;
  EXPECT_TRUE(close(mixture(298.15Q, 0), 50, 1e-30Q));
  // With water the term counts, and cannot be used.
  const auto s = capture_stop([&] { mixture(298.15Q, 1); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error: the term for water-solute interactions ( -0.4280E+03) is",
                                " less than zero. This should never occur. Stop in routine", "  SurfTension."}));
}

TEST_F(SurfaceTension, PairTermsByMixingOption) {
  // Solute 21, the second one added, has pair rows with NaBr (589 to 1240 K)
  // and NaNO3 (980 to 1473 K).
  SURFTENSION_RELATED::ADD_N_SOLUTE("First", 0, 0, 0, 0, 60, 0, 3);
  SURFTENSION_RELATED::ADD_N_SOLUTE("Second", 0, 0, 0, 0, 50, 0, 4);
  const real T = 298.15Q;

  // NaCl and NaNO3 have no pair rows: options 1 and 2 add nothing.
  solutes(kNaCl) = 1;
  solutes(kNaNO3) = 0.5Q;
  const real plain = mixture(T, 50);
  EXPECT_TRUE(mixture(T, 50, 1) == plain);
  EXPECT_TRUE(mixture(T, 50, 2) == plain);

  // Option 1 adds each pair's term, whatever the temperature.
  solutes.fill(0);
  solutes(21) = 1;
  solutes(kNaBr) = 2;
  const real n = 13, xw = 10 / n, x21 = 1 / n, x15 = 2 / n;
  const real sw = SURFTENSIONWATER(T);
  const real lnExpected = xw * fort::log(sw) +
                          x15 * fort::log(154.9Q - 0.0628Q * T + x21 * (-0.000027Q - 0.0198Q * T)) +
                          x21 * fort::log(50 + x15 * (-0.000024Q - 0.0179Q * T));
  EXPECT_TRUE(close(mixture(T, 10, 1), fort::exp(lnExpected), 1e-30Q));

  // Option 2 holds the pair to its range; another option is refused.
  auto s = capture_stop([&] { mixture(T, 10, 2); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error: iMixOption = 2, and the current temperature",
                                " (298.15) K is outside the range of validity for mixture",
                                " parameters for the solutes 15 and 21 (589.00 K", " to ****** K. Stop in routine SurfTension."}));
  s = capture_stop([&] { mixture(T, 10, 7); });
  EXPECT_EQ(s.records,
            (Records{"", " Error: the value for iMixOption (  7) is not recognised.", " Stop in routine SurfTension."}));
}

// ------------------------------------------------------------------ amounts of a phase

TEST_F(SurfaceTension, IonsAreSharedOverThePairsByChargeEquivalents) {
  real cat[13] = {}, an[26] = {};
  auto amount = [&](int64 c, int64 a) { return CALCMOLESCOMPONENT(cat, an, catchrg, anchrg, c, a, 3, 6); };
  // (NH4)2SO4 alone gives back its amount.
  cat[1] = 0.5Q;
  an[1] = 0.25Q;
  EXPECT_TRUE(close(amount(2, 2), 0.25Q, 1e-33Q));
  // Na2SO4 and NaCl, one mol each.
  cat[1] = 0, an[1] = 0;
  cat[2] = 3, an[1] = 1, an[3] = 1;
  EXPECT_TRUE(close(amount(3, 2), 1, 1e-33Q) && close(amount(3, 4), 1, 1e-33Q));
  // An absent ion takes no share.
  EXPECT_TRUE(amount(1, 4) == 0 && amount(3, 1) == 0);

  // In an electroneutral mixture the pairs add back to every ion.
  const real cations[3] = {0.3Q, 1.2Q, 0.5Q}, anions[6] = {0, 0.6Q, 0.4Q, 0.2Q, 0.2Q, 0};
  for (int k = 0; k < 3; ++k) cat[k] = cations[k];
  for (int k = 0; k < 6; ++k) an[k] = anions[k];
  // The ions that pairs of (c, a) hold: VM cations and VX anions each.
  real held[2][6] = {};
  for (int64 c = 1; c <= 3; ++c) {
    for (int64 a = 1; a <= 6; ++a) {
      real vm, vx;
      SURFTENSION_RELATED::VCALC(vm, vx, catchrg(c), anchrg(a));
      held[0][c - 1] += vm * amount(c, a);
      held[1][a - 1] += vx * amount(c, a);
    }
  }
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(close(held[0][k], cations[k], 1e-32Q)) << k;
  for (int k = 1; k < 5; ++k) EXPECT_TRUE(close(held[1][k], anions[k], 1e-32Q)) << k;
}

TEST_F(SurfaceTension, EachPhaseReadsItsOwnSpecies) {
  SURFTENSION_RELATED::ADD_N_SOLUTE("Org", 0, 0, 0, 0, 30, 0, 3);
  moles(1, 3) = 2, moles(2, 4) = 2, moles(3, 1) = 50, moles(3, 2) = 0.1Q, moles(3, 3) = 0.4Q;  // aqueous
  moles(6, 1) = 1, moles(7, 3) = 1, moles(8, 1) = 5, moles(8, 3) = 0.7Q;                       // second liquid
  real water = 0;
  ASSIGNAMOUNTS(moles, catchrg, anchrg, solutes, water, 3, 6, 20, "AQ");
  EXPECT_TRUE(water == 50 && close(solutes(kNaCl), 2, 1e-33Q) && solutes(19) == 0.1Q && solutes(20) == 0.4Q);
  EXPECT_TRUE(solutes(7) == 0 && solutes(1) == 0);
  ASSIGNAMOUNTS(moles, catchrg, anchrg, solutes, water, 3, 6, 20, "LI");
  EXPECT_TRUE(water == 5 && close(solutes(7), 1, 1e-33Q) && solutes(kNaCl) == 0 && solutes(19) == 0 &&
              solutes(20) == 0.7Q);
}

// ------------------------------------------------------------------ the entry and its check

TEST_F(SurfaceTension, InorganicSolutionsPassTheCheck) {
  moles(1, 2) = 2, moles(2, 2) = 1, moles(3, 1) = kWaterPerKg;
  for (real T : {180.0Q, 250.0Q, 298.15Q, 330.0Q}) {
    real s = 0;
    strUser = "left over";
    entry(T, true, &s);
    EXPECT_EQ(iUser(1), 0);
    EXPECT_TRUE(strUser.trimmed().empty());
    solutes.fill(0);
    solutes(kNH42SO4) = 1;
    EXPECT_TRUE(s == mixture(T, kWaterPerKg)) << d(T);
  }
  // Asked for, the solute amounts come back.
  moles.fill(0);
  moles(1, 3) = 1, moles(2, 4) = 1, moles(3, 1) = kWaterPerKg;
  fort::FArray<real, 1> user("User", 19);
  real s = 0;
  entry(298.15Q, true, &s, 1, &user);
  EXPECT_TRUE(close(user(kNaCl), 1, 1e-33Q) && user(kNH42SO4) == 0);
  EXPECT_NEAR(d(s), 73.6, 0.05);
}

TEST_F(SurfaceTension, SolutesWithoutParametersAreListedWithTheirMolePercentages) {
  SURFTENSION_RELATED::ADD_N_SOLUTE("A1", 0, 0, 0, 0, 0, 0, 3);
  SURFTENSION_RELATED::ADD_N_SOLUTE("B2", 0, 0, 0, 0, 0, 0, 4);
  // 2.5 and 0.125 mole percent.
  moles(3, 1) = 97.375Q, moles(3, 3) = 2.5Q, moles(3, 4) = 0.125Q;
  moles(8, 1) = 97.375Q, moles(8, 3) = 2.5Q, moles(8, 4) = 0.125Q;
  real aq = 0;
  entry(298.15Q, true, &aq);
  EXPECT_EQ(iUser(1), 2);
  EXPECT_EQ(strUser.trimmed(), "A1 (2.50E+00), B2 (1.25E-01).");
  // The aqueous phase is estimated from the rest (here: water).
  EXPECT_TRUE(close(aq, SURFTENSIONWATER(298.15Q), 1e-30Q));
  // The second liquid phase is not.
  real li = -1;
  entry(298.15Q, false, &li);
  EXPECT_EQ(iUser(1), 2);
  EXPECT_EQ(strUser.trimmed(), "A1 (2.50E+00), B2 (1.25E-01).");
  EXPECT_TRUE(li == -1);
  // Without the check the phase is computed and the code left alone.
  entry(298.15Q, false, &li, 0);
  EXPECT_EQ(iUser(1), 0);
  EXPECT_TRUE(close(li, SURFTENSIONWATER(298.15Q), 1e-30Q));
}

TEST_F(SurfaceTension, AFullListEndsWithEtc) {
  const char* names[] = {"Abcdefghijklmnopqrs1", "Abcdefghijklmnopqrs2", "Abcdefghijklmnopqrs3",
                         "Abcdefghijklmnopqrs4", "Abcdefghijklmnopqrs5", "Abcdefghijklmnopqrs6",
                         "Abcdefghijklmnopqrs7"};
  for (int64 k = 0; k < 7; ++k) {
    SURFTENSION_RELATED::ADD_N_SOLUTE(names[k], 0, 0, 0, 0, 0, 0, 3 + k);
    moles(3, 3 + k) = 1;
  }
  moles(3, 1) = 93;
  real s = 0;
  entry(298.15Q, true, &s);
  EXPECT_EQ(iUser(1), 2);
  const std::string text = strUser.str();
  const int starts[] = {1, 34, 67, 100, 133};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(text.substr(static_cast<std::size_t>(starts[k] - 1), 32),
              std::string(names[k]) + " (1.00E+00),")
        << k;
  }
  EXPECT_EQ(text.substr(164, 5), " etc.");
  EXPECT_EQ(strUser.trimmed().size(), 169u);
}

TEST_F(SurfaceTension, PhasesThatCannotBeComputed) {
  SURFTENSION_RELATED::ADD_N_SOLUTE("NoPure", 5, 0, 0, 0, 0, 0, 3);
  SURFTENSION_RELATED::ADD_N_SOLUTE("Blank", 0, 0, 0, 0, 0, 0, 4);
  SURFTENSION_RELATED::ADD_N_SOLUTE("Warm only", 0, 0, 0, 0, 40, 0, 5, 300, 373.15Q);
  struct Case {
    const char* what;
    std::vector<std::pair<int64, real>> liquid;  // neutral species of the second liquid phase
    int64 code;
    const char* list;
  };
  const Case cases[] = {
      // Without water only the pure solute's surface tension counts.
      {"a solute without C1 and C2, no water", {{3, 1}}, 3, "NoPure (1.00E+02)."},
      {"nothing at all", {}, 3, ""},
      // A solute out of range replaces the list built before it.
      {"out of range after one without parameters", {{1, 5}, {4, 1}, {5, 1}}, 1, "Warm only"},
  };
  for (const Case& c : cases) {
    moles.fill(0);
    for (auto [k, n] : c.liquid) moles(8, k) = n;
    real s = -1;
    entry(298.15Q, false, &s);
    EXPECT_EQ(iUser(1), c.code) << c.what;
    EXPECT_EQ(strUser.trimmed(), c.list) << c.what;
    EXPECT_TRUE(s == -1) << c.what;
  }
  // Without the check an empty phase is still not computed, and says so.
  moles.fill(0);
  real s = -1;
  entry(298.15Q, false, &s, 0);
  EXPECT_EQ(iUser(1), -1);
  EXPECT_TRUE(s == -1);

  // Both phases in one call: the first one's check stands; an empty second
  // phase is left alone.
  moles(1, 3) = 1, moles(2, 4) = 1, moles(3, 1) = kWaterPerKg;
  real aq = -1, li = -1;
  iUser(1) = 1, iUser(2) = 0;
  CALCSURFTENSION(298.15Q, moles, catchrg, anchrg, &aq, &li, 3, 6, 2, nullptr, &iUser, nullptr, &strUser);
  EXPECT_EQ(iUser(1), 0);
  EXPECT_NEAR(d(aq), 73.6, 0.05);
  EXPECT_TRUE(li == -1);
}

TEST_F(SurfaceTension, RequestsWithoutTheirOutputsEndTheRun) {
  moles(3, 1) = 10;
  real s = 0;
  auto st = capture_stop([&] {
    iUser(1) = 1;
    iUser(2) = 0;
    CALCSURFTENSION(298.15Q, moles, catchrg, anchrg, &s, nullptr, 3, 6, 2, nullptr, &iUser);
  });
  EXPECT_EQ(st.status, 1);
  EXPECT_EQ(st.records, (Records{"", " Error - optional argument strUser must be present where",
                                 " iUser(1) is equal to  1. Stop in routine CalcSurfTension."}));
  st = capture_stop([&] {
    iUser(1) = 0;
    iUser(2) = 1;
    CALCSURFTENSION(298.15Q, moles, catchrg, anchrg, &s, nullptr, 3, 6, 2, nullptr, &iUser, nullptr, &strUser);
  });
  EXPECT_EQ(st.status, 1);
  EXPECT_EQ(st.records, (Records{"", " Error - optional argument User must be present where",
                                 " iUser(2) is equal to  1. Stop in routine CalcSurfTension."}));
  // A User too short for the registry is refused before it is written.
  fort::FArray<real, 1> user("User", 5);
  st = capture_stop([&] { entry(298.15Q, true, &s, 0, &user); });
  EXPECT_EQ(st.status, 1);
  EXPECT_EQ(st.records, (Records{"", " Error - argument User holds    5 elements, fewer than the",
                                 "   19 registered solutes. Stop in routine CalcSurfTension."}));
}

}  // namespace
