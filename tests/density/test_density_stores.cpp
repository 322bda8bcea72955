// The stores of the density framework: solids, neutral solutes and added
// salts, their built-in rows, growth during the organic set-up, single-solute
// densities and fatal messages.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/capture.h"
#include "density_stores_reset.h"
#include "density/density_a.h"
#include "density/density_n.h"
#include "density/density_related.h"
#include "density/density_s.h"
#include "density/registration_log.h"
#include "thermo/extraproperties_routines.h"

namespace {

using eraz_test::capture_stop;
using Lines = std::vector<std::string>;

double d(real x) { return static_cast<double>(x); }

class DensityStores : public ::testing::Test {
 protected:
  // Resetting both before and after each test keeps solids, solutes and ions added by one test out
  // of the next, since the tests check exact counts such as 30 solids, 19 solutes or one added
  // salt.
  void SetUp() override { density_test::reset_density_stores(); }
  void TearDown() override { density_test::reset_density_stores(); }
};

// Uses the name-only form of GET_S_PROPERTY, which fills a fixed 30-character buffer; the trailing
// padding is trimmed so an empty row compares equal to "".
std::string name_of_solid(int64 row) {
  char name[30];
  DENSITY_S::GET_S_PROPERTY(row, name);
  return std::string(fort::trim(std::string_view(name, 30)));
}

// ------------------------------------------------------------------ solids

struct SolidRow {
  const char* name;
  // For rows 2 to 30 a1 is the only volume coefficient expected to be nonzero; the test checks the
  // other five as 0.
  real molarMass, a1;
};
// The built-in solids 2 to 30, as published with the model (constant molar
// volume from 150 to 373.15 K).
const SolidRow kSalts[] = {
    {"H2SO4", 98.073Q, 46.044Q},         {"H2SO4.H2O", 116.089Q, 58.28Q},
    {"H2SO4.2H2O", 134.104Q, 76.66Q},    {"H2SO4.3H2O", 152.119Q, 92.4Q},
    {"H2SO4.4H2O", 170.134Q, 108.1Q},    {"H2SO4.6.5H2O", 215.172Q, 150.37Q},
    {"HNO3.H2O", 81.028Q, 44.91Q},       {"HNO3.3H2O", 117.058Q, 70.87Q},
    {"(NH4)2SO4", 132.142Q, 74.656Q},    {"(NH4)3H(SO4)2", 247.238Q, 139.322Q},
    {"NH4HSO4", 115.104Q, 64.665Q},      {"NH4NO3", 80.043Q, 46.537Q},
    {"2NH4NO3.(NH4)2SO4", 292.288Q, 167.73Q}, {"3NH4NO3.(NH4)2SO4", 372.271Q, 214.266Q},
    {"NH4NO3.NH4HSO4", 195.147Q, 111.202Q},   {"NH4Cl", 53.491Q, 35.215Q},
    {"Na2SO4", 142.037Q, 52.606Q},       {"Na2SO4.10H2O", 322.189Q, 220.677Q},
    {"Na3H(SO4)2", 262.092Q, 102.012Q},  {"NaHSO4.H2O", 138.07Q, 65.748Q},
    {"NaHSO4", 120.055Q, 49.405Q},       {"NaH3(SO4)2.H2O", 236.144Q, 111.952Q},
    {"Na2SO4.(NH4)2SO4.4H2O", 346.24Q, 155.567Q}, {"NaNO3", 84.995Q, 37.592Q},
    {"NaNO3.Na2SO4.H2O", 245.047Q, 106.54Q},  {"NaCl", 58.443Q, 26.932Q},
    {"HCl.3H2O", 90.5065Q, 77.852Q},     {"HNO3.2H2O", 99.0434Q, 57.89Q},
    {"NaCl.2H2O", 94.4734Q, 58.389Q},
};

TEST_F(DensityStores, SolidRowsAreTheBuiltInTableAndNothingElse) {
  // 30 is ice in row 1 plus the 29 entries of kSalts.
  ASSERT_EQ(DENSITY_S::GETNUMSOLIDS(), 30);
  // Ice.
  std::array<real, 6> a{};
  real M = 0, tmin = 0, tmax = 0;
  // Passing {} for the name leaves it out; the other outputs are written through the pointers and
  // the array.
  DENSITY_S::GET_S_PROPERTY(1, {}, &M, a, &tmin, &tmax);
  EXPECT_EQ(name_of_solid(1), "H2O");
  EXPECT_TRUE(M == 18.0152Q && tmin == 50 && tmax == 273.15Q);
  // Ice is the only built-in row with a nonzero fifth coefficient, which is why its molar volume
  // changes with temperature in the next test.
  EXPECT_TRUE((a == std::array<real, 6>{19.26594Q, 0, 0, 0, 3.123973e-7Q, 0}));
  for (int64 row = 2; row <= 30; ++row) {
    SCOPED_TRACE(row);
    // kSalts begins at row 2, so row r reads kSalts[r - 2].
    const SolidRow& want = kSalts[row - 2];
    DENSITY_S::GET_S_PROPERTY(row, {}, &M, a, &tmin, &tmax);
    EXPECT_EQ(name_of_solid(row), want.name);
    EXPECT_TRUE(M == want.molarMass);
    EXPECT_TRUE(tmin == 150 && tmax == 373.15Q);
    EXPECT_TRUE((a == std::array<real, 6>{want.a1, 0, 0, 0, 0, 0}));
  }
  // The rows beyond the built-in ones are empty, up to the 60 the species allow.
  for (int64 row = 31; row <= 60; ++row) {
    DENSITY_S::GET_S_PROPERTY(row, {}, &M, a, &tmin, &tmax);
    EXPECT_EQ(name_of_solid(row), "");
    EXPECT_TRUE((M == 0 && tmin == 0 && tmax == 0 && a == std::array<real, 6>{}));
  }
}

TEST_F(DensityStores, IceVolumeFollowsTemperatureUpToItsMeltingPoint) {
  real v = 0, rho = 0;
  // Ice Ih at 0 degC: 0.9167 g/cm3 (CRC Handbook of Chemistry and Physics,
  // "Properties of ice and supercooled water"); to its four published digits.
  DENSITY_S::DENS_SOLID(273.15Q, 1, v, rho);
  // The volume falls from about 19.65 at 273.15 K to about 19.57 at 250 K, so the density rises
  // from 0.9167 to 0.9203.
  EXPECT_NEAR(d(v), 19.65, 0.005);
  EXPECT_NEAR(d(rho), 0.9167, 0.00005);
  DENSITY_S::DENS_SOLID(250, 1, v, rho);
  EXPECT_NEAR(d(v), 19.57, 0.005);
  EXPECT_NEAR(d(rho), 0.9203, 0.00005);
  DENSITY_S::DENS_SOLID(50, 1, v, rho);  // the lower bound passes
  EXPECT_GT(d(rho), 0.92);
  // 0.01 K above the upper bound stops the run with status 1; the captured lines begin with an
  // empty one.
  const auto s = capture_stop([&] { DENSITY_S::DENS_SOLID(273.16Q, 1, v, rho); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Lines{"", " Error: the current temperature of 273.16 K is outside the",
                              " permitted range of  50.00 to 273.15 K for solid number", "  1 (H2O). Stop in routine "
                              "Dens_S_Solute."}));
}

TEST_F(DensityStores, SaltsHaveOneDensityAtEveryTemperature) {
  // Ammonium sulfate crystals: 1.77 g/cm3 (CRC Handbook, "Physical constants
  // of inorganic compounds").
  for (real T : {150.0Q, 298.15Q, 373.15Q}) {
    real v = 0, rho = 0;
    // Row 10 is kSalts[8], (NH4)2SO4; with a1 as the only coefficient, v is 74.656 at each
    // temperature and rho = 132.142 / 74.656 ≈ 1.770.
    DENSITY_S::DENS_SOLID(T, 10, v, rho);
    EXPECT_TRUE(v == 74.656Q);
    EXPECT_TRUE(rho == 132.142Q / 74.656Q);
    EXPECT_NEAR(d(rho), 1.77, 0.005);
  }
  // Row 14 uses the store's own molar mass, not the species tables'.
  real v = 0, rho = 0;
  // Row 14 is kSalts[12], so rho is its stored mass over its stored a1.
  DENSITY_S::DENS_SOLID(298.15Q, 14, v, rho);
  EXPECT_TRUE(rho == 292.288Q / 167.73Q);
}

TEST_F(DensityStores, AnAddedSolidMustBeTheNextSpeciesAndFitTheStore) {
  std::vector<ORGANIC_REGISTRATIONS::Registration> log;
  // With a log installed, registration calls append records to it; the pointer is set back to
  // nullptr before the vector goes out of scope.
  ORGANIC_REGISTRATIONS::Log = &log;
  const real vol[1] = {90};
  // Out of turn: nothing is stored.
  auto s = capture_stop([&] { DENSITY_S::ADD_SOLID("MALON(s)", 104.06Q, vol, 32); });
  EXPECT_EQ(s.records, (Lines{"", " Error - the local index number for solids information ( 31)",
                              " does not correspond to the input index number ( 32).", " Stop in routine add_Solid."}));
  EXPECT_EQ(DENSITY_S::GETNUMSOLIDS(), 30);
  EXPECT_EQ(name_of_solid(31), "");

  DENSITY_S::ADD_SOLID("MALON(s)", 104.06Q, vol, 31);
  EXPECT_EQ(DENSITY_S::GETNUMSOLIDS(), 31);
  real v = 0, rho = 0;
  // The added solid's range starts at 0 K, and both there and at 373.15 K it gives the volume 90
  // and rho = 104.06 / 90.
  DENSITY_S::DENS_SOLID(0, 31, v, rho);  // usable from 0 K
  EXPECT_TRUE(v == 90 && rho == 104.06Q / 90);
  DENSITY_S::DENS_SOLID(373.15Q, 31, v, rho);
  EXPECT_TRUE(v == 90);

  // A molar volume given as 0 leaves every coefficient 0.
  const real none[1] = {0};
  // The add itself succeeds; the zero coefficients are reported only when a density is asked for.
  DENSITY_S::ADD_SOLID("OXAL(s)", 90.03Q, none, 32);
  s = capture_stop([&] { DENSITY_S::DENS_SOLID(298.15Q, 32, v, rho); });
  EXPECT_EQ(s.records, (Lines{"", " Error: the molar volume coefficients for solid number 32",
                              " (OXAL(s)) are all zero. Stop in routine calc."}));

  // The store ends at the 60th solid.
  for (int64 i = 33; i <= 60; ++i) DENSITY_S::ADD_SOLID("X", 1, vol, i);
  s = capture_stop([&] { DENSITY_S::ADD_SOLID("X", 1, vol, 61); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Lines{"", " Error - row   61 lies outside the store of solids", " (rows 1 to  60). Stop in "
                              "routine add_Solid."}));
  EXPECT_EQ(DENSITY_S::GETNUMSOLIDS(), 60);
  // Row 0 lies below the store and also stops the run.
  s = capture_stop([&] { DENSITY_S::DENS_SOLID(298.15Q, 0, v, rho); });
  EXPECT_EQ(s.status, 1);

  ORGANIC_REGISTRATIONS::Log = nullptr;
  ASSERT_GE(log.size(), 2u);
  // The second entry holds the MALON(s) registration, with its name as text and its row 31 as
  // integer.
  EXPECT_EQ(log[1].routine, "ADD_SOLID");
  EXPECT_EQ(log[1].texts, std::vector<std::string>{"MALON(s)"});
  EXPECT_EQ(log[1].integers, std::vector<int64>{31});
}

// ------------------------------------------------------------------ neutral solutes

TEST_F(DensityStores, AmmoniaIsBuiltInAndOrganicSolutesAreAppended) {
  char name[30];
  real M = 0, V = 0, tmin = 0, tmax = 0;
  // Neutral solutes share the numbering of all solutes, so NH3 is solute 18 while being neutral
  // species 1.
  DENSITY_N::GET_N_PROPERTY(18, name, &M, &V, &tmin, &tmax);
  EXPECT_EQ(fort::trim(std::string_view(name, 30)), "NH3");
  EXPECT_TRUE(M == 17.03Q && V == 1e-30Q && tmin == 150 && tmax == 373.15Q);
  EXPECT_EQ(DENSITY_N::GETNUMSPECIES(), 1);

  // The last argument is the species index later returned by GETSPECIES; the new solute becomes
  // solute 19, of type 'N', neutral index 2.
  DENSITY_N::ADD_N_SOLUTE("MALONIC ACID", 104.06Q, 64.5Q, 3);
  EXPECT_EQ(DENSITY_N::GETNUMSPECIES(), 2);
  EXPECT_EQ(DENSITY_RELATED::GETNUMSOLUTES(), 19);
  EXPECT_EQ(DENSITY_RELATED::GETTYPE(19), 'N');
  EXPECT_EQ(DENSITY_RELATED::GETINDEX(19), 2);
  int64 k = 0;
  DENSITY_RELATED::GETSPECIES(19, nullptr, nullptr, &k);
  EXPECT_EQ(k, 3);
  DENSITY_N::GET_N_PROPERTY(19, name, &M, &V, &tmin, &tmax);
  EXPECT_EQ(fort::trim(std::string_view(name, 30)), "MALONIC ACID");
  // An added solute's range starts at 0 K, unlike NH3's 150 K.
  EXPECT_TRUE(M == 104.06Q && V == 64.5Q && tmin == 0 && tmax == 373.15Q);
}

TEST_F(DensityStores, NeutralSingleSoluteDensityAtItsLimits) {
  DENSITY_N::ADD_N_SOLUTE("MALONIC ACID", 104.06Q, 64.5Q, 3);
  real rho = 0, vphi = 0;
  // The arguments are temperature, solute moles, water moles and solute row; with no water the
  // result is the pure liquid, M / V = 104.06 / 64.5.
  DENSITY_N::DENS_N_SOLUTE(298.15Q, 1, 0, 19, rho, vphi);  // no water: the pure liquid
  EXPECT_TRUE(vphi == 64.5Q);
  EXPECT_NEAR(d(rho), d(104.06Q / 64.5Q), 1e-30);
  const double water = d(DENSITY_RELATED::DENSWATER(298.15Q));
  DENSITY_N::DENS_N_SOLUTE(298.15Q, 0, 10, 19, rho, vphi);  // no solute: water
  EXPECT_NEAR(d(rho), water, 1e-30);
  DENSITY_N::DENS_N_SOLUTE(298.15Q, 0, 0, 19, rho, vphi);  // nothing at all: taken as no solute
  EXPECT_NEAR(d(rho), water, 1e-30);
  DENSITY_N::DENS_N_SOLUTE(298.15Q, 0, 1, 18, rho, vphi);  // NH3 at infinite dilution
  EXPECT_TRUE(vphi == 24.43Q);
  // At 100 K the organic row passes because its range starts at 0 K; NH3 passes at exactly its
  // lower bound of 150 K.
  DENSITY_N::DENS_N_SOLUTE(100, 1, 1, 19, rho, vphi);  // organic rows below NH3's range
  DENSITY_N::DENS_N_SOLUTE(150, 1, 1, 18, rho, vphi);

  auto s = capture_stop([&] { DENSITY_N::DENS_N_SOLUTE(149.99Q, 1, 1, 18, rho, vphi); });
  EXPECT_EQ(s.records, (Lines{"", " Error: the current temperature of 149.99 K is outside the",
                              " permitted range of 150.00 to 373.15 K for solute number",
                              " 18 (NH3). Stop in routine DensSingleSolute."}));
  // The temperature is tested before the amounts.
  s = capture_stop([&] { DENSITY_N::DENS_N_SOLUTE(400, -1, 1, 19, rho, vphi); });
  // At 400 K the temperature message comes first, even though the solute amount is also negative.
  EXPECT_EQ(s.records[1], " Error: the current temperature of 400.00 K is outside the");
  s = capture_stop([&] { DENSITY_N::DENS_N_SOLUTE(298.15Q, 1, -2, 19, rho, vphi); });
  EXPECT_EQ(s.records, (Lines{"", " Error: either the number of solute moles ( 0.1000E+01) or the",
                              " number of solvent moles (-0.2000E+01) is less than zero. The",
                              " current solute is 19 (MALONIC ACID). Stop in routine", " DensSingleSolute."}));
}

TEST_F(DensityStores, TheNeutralStoreRefusesATwentyThirdRow) {
  // The 21 additions take rows 2 to 22; the next would be row 23, which stops the run and keeps
  // the count at 22.
  for (int64 i = 1; i <= 21; ++i) DENSITY_N::ADD_N_SOLUTE("ORG", 100, 80, i + 2);
  EXPECT_EQ(DENSITY_N::GETNUMSPECIES(), 22);
  const auto s = capture_stop([&] { DENSITY_N::ADD_N_SOLUTE("ORG", 100, 80, 24); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records[1], " Error - row   23 lies outside the store of neutral solutes");
  EXPECT_EQ(DENSITY_N::GETNUMSPECIES(), 22);
}

// ------------------------------------------------------------------ added salts

TEST_F(DensityStores, SaltNamesSetIonsInParenthesesByTheirEndAndCount) {
  struct Case {
    const char* ion;
    int64 count;
    const char* part;
  };
  const Case cases[] = {
      {"NH4", 2, "(NH4)2"}, {"NH4", 1, "NH4"},   {"SO4", 1, "SO4"},   {"Cl", 2, "Cl2"},
      {"NO3", 2, "(NO3)2"}, {"OH", 2, "(OH)2"},  {"OH", 1, "OH"},     {"MA+", 1, "(MA+)"},
      {"Ox-", 1, "(Ox-)"},  {"Ab7", 1, "(Ab7)"}, {"Ab0", 1, "Ab0"},   {"Ab0", 3, "Ab03"},
      {"MA+", 10, "(MA+)*"}, {"", 2, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ion);
    // Traced from the cases: two NH4 give (NH4)2 but one gives NH4, MA+ is bracketed even for a
    // count of one, Ab0 with count 3 gives Ab03 unbracketed, and a count of 10 is written as *.
    EXPECT_EQ(DENSITY_A::COMPOSE_NAME(c.ion, c.count, "", 1), c.part);
  }
  // A blank name gets no parentheses.
  EXPECT_FALSE(DENSITY_A::LADDPARENS("   ", 1));
}

class AddedSalts : public DensityStores {
 protected:
  // Each AddedSalts test starts with one extra cation, MA+, of charge 1, which the tests then pair
  // with anions by index 4.
  void SetUp() override {
    DensityStores::SetUp();
    // Methylaminium (CH3NH3+), cation row 4.
    DENSITY_RELATED::ADDION("MA+", 32.065Q, 52.4Q, 1, "cation");
  }
};

TEST_F(AddedSalts, AKnownSaltTakesItsBuiltInParameters) {
  // Two MA+ balance one SO4, so the molar mass is twice 32.065 plus SO4's 96.0636.
  DENSITY_A::ADD_A_SOLUTE(4, 2);  // with SO4--
  EXPECT_EQ(DENSITY_A::GETNUMSPECIES(), 1);
  EXPECT_EQ(DENSITY_RELATED::GETNUMSOLUTES(), 19);
  EXPECT_EQ(DENSITY_RELATED::GETTYPE(19), 'A');
  char name[30];
  real M = 0, VM = 0, VX = 0, VMX = 0, tmin = -1, tmax = 0, tref = -1, rhopar = -1;
  bool ldh = true;
  std::array<real, 12> p{};
  std::array<real, 6> f{};
  // Designated initializers choose which outputs to fill; members left out are not requested.
  DENSITY_A::GET_A_PROPERTY(19, {.NAME = name, .MOLARMASS = &M, .LDHTERM = &ldh, .VPHIPARAMS = p.data(),
                                 .RHOPAR = &rhopar, .VM = &VM, .VX = &VX, .VMX = &VMX, .TREF = &tref,
                                 .TMIN = &tmin, .TMAX = &tmax, .CHARGEFACTORS = f.data()});
  EXPECT_EQ(fort::trim(std::string_view(name, 30)), "(MA+)2SO4");
  EXPECT_TRUE(M == 2 * 32.065Q + 96.0636Q);
  EXPECT_FALSE(ldh);
  EXPECT_TRUE((p == std::array<real, 12>{86.27Q, 3.282Q, 0, -0.0866Q, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(VM == 2 && VX == 1 && VMX == 3 && tmin == 0 && tmax == 373.15Q && tref == 0 && rhopar == 0);
  // The charge-type factors of a 1:2 salt, as for (NH4)2SO4.
  EXPECT_TRUE((f == std::array<real, 6>{1, 0.5Q, 3, 1, 2, 1 / 3.0Q}));

  real rho = 0, vphi = 0;
  // Amounts are moles: 0.1 g of salt over M and 0.9 g of water over 18.0152, a mass fraction of
  // 0.1, giving vphi = 86.27 + 3.282·√10 − 0.866 ≈ 95.8.
  DENSITY_A::DENS_A_SOLUTE(298.15Q, 0.1Q / M, 0.9Q / 18.0152Q, 19, rho, vphi);  // w = 0.1
  EXPECT_NEAR(d(vphi), 95.8, 0.05);
  EXPECT_NEAR(d(vphi), d(86.27Q + 3.282Q * fort::sqrt(10.0Q) - 0.866Q), 1e-25);
  // With no water, vphi ≈ 110.43, and rho is M / vphi.
  DENSITY_A::DENS_A_SOLUTE(298.15Q, 1, 0, 19, rho, vphi);  // w = 1
  EXPECT_NEAR(d(vphi), 110.43, 0.005);
  EXPECT_NEAR(d(rho), d(M / vphi), 1e-30);
  // With no salt, vphi is the first parameter alone and rho is the density of water.
  DENSITY_A::DENS_A_SOLUTE(298.15Q, 0, 3, 19, rho, vphi);  // no salt: water
  EXPECT_TRUE(vphi == 86.27Q);
  EXPECT_NEAR(d(rho), d(DENSITY_RELATED::DENSWATER(298.15Q)), 1e-30);
}

TEST_F(AddedSalts, AnUnknownSaltTakesTheSumOfItsIonVolumes) {
  // No built-in parameters exist for this pair, so the first parameter is MA+'s 52.4 plus NO3's
  // 29.3 and the rest are 0, which keeps vphi at 81.7 for any mass fraction.
  DENSITY_A::ADD_A_SOLUTE(4, 3);  // with NO3-
  char name[30];
  std::array<real, 12> p{};
  DENSITY_A::GET_A_PROPERTY(19, {.NAME = name, .VPHIPARAMS = p.data()});
  EXPECT_EQ(fort::trim(std::string_view(name, 30)), "(MA+)NO3");
  EXPECT_TRUE((p == std::array<real, 12>{52.4Q + 29.3Q, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  real rho = 0, vphi = 0;
  for (real w : {0.01Q, 0.5Q}) {
    DENSITY_A::DENS_A_SOLUTE(298.15Q, w, 1 - w, 19, rho, vphi);
    EXPECT_TRUE(vphi == 81.7Q);
  }
  // The range of an added salt ends at 373.15 K, so 0.01 K above stops the run.
  const auto s = capture_stop([&] { DENSITY_A::DENS_A_SOLUTE(373.16Q, 1, 1, 19, rho, vphi); });
  EXPECT_EQ(s.records, (Lines{"", " Error: the current temperature of 373.16 K is outside the",
                              " permitted range of   0.00 to 373.15 K for solute number",
                              " 19 ((MA+)NO3). Stop in routine DensSingleSolute."}));
}

TEST_F(AddedSalts, ANameLongerThanThirtyCharactersIsRefused) {
  const std::string thirty(30, 'X');
  // Exactly 30 characters fit; the rejected name has 33, but its trailing blanks are not counted,
  // so the message reports 31.
  DENSITY_A::PUTPROPERTY(1, {.NAME = thirty});
  auto s = capture_stop([&] { DENSITY_A::PUTPROPERTY(2, {.NAME = thirty + "Y  "}); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Lines{"", " Error - the length of Name (31) is greater than that",
                              " of the string in structure Added to which it will be",
                              " assigned. Stop in routine putProperty in module Density_A."}));
  // Through the adder: a cation of 27 characters with SO4 fits, one of 28 does not.
  DENSITY_RELATED::ADDION(std::string(27, 'C'), 100, 50, 2, "cation");
  DENSITY_RELATED::ADDION(std::string(28, 'C'), 100, 50, 2, "cation");
  // Cations 5 and 6 have charge 2, so each pairs one-to-one with SO4: 27 + 3 = 30 characters fit,
  // 28 + 3 = 31 is refused and nothing is added.
  DENSITY_A::ADD_A_SOLUTE(5, 2);
  s = capture_stop([&] { DENSITY_A::ADD_A_SOLUTE(6, 2); });
  EXPECT_EQ(s.records[1], " Error - the length of Name (31) is greater than that");
  EXPECT_EQ(DENSITY_A::GETNUMSPECIES(), 1);
  // Row 339 lies outside the store and stops the run.
  s = capture_stop([&] { DENSITY_A::PUTPROPERTY(339, {}); });
  EXPECT_EQ(s.status, 1);
}

}  // namespace
