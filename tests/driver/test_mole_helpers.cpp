#include <gtest/gtest.h>

#include <initializer_list>

#include "driver/general_routines.h"
#include "input/input_routines.h"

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
