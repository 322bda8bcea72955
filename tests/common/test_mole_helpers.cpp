#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/general_routines.h"
#include "common/number_tests.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "thermo/charges.h"
#include "thermo/general_routines_species.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace {

using namespace GENERAL_ROUTINES;

struct Link {
  int64 type, index, product_nu, primary_nu;
};

// Writes the links of one primary the way the problem input builds them.
void set_links(int64 t, int64 s, std::initializer_list<Link> links) {
  auto& L = INPUT_ROUTINES::NPRIMARY_LINKS_R;
  L(t, s, 1, 0) = static_cast<int64>(links.size());
  int64 n = 0;
  for (const Link& l : links) {
    ++n;
    L(t, s, 1, n) = l.type;
    L(t, s, 2, n) = l.index;
    L(t, s, 3, n) = l.product_nu;
    L(t, s, 4, n) = l.primary_nu;
  }
}

// A small problem: the links of H+ (1,1) and H2O(aq) (3,1) across every phase,
// amounts that are powers of two so that every sum is exact.
class PrimaryLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    INPUT_ROUTINES::reset_state();
    set_links(1, 1,
              {{1, 1, 1, 1},    // H+ itself
               {2, 1, 1, 1},    // HSO4-
               {3, 2, 1, -1},   // NH3 = NH4+ - H+
               {4, 3, 1, 2},    // H2SO4.H2O
               {5, 2, 1, 1},    // HNO3(g)
               {6, 1, 1, 1},    // H+(li)
               {9, 4, 2, 1}});  // a mixed-solid component formed twice per H+
    set_links(3, 1,
              {{3, 1, 1, 1},    // H2O itself
               {4, 3, 1, 1},    // H2SO4.H2O
               {4, 4, 1, 2},    // H2SO4.2H2O
               {5, 1, 1, 1},    // H2O(g)
               {8, 1, 1, 1}});  // H2O(li)
    M(1, 1) = 1;
    M(2, 1) = 2;
    M(3, 2) = 4;
    M(4, 3) = 8;
    M(5, 2) = 16;
    M(6, 1) = 32;
    M(9, 4) = 64;
    M(3, 1) = 128;
    M(4, 4) = 256;
    M(5, 1) = 512;
    M(8, 1) = 1024;
  }
  void TearDown() override { INPUT_ROUTINES::reset_state(); }
  fort::FArray<real, 2> M{"MOLES", 9, 60};
};

TEST_F(PrimaryLinks, SumPrimaryMolesByPhaseCode) {
  struct Case {
    const char* phase;
    real h, water;
  };
  const Case cases[] = {
      {"a", 1 + 2 - 4 + 16 + 16 + 32 + 32, 128 + 8 + 512 + 512 + 1024},
      {"l", 1 + 2 - 4, 128},
      {"aq", 1 + 2 - 4, 128},
      {"aq ", 1 + 2 - 4, 128},
      {"o", 32, 1024},
      {"li", 32, 1024},
      {"s", 16, 8 + 512},
      {"g", 16, 512},
      {"m", 32, 0},
      {"both", 1 + 2 - 4 + 32, 128 + 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    EXPECT_TRUE(SUM_PRIMARY_MOLES(1, 1, M, c.phase) == c.h);
    EXPECT_TRUE(SUM_PRIMARY_MOLES(3, 1, M, c.phase) == c.water);
  }
}

TEST_F(PrimaryLinks, H2OFactorReadsTheWaterLinks) {
  EXPECT_TRUE(H2O_FACTOR(3, 1) == 1);
  EXPECT_TRUE(H2O_FACTOR(4, 4) == 2);
  EXPECT_TRUE(H2O_FACTOR(8, 1) == 1);
  EXPECT_TRUE(H2O_FACTOR(1, 1) == 0);  // not linked to water
  EXPECT_TRUE(H2O_FACTOR(4, 5) == 0);
}

TEST(MolesAir, StandardConditionsGiveTheTabulatedValueExactly) {
  EXPECT_TRUE(MOLES_AIR(273.15Q, 1, 1) == 44.615768Q);
  // Ideal gas, n = PV/RT with R = 8.205736e-5 m3 atm/(K mol): the constant agrees to 2e-5.
  const real n = MOLES_AIR(298.15Q, 0.5Q, 3);
  EXPECT_NEAR(static_cast<double>(n / (0.5Q * 3 / (8.205736e-5Q * 298.15Q))), 1.0, 5e-5);
}

TEST(FindVariable, FirstListedPositionOrMinus99) {
  fort::FArray<int64, 2> list("LIST_VARIABLES", 9, fort::Dim(0, 60));
  list(1, 0) = 3;
  list(1, 1) = 1;
  list(1, 2) = 2;
  list(1, 3) = 2;
  list(1, 4) = 3;  // beyond the count: not a variable
  struct Case {
    int64 type, species;
    bool found;
    int64 position;
  };
  const Case cases[] = {{1, 1, true, 1}, {1, 2, true, 2}, {1, 3, false, -99}, {2, 1, false, -99}};
  for (const Case& c : cases) {
    bool found = !c.found;
    int64 position = 0;
    FIND_VARIABLE(list, c.type, c.species, found, position);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(position, c.position);
  }
}

TEST(ExpandSeries, ApproximatesTheLogarithmBelowThePivot) {
  const real B = 1.0e-20Q;
  EXPECT_TRUE(EXPAND_SERIES(B, B) == fort::log(B));
  // Nine terms of ln(1 + z): the error is about z**10 / 10.
  for (real f : {0.99Q, 0.9Q, 0.8Q}) {
    const real X = f * B;
    const real z = f - 1;
    const real err = fort::abs(EXPAND_SERIES(X, B) - fort::log(X));
    EXPECT_LT(static_cast<double>(err), static_cast<double>(fort::ipow(z, 10)));
  }
  // Below -B the amount is taken as -B.
  EXPECT_TRUE(EXPAND_SERIES(-5 * B, B) == EXPAND_SERIES(-B, B));
}

}  // namespace

namespace {

using eraz_test::capture_stop;
using Records = std::vector<std::string>;

// The built-in species and reaction tables, restored after every test.
class BuiltInTables : public ::testing::Test {
 protected:
  void SetUp() override { restore(); }
  void TearDown() override { restore(); }
  static void restore() {
    SPECIES::reset_state();
    CHARGES::reset_state();
    REFERENCE2::reset_state();
    INPUT_ROUTINES::reset_state();
  }
  fort::FArray<real, 2> M{"MOLES", 9, 60};
};

TEST_F(BuiltInTables, SumMolesReadsTheFirstCharacterOfThePhase) {
  for (int64 t = 1; t <= 9; ++t)
    for (int64 s = 1; s <= 60; ++s) M(t, s) = static_cast<real>(t * 1000 + s);
  auto sum = [&](int64 t, int64 n) {
    real r = 0;
    for (int64 s = 1; s <= n; ++s) r += M(t, s);
    return r;
  };
  // Built-in counts: 3 cations, 6 anions, 2 neutrals, 30 solids, 6 gases.
  EXPECT_TRUE(SUM_MOLES(M, "l") == (sum(1, 3) + sum(2, 6)) + sum(3, 2));
  EXPECT_TRUE(SUM_MOLES(M, "li") == SUM_MOLES(M, "l"));  // only the "l" is read
  EXPECT_TRUE(SUM_MOLES(M, "o") == (sum(6, 3) + sum(7, 6)) + sum(8, 2));
  EXPECT_TRUE(SUM_MOLES(M, "s") == sum(4, 30));
  EXPECT_TRUE(SUM_MOLES(M, "g") == sum(5, 6));
  EXPECT_TRUE(SUM_MOLES(M, "m") == sum(9, 30));
  SPECIES::nGases = 0;
  EXPECT_TRUE(SUM_MOLES(M, "g") == 0);
}

TEST_F(BuiltInTables, UnknownPhaseCodesAreFatal) {
  struct Case {
    std::function<void()> call;
    Records message;
  };
  const Case cases[] = {
      {[&] { SUM_MOLES(M, "L"); },
       {"", " Error - value of Phase (L) not recognised. Stop", " in function Sum_Moles."}},
      {[&] { SUM_MOLES(M, "aq"); },
       {"", " Error - value of Phase (a) not recognised. Stop", " in function Sum_Moles."}},
      {[&] { SUM_PRIMARY_MOLES(1, 1, M, "L"); },
       {"", " Error - value of Phase (L) not recognised. ", " Stop in function Sum_Primary_Moles."}},
      {[&] { SUM_PRIMARY_MOLES(1, 1, M, "bothx  "); },
       {"", " Error - value of Phase (bothx) not recognised. ", " Stop in function Sum_Primary_Moles."}},
      {[&] { SUM_PRIMARY_MOLES(1, 1, M, " aq"); },
       {"", " Error - value of Phase ( aq) not recognised. ", " Stop in function Sum_Primary_Moles."}},
      {[&] { EXPAND_SERIES(2.0e-20Q, 1.0e-20Q); },
       {"", " Error - value of X (  0.2000E-19) above allowed", " bound ( 0.1000E-19). Stop in Expand_Series."}},
  };
  for (const Case& c : cases) {
    const auto s = capture_stop(c.call);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.records, c.message);
  }
  // Just above the bound is already too much.
  EXPECT_EQ(capture_stop([] { EXPAND_SERIES(1 + 0x1p-112Q, 1); }).status, 1);
}

TEST_F(BuiltInTables, MaxProductIsLimitedByTheScarcestReactant) {
  M(1, 1) = 8;   // H+
  M(1, 2) = 6;   // NH4+
  M(2, 2) = 5;   // SO4--
  M(3, 1) = 26;  // H2O
  EXPECT_TRUE(MAX_PRODUCT(4, 10, M) == 3);  // (NH4)2SO4: 2 NH4+ per unit
  EXPECT_TRUE(MAX_PRODUCT(4, 12, M) == 5);  // NH4HSO4: SO4-- limits
  // 4 H+ + 2 SO4-- + 13 H2O form two units: H+ and water both allow 4.
  EXPECT_TRUE(MAX_PRODUCT(4, 7, M) == 4);
  M(3, 1) = 13;
  EXPECT_TRUE(MAX_PRODUCT(4, 7, M) == 2);
  EXPECT_TRUE(MAX_PRODUCT(5, 4, M) == 6);  // NH3(g): removing H+ does not limit it
  EXPECT_TRUE(MAX_PRODUCT(1, 1, M) == 0);  // a primary species
  M(2, 4) = 0;
  EXPECT_TRUE(MAX_PRODUCT(4, 17, M) == 0);  // NH4Cl without Cl-
  // A product whose reactant slots are all empty or negative: the cap.
  auto& R = REFERENCE2::NREACTION_R;
  R(1, 1, 50) = 1;
  R(1, 2, 50) = 1;
  R(1, 3, 50) = -1;
  R(5, 1, 50) = 3;
  R(5, 2, 50) = 3;
  R(5, 3, 50) = 1;
  REFERENCE2::IFLAG_REACTIONS_R(3, 3) = 50;
  EXPECT_TRUE(MAX_PRODUCT(3, 3, M) == 1.0e6Q);
}

TEST_F(BuiltInTables, AddMolesCarriesAProductToItsReactants) {
  M(1, 1) = 1;
  M(1, 2) = 1;
  M(2, 2) = 1;
  M(3, 1) = 1;
  ADD_MOLES(1, 1, M, 0.5Q);  // a primary: only itself
  EXPECT_TRUE(M(1, 1) == 1.5Q);
  ADD_MOLES(3, 2, M, 0.25Q);  // NH3 = NH4+ - H+
  EXPECT_TRUE(M(1, 2) == 1.25Q);
  EXPECT_TRUE(M(1, 1) == 1.25Q);
  EXPECT_TRUE(M(3, 2) == 0);
  ADD_MOLES(4, 4, M, 0.125Q);  // H2SO4.2H2O
  EXPECT_TRUE(M(1, 1) == 1.5Q);
  EXPECT_TRUE(M(2, 2) == 1.125Q);
  EXPECT_TRUE(M(3, 1) == 1.25Q);
  EXPECT_TRUE(M(4, 4) == 0);
  ADD_MOLES(4, 7, M, 1);  // two units per reaction: 2 H+, 1 SO4--, 6.5 H2O each
  EXPECT_TRUE(M(1, 1) == 3.5Q);
  EXPECT_TRUE(M(2, 2) == 2.125Q);
  EXPECT_TRUE(M(3, 1) == 7.75Q);
}

TEST_F(BuiltInTables, FractionPrimaryIsTheLargestShareOfAPrimaryTotal) {
  set_links(1, 1, {{1, 1, 1, 1}, {2, 1, 1, 1}});                 // H+, HSO4-
  set_links(1, 2, {{1, 2, 1, 1}, {4, 10, 1, 2}});                // NH4+, (NH4)2SO4
  set_links(2, 2, {{2, 2, 1, 1}, {4, 10, 1, 1}, {2, 1, 1, 1}});  // SO4--, (NH4)2SO4, HSO4-
  M(1, 2) = 6;
  M(4, 10) = 1;
  M(2, 2) = 1;
  EXPECT_TRUE(FRACTION_PRIMARY(1, 2, M) == 0.75Q);  // NH4+ holds 6 of 8
  // The solid holds 2 of the 8 NH4+ and 1 of the 2 SO4--.
  EXPECT_TRUE(FRACTION_PRIMARY(4, 10, M) == 0.5Q);
  // H+ does not count: HSO4- would hold all of a tiny H+ total.
  M(1, 1) = 0;
  M(2, 1) = 2;
  EXPECT_TRUE(FRACTION_PRIMARY(2, 1, M) == 0.5Q);
  EXPECT_TRUE(FRACTION_PRIMARY(1, 3, M) == 0);  // no amount
  // A species that is neither primary nor formed by a reaction holds no share.
  M(4, 2) = 1;
  EXPECT_TRUE(FRACTION_PRIMARY(4, 2, M) == 0);
}

TEST_F(BuiltInTables, ChargeBalanceScalesOnlySmallImbalances) {
  struct Case {
    const char* what;
    real h, nh4, so4, no3;
    bool balanced, scaled;
  };
  const Case cases[] = {
      {"no ions", 0, 0, 0, 0, true, false},
      {"neutral", 0, 2, 1, 0, true, false},
      {"imbalance of exactly 0.001", 0, 1001, 0, 999, false, false},
      {"small cation excess", 0, 2.001Q, 1, 0, true, true},
      {"small anion excess", 1.0Q, 0, 0, 1.0005Q, true, true},
      {"negative amount", -1, 0, 0, 0, false, false},
      {"large imbalance", 1, 0, 1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    M.fill(0);
    M(1, 1) = c.h;
    M(1, 2) = c.nh4;
    M(2, 2) = c.so4;
    M(2, 3) = c.no3;
    bool balanced = !c.balanced;
    CHARGE_BALANCE(M, balanced);
    EXPECT_EQ(balanced, c.balanced);
    const real Sc = M(1, 1) + M(1, 2), Sa = 2 * M(2, 2) + M(2, 3);
    if (c.scaled) {
      EXPECT_TRUE(NUMBER_TESTS::EQUAL(Sc, Sa, 0x1p-110Q));
    } else {
      EXPECT_TRUE(M(1, 1) == c.h && M(1, 2) == c.nh4 && M(2, 2) == c.so4 && M(2, 3) == c.no3);
    }
  }
  // Only the ions of the larger sum change.
  M.fill(0);
  M(1, 2) = 2.001Q;
  M(2, 2) = 1;
  bool balanced = false;
  CHARGE_BALANCE(M, balanced);
  EXPECT_TRUE(M(2, 2) == 1);
  EXPECT_TRUE(M(1, 2) == 2.001Q * (2 / 2.001Q));
}

}  // namespace
