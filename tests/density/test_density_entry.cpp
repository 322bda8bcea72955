// The density entry: a phase as water plus solutes (amounts shared out by
// charge equivalents), the data screen, the mixture rules, the solids, the
// partial molar volumes, and densities against measurements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "density_stores_reset.h"
#include "density/density_a.h"
#include "density/density_e.h"
#include "density/density_n.h"
#include "density/density_related.h"
#include "density/density_routines.h"
#include "density/density_s.h"
#include "thermo/extraproperties_routines.h"

namespace {

using namespace DENSITY_ROUTINES;
using eraz_test::capture_stop;
using Lines = std::vector<std::string>;

double d(real x) { return static_cast<double>(x); }
// Relative difference, computed in real before conversion, so bounds such as 1e-30 apply at real's
// precision; b must be nonzero.
double rel(real a, real b) { return d(fort::abs(a - b) / fort::abs(b)); }

// Species numbers of the ions and the link-table IDs used below.
enum : int64 { kH = 1, kNH4 = 2, kNa = 3 };
// kSO4 is also the only anion index given charge 2 in SetUp.
enum : int64 { kHSO4 = 1, kSO4 = 2, kNO3 = 3, kCl = 4 };
// Molar mass of water in g/mol, used to turn grams of water into moles.
constexpr real kMw = 18.0152Q;

class DensityEntry : public ::testing::Test {
 protected:
  // MOLES row 1 holds cations, row 2 anions, row 3 neutrals (column 1 water, column 2 NH3), row 4
  // solids, as the tests below use them; every built-in ion gets charge 1 except sulfate with 2.
  void SetUp() override {
    density_test::reset_density_stores();
    CAT.fill(0);
    AN.fill(0);
    for (int64 i = 1; i <= 3; ++i) CAT(i) = 1;
    for (int64 j = 1; j <= 6; ++j) AN(j) = 1;
    AN(kSO4) = 2;
    MOLES.fill(0);
  }
  // Cleared again afterwards so ions, solutes and solids added by one test do not reach the next.
  void TearDown() override { density_test::reset_density_stores(); }

  // The aqueous phase with a screen, as the problem pipeline asks for it.
  int64 aqueous(real T, real& rho, real& vol, std::string* named = nullptr, int64 method = 1) {
    // iUser(1) = 1 asks for the data screen and on return holds its code: 0 passed, 1 temperature
    // out of range, 2 missing data, -1 empty phase, as the tests show; iUser(2) = 0 asks for no
    // User array.
    fort::FArray<int64, 1> iUser("iUser", 2);
    iUser(1) = 1;
    iUser(2) = 0;
    fort::FChar<200> text;
    // 3 cations, 6 anions, phase 2 (aqueous) and 30 solids; nullptr skips outputs this helper does
    // not need.
    CALCDENSITY(T, MOLES, CAT, AN, &rho, nullptr, nullptr, &vol, nullptr, nullptr, 3, 6, 2, 30, &method, nullptr,
                &iUser, nullptr, &text);
    // On a failed screen the text names the solute that failed.
    if (named != nullptr) *named = std::string(text.trimmed());
    return iUser(1);
  }
  // The amounts and masses of the aqueous phase's solutes 1..n.
  SoluteAmount amounts(AmountTable& t, PropertyTable& p, int64 n) {
    // Property rows must be filled before ASSIGNAMOUNTS reads them; the table is cleared so rows
    // from an earlier call do not remain.
    ASSIGNPROPERTIES(p, n);
    t.fill(SoluteAmount{});
    SoluteAmount water;
    ASSIGNAMOUNTS(MOLES, CAT, AN, p, t, water, 3, 6, n, "AQ");
    return water;
  }
  // w (mass fraction) NaCl in one gram of solution.
  void sodium_chloride(real w) {
    // Amounts for one gram of solution, e.g. w = 0.15 gives 2.567e-3 mol NaCl and 0.85/18.0152 =
    // 0.04718 mol water.
    const real n = w / 58.4429Q;
    MOLES(1, kNa) = n;
    MOLES(2, kCl) = n;
    MOLES(3, 1) = (1 - w) / kMw;
  }

  // Sized beyond the 3 and 6 built-in ions so added ions (cations 4 and 5, anion 7) have room for
  // their charges.
  fort::FArray<real, 1> CAT{"CATCHRG", 13}, AN{"ANCHRG", 26};
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
};

// ------------------------------------------------------------------ amounts

TEST_F(DensityEntry, IonsAreSharedOverThePairsByChargeEquivalents) {
  AmountTable t;
  PropertyTable p;
  // One salt: its own amount, every other pair nothing.
  MOLES(1, kNH4) = 0.6Q;
  MOLES(2, kSO4) = 0.3Q;
  // 0.6 mol NH4+ and 0.3 mol SO4-- balance exactly, so all of it is 0.3 mol (NH4)2SO4 with mass
  // 0.3*132.1402 g.
  amounts(t, p, 18);
  for (int64 id = 1; id <= 18; ++id) EXPECT_TRUE(t[id - 1].Moles == (id == DENSITY_RELATED::kNH42SO4 ? 0.3Q : 0));
  EXPECT_TRUE(t[DENSITY_RELATED::kNH42SO4 - 1].Mass == 0.3Q * 132.1402Q);

  // Na2SO4 and NaCl, one mole each.
  MOLES.fill(0);
  // Sulfate carries 2 equivalents and chloride 1, so the 3 mol Na+ splits 2:1, giving 1 mol of
  // each salt.
  MOLES(1, kNa) = 3;
  MOLES(2, kSO4) = 1;
  MOLES(2, kCl) = 1;
  amounts(t, p, 18);
  EXPECT_NEAR(d(t[DENSITY_RELATED::kNa2SO4 - 1].Moles), 1, 1e-32);
  EXPECT_NEAR(d(t[DENSITY_RELATED::kNaCl - 1].Moles), 1, 1e-32);

  // Five ions: every ion's amount comes back from the pairs it forms.
  MOLES.fill(0);
  // Charges balance: cations 1 + 2 = 3 equivalents, anions 1.6 + 0.9 + 0.5 = 3.0.
  MOLES(1, kNa) = 1, MOLES(1, kNH4) = 2;
  MOLES(2, kSO4) = 0.8Q, MOLES(2, kCl) = 0.9Q, MOLES(2, kNO3) = 0.5Q;
  MOLES(3, 2) = 0.25Q;  // NH3
  MOLES(3, 1) = 10;
  const SoluteAmount water = amounts(t, p, 18);
  EXPECT_TRUE(water.Moles == 10);
  EXPECT_TRUE(t[DENSITY_RELATED::kNH3 - 1].Moles == 0.25Q);
  real cations[4] = {}, anions[7] = {};
  for (int64 id = 1; id <= 17; ++id) {
    int64 c = 0, a = 0;
    DENSITY_RELATED::GETSPECIES(id, &c, &a);
    real vm = 0, vx = 0;
    // VCALC gives the ions per formula unit from the two charges, so summing them times the pair
    // amounts must rebuild each ion's input amount.
    DENSITY_RELATED::VCALC(vm, vx, CAT(c), AN(a));
    cations[c] += vm * t[id - 1].Moles;
    anions[a] += vx * t[id - 1].Moles;
    // H+ and HSO4- have no amount, so no pair containing them may receive any.
    if (c == kH || a == kHSO4) {
      EXPECT_TRUE(t[id - 1].Moles == 0) << id;  // absent ions form nothing
    }
  }
  for (int64 c : {kNa, kNH4}) EXPECT_NEAR(d(cations[c]), d(MOLES(1, c)), 1e-32) << c;
  for (int64 a : {kSO4, kCl, kNO3}) EXPECT_NEAR(d(anions[a]), d(MOLES(2, a)), 1e-32) << a;
}

TEST_F(DensityEntry, PropertyRowsComeFromTheStoreOfTheirKind) {
  PropertyTable p;
  ASSIGNPROPERTIES(p, 18);
  const SoluteProperty& sulfate = p[DENSITY_RELATED::kNH42SO4 - 1];
  // These match the charges 1 and 2: half the charge-squared sum is 0.5*(2*1 + 1*4) = 3, and 3
  // over 3 ions is 1.
  EXPECT_TRUE(sulfate.IonStrXMax == 1 && sulfate.AuxLimit == 0.5Q && sulfate.IonStrFactor == 3 &&
              sulfate.IonStrXFactor == 1 && sulfate.EquivPerMole == 2 && sulfate.EquivFactorX == 0.3333333Q &&
              sulfate.NuTotal == 3 && sulfate.MolarMass == 132.1402Q);
  EXPECT_EQ(sulfate.Name.trimmed(), "(NH4)2SO4");
  EXPECT_EQ(sulfate.SoluteType, 'E');
  const SoluteProperty& nh3 = p[DENSITY_RELATED::kNH3 - 1];
  // A neutral solute carries no ionic strength or equivalents, counts as one particle and has
  // limits of 100.
  EXPECT_TRUE(nh3.IonStrXMax == 100 && nh3.AuxLimit == 100 && nh3.IonStrFactor == 0 && nh3.IonStrXFactor == 0 &&
              nh3.EquivPerMole == 0 && nh3.EquivFactorX == 0 && nh3.NuTotal == 1 && nh3.MolarMass == 17.03Q);
  EXPECT_EQ(nh3.Name.trimmed(), "NH3");
  // Index 18 is solute 19, an unused row with a blank type and name.
  EXPECT_EQ(p[18].SoluteType, ' ');
  EXPECT_EQ(p[18].Name.trimmed(), "");
}

// ------------------------------------------------------------------ mixture rules

TEST_F(DensityEntry, WaterAloneHasTheDensityOfWaterWhateverTheMethod) {
  MOLES(3, 1) = 3;
  AmountTable t;
  PropertyTable p;
  const SoluteAmount water = amounts(t, p, 18);
  const real rhoW = DENSITY_RELATED::DENSWATER(288.15Q);
  // Methods 1 to 4 and also 99 give pure water here without stopping.
  for (int64 method : {1, 2, 3, 4, 99}) {
    real rho = 0, vol = 0;
    DENSAQUMIXTURE(288.15Q, p, t, water, rho, vol, 18, method);
    // Volume is mass over density, 3*18.0152/rhoW, and the comparison is exact.
    EXPECT_TRUE(rho == rhoW && vol == 3 * kMw / rhoW) << method;
  }
  real rho = 0, vol = 0;
  // The mixture rule for the second liquid phase also returns water's density when water is the
  // only component.
  DENSLIQMIXTURE(288.15Q, p, t, water, rho, vol, 18, 0);
  EXPECT_NEAR(d(rho), d(rhoW), 1e-30);
}

TEST_F(DensityEntry, OneSoluteGivesItsOwnSolutionDensity) {
  sodium_chloride(0.15Q);
  real rho = 0, vol = 0;
  // Screen code 0: the phase passed and density and volume were written.
  ASSERT_EQ(aqueous(298.15Q, rho, vol), 0);
  real rhoE = 0, vphi = 0;
  DENSITY_E::DENS_E_SOLUTE(298.15Q, MOLES(1, kNa), MOLES(3, 1), DENSITY_RELATED::kNaCl, rhoE, vphi);
  EXPECT_LT(rel(rho, rhoE), 1e-30);
  EXPECT_LT(rel(vol, 1 / rhoE), 1e-30);  // one gram of solution

  // Method 3: the binary solution at the phase's own molality.
  AmountTable t;
  PropertyTable p;
  const SoluteAmount water = amounts(t, p, 18);
  DENSAQUMIXTURE(298.15Q, p, t, water, rho, vol, 18, 3);
  const real m = MOLES(1, kNa);
  // Method 3 takes the binary solution at the phase's molality: m moles of solute per water.Moles,
  // rescaled to kWaterPerKg moles of water.
  DENSITY_E::DENS_E_SOLUTE(298.15Q, kWaterPerKg * m / water.Moles, kWaterPerKg, DENSITY_RELATED::kNaCl, rhoE, vphi);
  // The volume is the solute's apparent molar volume times its amount plus pure water at its own
  // molar volume.
  EXPECT_LT(rel(vol, m * vphi + water.Moles * kMw / DENSITY_RELATED::DENSWATER(298.15Q)), 1e-28);
}

TEST_F(DensityEntry, ScalingThePhaseScalesItsVolumeOnly) {
  // Charges balance: 0.8 cation equivalents against 0.4 + 0.2 + 2*0.1 = 0.8 anion equivalents.
  MOLES(1, kNa) = 0.3Q, MOLES(1, kNH4) = 0.5Q;
  MOLES(2, kCl) = 0.4Q, MOLES(2, kNO3) = 0.2Q, MOLES(2, kSO4) = 0.1Q;
  MOLES(3, 1) = 20;
  real rho1 = 0, vol1 = 0, rho2 = 0, vol2 = 0;
  ASSERT_EQ(aqueous(298.15Q, rho1, vol1), 0);
  // Every amount shrinks by 1e-9: density should not change, and volume should scale by the same
  // factor.
  for (real& x : MOLES) x *= 1e-9Q;
  ASSERT_EQ(aqueous(298.15Q, rho2, vol2), 0);
  EXPECT_LT(rel(rho2, rho1), 1e-28);
  EXPECT_LT(rel(vol2, vol1 * 1e-9Q), 1e-28);
}

TEST_F(DensityEntry, ArithmeticMixingOfEqualMassesIsTheMean) {
  // NaCl and NH4NO3 of equal mass.
  const real mass = 5;
  MOLES(1, kNa) = mass / 58.4429Q;
  MOLES(2, kCl) = MOLES(1, kNa);
  MOLES(1, kNH4) = mass / 80.0432Q;
  MOLES(2, kNO3) = MOLES(1, kNH4);
  MOLES(3, 1) = 50;
  AmountTable t;
  PropertyTable p;
  // Leave out the cross pairs, so that the two salts stand alone.
  SoluteAmount water = amounts(t, p, 18);
  // The cross pairs are zeroed and each salt is given 5 g, so neither salt shares ions with the
  // other.
  for (int64 id : {DENSITY_RELATED::kNaNO3, DENSITY_RELATED::kNH4Cl}) t[id - 1] = SoluteAmount{};
  t[DENSITY_RELATED::kNaCl - 1] = {mass / 58.4429Q, mass};
  t[DENSITY_RELATED::kNH4NO3 - 1] = {mass / 80.0432Q, mass};
  real rho = 0, vol = 0, r1 = 0, r2 = 0, v = 0;
  // Method 2 is the arithmetic mixing rule checked against the mean of the two binary densities.
  DENSAQUMIXTURE(298.15Q, p, t, water, rho, vol, 18, 2);
  // Each salt alone at the total solute mass of 10 g in the same 50 mol of water.
  DENSITY_E::DENS_E_SOLUTE(298.15Q, 2 * mass / 58.4429Q, 50, DENSITY_RELATED::kNaCl, r1, v);
  DENSITY_E::DENS_E_SOLUTE(298.15Q, 2 * mass / 80.0432Q, 50, DENSITY_RELATED::kNH4NO3, r2, v);
  EXPECT_LT(rel(rho, (r1 + r2) / 2), 1e-30);
  // Total mass is 10 g of salt plus 50 mol of water.
  EXPECT_LT(rel(vol, (2 * mass + 50 * kMw) / rho), 1e-30);
}

TEST_F(DensityEntry, IonicStrengthMethodsTakeNeutralsAtTheirOwnAmount) {
  // NH3 adds no ionic strength: methods 3 and 4 stay finite with it.
  sodium_chloride(0.1Q);
  // A trace of NH3 as a neutral solute beside about 10 wt% NaCl.
  MOLES(3, 2) = 1e-5Q;
  AmountTable t;
  PropertyTable p;
  const SoluteAmount water = amounts(t, p, 18);
  real rho3 = 0, vol3 = 0, rho4 = 0, vol4 = 0;
  DENSAQUMIXTURE(298.15Q, p, t, water, rho3, vol3, 18, 3);
  DENSAQUMIXTURE(298.15Q, p, t, water, rho4, vol4, 18, 4);
  for (real r : {rho3, rho4}) {
    EXPECT_TRUE(fort::isfinite(r));
    // Close to the density of 10 wt% NaCl, checked against a handbook value at the end of this
    // file.
    EXPECT_NEAR(d(r), 1.07, 0.01);
  }
}

TEST_F(DensityEntry, MixtureRulesRefuseWhatTheyCannotCompute) {
  sodium_chloride(0.1Q);
  AmountTable t;
  PropertyTable p;
  SoluteAmount water = amounts(t, p, 18);
  real rho = 0, vol = 0;
  // Method 5 is outside 1 to 4 and stops the run.
  auto s = capture_stop([&] { DENSAQUMIXTURE(298.15Q, p, t, water, rho, vol, 18, 5); });
  EXPECT_EQ(s.records, (Lines{"", " Error - the value of iMethod ( 5) is either unassigned",
                              " or outside the valid range of 1-4. Stop in routine DensAquMixture."}));
  // With no water the molal ionic strength cannot be formed, so methods 3 and 4 both stop.
  water.Moles = 0;
  for (int64 method : {3, 4}) {
    s = capture_stop([&] { DENSAQUMIXTURE(298.15Q, p, t, water, rho, vol, 18, method); });
    EXPECT_EQ(s.records, (Lines{"", " Error - there is no water present in the aqueous phase,",
                                " and this method of estimating mixture density (based on",
                                " the molal total ionic strength) cannot be used. Stop in",
                                " routine DensAquMixture."}));
  }
  s = capture_stop([&] {
    real r = 0, v = 0;
    DENSSINGLESOLUTE(298.15Q, 1, 1, 19, r, v);  // an unused link row
  });
  EXPECT_EQ(s.records, (Lines{"", " Error - solute type \" \" not recognised (should be E, A,",
                              " or N). Solute id =  19. Stop in routine DensSingleSolute."}));
}

TEST_F(DensityEntry, TheSecondLiquidPhaseAddsWaterFreeVolumes) {
  // Arguments are name, molar mass 104.06, molar volume 64.5 and position 3.
  DENSITY_N::ADD_N_SOLUTE("MALONIC ACID", 104.06Q, 64.5Q, 3);
  MOLES(8, 3) = 2;
  real rho = 0, vol = 0;
  // Phase 3 holds no water here, so the volume is 2 mol times 64.5 and the density is 104.06/64.5,
  // about 1.613.
  CALCDENSITY(298.15Q, MOLES, CAT, AN, nullptr, &rho, nullptr, nullptr, &vol, nullptr, 3, 6, 3, 30);
  EXPECT_TRUE(vol == 2 * 64.5Q);
  EXPECT_NEAR(d(rho), d(104.06Q / 64.5Q), 1e-30);
  MOLES(8, 1) = 1;  // and water at its own molar volume
  CALCDENSITY(298.15Q, MOLES, CAT, AN, nullptr, &rho, nullptr, nullptr, &vol, nullptr, 3, 6, 3, 30);
  // One mole of water adds kMw divided by water's density to the volume.
  EXPECT_LT(rel(vol, 2 * 64.5Q + kMw / DENSITY_RELATED::DENSWATER(298.15Q)), 1e-30);
}

// ------------------------------------------------------------------ the screen

TEST_F(DensityEntry, TheScreenNamesTheFirstSoluteWithoutValidData) {
  DENSITY_N::ADD_N_SOLUTE("MALONIC ACID", 104.06Q, 0, 3);  // no molar volume, the last link entry
  struct Case {
    real T;
    bool nacl, nh3, malonic;
    int64 code;
    const char* named;
  };
  // Each row gives the temperature, which of NaCl, NH3 and malonic acid are present, the expected
  // screen code and the solute the text should name.
  const Case cases[] = {
      {298.15Q, true, true, false, 0, ""},
      {333.15Q, true, false, false, 0, ""},  // the bounds pass
      {150, true, false, false, 0, ""},
      {333.16Q, true, true, false, 1, "NaCl (and possibly other solutes)"},
      {149.99Q, true, false, true, 1, "NaCl (and possibly other solutes)"},  // only the first is named
      {298.15Q, false, true, true, 2, "MALONIC ACID"},
      {373.16Q, false, false, true, 1, "MALONIC ACID"},
      {298.15Q, false, true, false, 0, ""},  // NH3 always has data
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(d(c.T));
    // The screen's module state is reset for each case, since a failed case leaves firstCall set.
    DENSITY_ROUTINES::reset_state();
    MOLES.fill(0);
    MOLES(3, 1) = 10;
    if (c.nacl) MOLES(1, kNa) = MOLES(2, kCl) = 0.5Q;
    if (c.nh3) MOLES(3, 2) = 0.1Q;
    if (c.malonic) MOLES(3, 3) = 0.2Q;
    // Starting values of -1 show whether the call wrote its outputs.
    real rho = -1, vol = -1;
    std::string named = "?";
    EXPECT_EQ(aqueous(c.T, rho, vol, &named), c.code);
    EXPECT_EQ(named, c.named);
    if (c.code != 0) {
      EXPECT_TRUE(rho == -1 && vol == -1);  // left as they were
      // A failed screen leaves firstCall true.
      EXPECT_TRUE(DENSITY_ROUTINES::firstCall);
    } else if (c.T < 300) {
      EXPECT_GT(d(rho), 0.99);
    }
  }
}

TEST_F(DensityEntry, AddedSaltsAreScreenedAndMixedLikeTheOthers) {
  // Methylaminium sulfate (built-in parameters) and a salt of two ions without
  // molar volumes.
  DENSITY_RELATED::ADDION("MA+", 32.065Q, 52.4Q, 1, "cation");
  DENSITY_RELATED::ADDION("Y-", 60, 0, 1, "anion");
  CAT(4) = 1;
  AN(7) = 1;
  DENSITY_RELATED::ADDION("X+", 50, 0, 1, "cation");
  CAT(5) = 1;
  DENSITY_A::ADD_A_SOLUTE(4, kSO4);  // solute 19
  DENSITY_A::ADD_A_SOLUTE(5, 7);     // solute 20, the last one
  // M = 2*32.065 + 96.0636 = 160.1936, so 0.1 g of salt is n = 6.242e-4 mol, made up to one gram
  // with 0.9 g of water.
  const real M = 2 * 32.065Q + 96.0636Q, n = 0.1Q / M;
  MOLES(1, 4) = 2 * n;
  MOLES(2, kSO4) = n;
  MOLES(3, 1) = 0.9Q / kMw;
  real rho = 0, vol = 0, rhoA = 0, vphi = 0;
  fort::FArray<int64, 1> iUser("iUser", 2);
  iUser(1) = 1, iUser(2) = 0;
  fort::FChar<200> text;
  const int64 method = 1;
  // Five cations and seven anions now, so the added ions are seen.
  CALCDENSITY(298.15Q, MOLES, CAT, AN, &rho, nullptr, nullptr, &vol, nullptr, nullptr, 5, 7, 2, 30, &method, nullptr,
              &iUser, nullptr, &text);
  ASSERT_EQ(iUser(1), 0);
  // Solute 19 alone must give its own binary density, and a volume of one gram over that density.
  DENSITY_A::DENS_A_SOLUTE(298.15Q, n, MOLES(3, 1), 19, rhoA, vphi);
  EXPECT_LT(rel(rho, rhoA), 1e-30);
  EXPECT_LT(rel(vol, 1 / rhoA), 1e-30);

  // Adding X+ and Y- forms solute 20, whose ions have no molar volumes.
  MOLES(1, 5) = MOLES(2, 7) = 0.01Q;
  std::string named;
  // Screen code 2, with the solute named from its ion names.
  EXPECT_EQ(aqueous(298.15Q, rho, vol, &named), 2);
  EXPECT_EQ(named, "(X+)(Y-)");
}

TEST_F(DensityEntry, MoleFractionMixingStopsBeyondAPureSolutesIonicStrength) {
  sodium_chloride(0.1Q);
  AmountTable t;
  PropertyTable p;
  const SoluteAmount water = amounts(t, p, 18);
  // 1.7111e-3 mol NaCl in 4.9958e-2 mol water: I = 1.7111e-3 / 5.3380e-2.
  p[DENSITY_RELATED::kNaCl - 1].IonStrXMax = 0.001Q;
  real rho = 0, vol = 0;
  const auto s = capture_stop([&] { DENSAQUMIXTURE(298.15Q, p, t, water, rho, vol, 18, 4); });
  EXPECT_EQ(s.records, (Lines{"", " Error - the mole fraction ionic strength (0.03205) exceeds",
                              " the maximum ionic strength attainable (0.00100) in a pure",
                              " solution of the solute NaCl. This method of estimating",
                              " mixture density cannot be used for the current problem. Stop", " in routine "
                              "DensAquMixture."}));
}

TEST_F(DensityEntry, WithoutAScreenNothingIsTested) {
  sodium_chloride(0.1Q);
  fort::FArray<int64, 1> iUser("iUser", 2);
  // iUser(1) = 0 requests no screen and iUser(2) = 0 no User array, so neither a code nor the text
  // is written.
  iUser.fill(0);
  fort::FChar<200> text = "untouched";
  const int64 method = 1;
  real rho = 0, vol = 0;
  CALCDENSITY(298.15Q, MOLES, CAT, AN, &rho, nullptr, nullptr, &vol, nullptr, nullptr, 3, 6, 2, 30, &method,
              nullptr, &iUser, nullptr, &text);
  EXPECT_EQ(iUser(1), 0);
  EXPECT_EQ(text.trimmed(), "untouched");
  EXPECT_GT(d(rho), 1.0);
}

TEST_F(DensityEntry, AnEmptyLiquidPhaseIsNotComputed) {
  MOLES(1, kNa) = 1;  // a cation alone forms no solute, and there is no water
  real rho = -1, vol = -1;
  // Screen code -1 marks a phase with nothing to compute, and the outputs stay as they were.
  EXPECT_EQ(aqueous(298.15Q, rho, vol), -1);
  EXPECT_TRUE(rho == -1 && vol == -1);
}

TEST_F(DensityEntry, MissingOptionalArgumentsDemandedByTheControlsAreFatal) {
  fort::FArray<int64, 1> iUser("iUser", 2);
  fort::FArray<real, 1> user("User", 378);
  fort::FChar<200> text;
  real rho = 0;
  const int64 method = 1;
  iUser(1) = 1, iUser(2) = 0;
  auto s = capture_stop([&] {
    CALCDENSITY(298.15Q, MOLES, CAT, AN, &rho, nullptr, nullptr, nullptr, nullptr, nullptr, 3, 6, 2, 30, &method,
                nullptr, &iUser);
  });
  // The stop for a missing optional argument reports status 1.
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Lines{"", " Error - optional argument strUser must be present where",
                              " iUser(1) is equal to  1. Stop in routine CalcDensity."}));
  // Now the User array is requested but not passed.
  iUser(1) = 0, iUser(2) = 1;
  s = capture_stop([&] {
    CALCDENSITY(298.15Q, MOLES, CAT, AN, &rho, nullptr, nullptr, nullptr, nullptr, nullptr, 3, 6, 2, 30, &method,
                nullptr, &iUser, nullptr, &text);
  });
  EXPECT_EQ(s.records, (Lines{"", " Error - optional argument User must be present where",
                              " iUser(2) is equal to  1. Stop in routine CalcDensity."}));
  // With User given, a call for the solids alone returns zero solute amounts.
  user.fill(7);
  MOLES(1, kNa) = MOLES(2, kCl) = 1;
  MOLES(4, 27) = 1;
  fort::FArray<real, 1> rhoS("RHOSOLIDS", 60);
  // Only the solid densities are requested, with no method given.
  CALCDENSITY(298.15Q, MOLES, CAT, AN, nullptr, nullptr, &rhoS, nullptr, nullptr, nullptr, 3, 6, 2, 30, nullptr,
              nullptr, &iUser, &user, &text);
  // The first 18 User entries, one per solute, are set to zero; entry 19 keeps the fill value.
  for (int64 i = 1; i <= 18; ++i) EXPECT_TRUE(user(i) == 0) << i;
  EXPECT_TRUE(user(19) == 7);
}

// ------------------------------------------------------------------ solids

TEST_F(DensityEntry, SolidsPresentGetTheirVolumeWhenTheirDataAllowIt) {
  const real vol1[1] = {90}, none[1] = {0};
  // Arguments are name, molar mass, a one-element molar volume and the solid's index; a zero
  // volume counts as missing data.
  DENSITY_S::ADD_SOLID("MALON(s)", 104.06Q, vol1, 31);
  DENSITY_S::ADD_SOLID("OXAL(s)", 90.03Q, none, 32);
  MOLES(4, 10) = 2;     // (NH4)2SO4
  MOLES(4, 1) = 1;      // ice, above its range at 280 K
  MOLES(4, 31) = 0.5Q;  // an organic solid
  MOLES(4, 32) = 1;     // one without a molar volume
  fort::FArray<real, 1> rhoS("RHOSOLIDS", 60), volS("VOLSOLIDS", 60);
  rhoS.fill(-1);
  volS.fill(-1);
  // nSolids is 32 here, so solids beyond 32 are not touched.
  CALCDENSITY(280, MOLES, CAT, AN, nullptr, nullptr, &rhoS, nullptr, nullptr, &volS, 3, 6, 2, 32);
  // Density is molar mass over molar volume: 132.142/74.656 for solid (NH4)2SO4, volume 2 mol
  // times 74.656.
  EXPECT_TRUE(volS(10) == 2 * 74.656Q && rhoS(10) == 132.142Q / 74.656Q);
  EXPECT_TRUE(volS(31) == 0.5Q * 90 && rhoS(31) == 104.06Q / 90);
  for (int64 i : {1, 2, 27, 32}) EXPECT_TRUE(volS(i) == 0 && rhoS(i) == 0) << i;  // 27 NaCl: complete data, no amount
  // An index beyond nSolids keeps its fill value.
  EXPECT_TRUE(volS(33) == -1);  // beyond nSolids
}

// ------------------------------------------------------------------ partial molar volumes

TEST_F(DensityEntry, PartialMolarVolumesAddUpToTheVolume) {
  // NaCl and NaNO3 in water: V = sum of n_i times its partial molar volume.
  MOLES(1, kNa) = 1.5Q;
  // 1.5 mol Na+ balances 1 mol Cl- plus 0.5 mol NO3-.
  MOLES(2, kCl) = 1;
  MOLES(2, kNO3) = 0.5Q;
  MOLES(3, 1) = 40;
  fort::FArray<int64, 1> iUser("iUser", 2);
  fort::FArray<real, 1> user("User", 378);
  // iUser(2) = 1 makes CALCDENSITY write each solute's amount into User, indexed by solute id.
  iUser(1) = 0, iUser(2) = 1;
  fort::FChar<200> text;
  const int64 method = 1;
  real rho = 0, vol = 0;
  CALCDENSITY(298.15Q, MOLES, CAT, AN, &rho, nullptr, nullptr, &vol, nullptr, nullptr, 3, 6, 2, 30, &method,
              nullptr, &iUser, &user, &text);
  const real nNaCl = user(DENSITY_RELATED::kNaCl), nNaNO3 = user(DENSITY_RELATED::kNaNO3);
  real vNaCl = 0, vNaNO3 = 0, vW = 0;
  const int64 na = kNa, cl = kCl, no3 = kNO3, one = 1;
  // A salt is named by cation and anion, a neutral (1 is water) by the third pointer; exactly one
  // form must be given.
  CALCPARMOLVOL(298.15Q, MOLES, CAT, AN, vNaCl, 3, 6, &na, &cl, nullptr, &method);
  CALCPARMOLVOL(298.15Q, MOLES, CAT, AN, vNaNO3, 3, 6, &na, &no3, nullptr, &method);
  CALCPARMOLVOL(298.15Q, MOLES, CAT, AN, vW, 3, 6, nullptr, nullptr, &one, &method);
  // The amount-weighted partial molar volumes must add up to the phase volume within 1e-5
  // relative.
  EXPECT_LT(rel(nNaCl * vNaCl + nNaNO3 * vNaNO3 + 40 * vW, vol), 1e-5);

  // The same composition at another scale gives the same partial volume.
  for (real& x : MOLES) x *= 3;
  real again = 0;
  // After every amount is tripled, the partial molar volume must be unchanged.
  CALCPARMOLVOL(298.15Q, MOLES, CAT, AN, again, 3, 6, &na, &cl, nullptr, &method);
  EXPECT_LT(rel(again, vNaCl), 1e-20);
}

TEST_F(DensityEntry, PartialMolarVolumesOfPureWaterAndTheirArgumentErrors) {
  MOLES(3, 1) = 5;
  const int64 method = 1, one = 1, na = kNa, cl = kCl;
  real v = 0;
  // For pure water the partial molar volume equals water's molar volume, exactly.
  CALCPARMOLVOL(298.15Q, MOLES, CAT, AN, v, 3, 6, nullptr, nullptr, &one, &method);
  EXPECT_TRUE(v == kMw / DENSITY_RELATED::DENSWATER(298.15Q));
  // Leaving out the method argument stops the calculation.
  auto s = capture_stop([&] { CALCPARMOLVOL(298.15Q, MOLES, CAT, AN, v, 3, 6, nullptr, nullptr, &one); });
  EXPECT_EQ(s.records.back(), " routine CalcParMolVol.");
  EXPECT_EQ(s.records[1], " Error - a partial molar volume calculation can be carried");
  // A cation given without an anion is not a valid component.
  s = capture_stop([&] { CALCPARMOLVOL(298.15Q, MOLES, CAT, AN, v, 3, 6, &na, nullptr, nullptr, &method); });
  EXPECT_EQ(s.records[1], " Error - a solution component must be specified as either an");
  MOLES.fill(0);
  // With every amount zero there is nothing to take a partial volume of.
  s = capture_stop([&] { CALCPARMOLVOL(298.15Q, MOLES, CAT, AN, v, 3, 6, &na, &cl, nullptr, &method); });
  EXPECT_EQ(s.records, (Lines{"", " Error - the input amounts of water and all solutes are all",
                              " zero. Stop in routine CalcParMolVol."}));
}

// ------------------------------------------------------------------ measurements

TEST_F(DensityEntry, SaltSolutionsMatchHandbookDensities) {
  // Densities of aqueous solutions at 20 degC (293.15 K), CRC Handbook of
  // Chemistry and Physics, "Concentrative properties of aqueous solutions";
  // the tolerance is the model's stated accuracy for these salts.
  struct Case {
    const char* salt;
    real w, rho;
  };
  // Rows are {salt, weight fraction, handbook density at 293.15 K}; the tolerance is 5e-4 g/cm3.
  const Case cases[] = {
      {"NaCl", 0.10Q, 1.0707Q}, {"NaCl", 0.20Q, 1.1478Q}, {"H2SO4", 0.10Q, 1.0661Q}, {"H2SO4", 0.20Q, 1.1394Q}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.salt + std::to_string(d(c.w)));
    MOLES.fill(0);
    const std::string salt = c.salt;
    if (salt == "NaCl") {
      sodium_chloride(c.w);
    } else {  // H+ and SO4-- form H2SO4 alone
      // Two moles of H+ per mole of sulfate, with water making up one gram.
      const real n = c.w / 98.0794Q;
      MOLES(1, kH) = 2 * n;
      MOLES(2, kSO4) = n;
      MOLES(3, 1) = (1 - c.w) / kMw;
    }
    real rho = 0, vol = 0;
    ASSERT_EQ(aqueous(293.15Q, rho, vol), 0);
    EXPECT_NEAR(d(rho), d(c.rho), 5e-4);
  }
}

}  // namespace
