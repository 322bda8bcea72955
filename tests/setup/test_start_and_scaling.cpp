// The start vector's checks against the bounds and the charge balance, the
// water moved to the second liquid phase, and the scaling of the problem.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "platform/farray.h"
#include "setup/optandproblem_routines.h"
#include "setup/setup_routines.h"
#include "thermo/charges.h"
#include "thermo/scalefactors_data.h"

namespace {

using SETUP_ROUTINES::APPLY_SCALE_FACTORS;
using SETUP_ROUTINES::SET_VARIABLES;

// Variables (type, species, amount, lower bound, upper bound), in variable order.
struct Var {
  int64 t, s;
  real amount, low, high;
};

struct Start {
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES_WORK", 9, 60};
  fort::FArray<real, 1> LOW{"Bounds_Low", 20}, HIGH{"Bounds_High", 20}, X{"X", 8};
  fort::FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};

  explicit Start(const std::vector<Var>& vars) {
    CHARGES::reset_state();
    LIST.fill(0);
    MOLES.fill(0);
    int64 j = 0;
    for (const Var& v : vars) {
      LIST(v.t, ++LIST(v.t, 0)) = v.s;
      MOLES(v.t, v.s) = v.amount;
      LOW(++j) = v.low;
      HIGH(j) = v.high;
    }
  }
  eraz_test::Stopped run(const char* inputType = "1111") {
    return eraz_test::capture_stop([&] { SET_VARIABLES(inputType, LIST, AR, MOLES, LOW, HIGH, X); });
  }
};

using Records = std::vector<std::string>;

TEST(SetVariables, StartValuesWithinTheirBoundsAndBalancedGoToX) {
  const real high = 0.25Q;
  Start s({{1, 1, 0.5Q, 0, 1}, {2, 2, 0.25Q, 0, high}, {3, 1, nextafterq(high, 1), 0, high}});
  const auto r = s.run();
  ASSERT_EQ(r.status, -1) << r.records.size();
  EXPECT_TRUE(s.X(1) == 0.5Q && s.X(2) == 0.25Q && s.X(3) == nextafterq(high, 1));
}

TEST(SetVariables, FatalMessages) {
  struct Case {
    const char* what;
    std::vector<Var> vars;
    Records records;
  };
  const Case cases[] = {
      {"above the upper bound, before a later one below its lower bound",
       {{1, 1, 0.5Q, 0, 0.25Q}, {2, 2, 0.25Q, 0.5Q, 1}},
       {"", " Error - moles of species (1,   1) (  0.50000000000000000000000000000000000E+00) is",
        " greater than its upper bound (  0.25000000000000000000000000000000000E+00). Stop in routine",
        " Set_Variables."}},
      {"below the lower bound",
       {{1, 1, 0.5Q, 0, 1}, {2, 2, 0.25Q, 0.5Q, 1}},
       {"", " Error - moles of species (2,   2) (  0.25000000000000000000000000000000000E+00) is",
        " less than its lower bound (  0.50000000000000000000000000000000000E+00). Stop in routine",
        " Set_Variables."}},
      // The test allows up to twice the tolerance; the message shows it once.
      {"aqueous imbalance of twice the feasibility tolerance",
       {{1, 1, 2e-32Q, 0, 1}, {2, 2, 0, 0, 1}},
       {"", " Error - the charge balance error of ions in the aqueous",
        " phase ( 2.0000E-32) exceeds the allowed tolerance ( 1.0000E-32).", " Stop in routine Set_Variables."}},
      {"aqueous imbalance shown with its sign",
       {{1, 1, 0, 0, 1}, {2, 2, 0.25Q, 0, 1}},
       {"", " Error - the charge balance error of ions in the aqueous",
        " phase (-5.0000E-01) exceeds the allowed tolerance ( 1.0000E-32).", " Stop in routine Set_Variables."}},
      {"second-liquid imbalance of the feasibility tolerance",
       {{6, 1, 1e-28Q, 0, 1}, {7, 3, 0, 0, 1}},
       {"", " Error - the charge balance error of ions in the second",
        " liquid phase ( 1.0000E-28) exceeds the allowed tolerance of", " ( 1.0000E-28). Stop in routine Set_Variables."}},
  };
  for (const Case& c : cases) {
    Start s(c.vars);
    const auto r = s.run();
    EXPECT_NE(r.status, -1) << c.what;
    EXPECT_EQ(r.records, c.records) << c.what;
  }
}

TEST(SetVariables, ImbalancesBelowTheLimitsAndUncheckedPhasesPass) {
  const std::vector<std::vector<Var>> cases = {
      {{1, 1, 1.9e-32Q, 0, 1}, {2, 2, 0, 0, 1}},
      {{6, 1, 0.9e-28Q, 0, 1}, {7, 3, 0, 0, 1}},
      {{2, 2, 0.5Q, 0, 1}},                    // anions without cations: no check
      {{7, 2, 0.5Q, 0, 1}, {8, 1, 1, 0, 2}},  // likewise in the second liquid
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    Start s(cases[k]);
    EXPECT_EQ(s.run().status, -1) << k;
  }
}

// A start that passes the charge checks, or stops with a message whose first
// line is `message`.
struct ChargeCase {
  const char* what;
  const std::vector<Var>& vars;
  bool passes;
};
void expect_charge_checks(std::initializer_list<ChargeCase> cases, const std::string& message) {
  for (const ChargeCase& c : cases) {
    Start s(c.vars);
    const auto r = s.run();
    EXPECT_EQ(r.status == -1, c.passes) << c.what;
    if (!c.passes) {
      ASSERT_EQ(r.records.size(), 4u) << c.what;
      EXPECT_EQ(r.records[1], message) << c.what;
    }
  }
}

// The ions of starts of tens of moles, as the estimates built them for two
// valid lines (48 mol of ammonium sulfate beside 17 mol of NH3 in 0.77 mol of
// water; 29 mol of NaOH with a little NH3 at a fixed humidity): their charges
// miss by 2e-32 and 4e-32 mol, the rounding of sums of tens of moles, and
// must pass. A start of that size off by 1e-29 mol is really unbalanced, and
// ions off by 5e-32 mol pass only where the moles whose rounding that is are
// among the variables: beside 38 mol of HCl(g) that they were taken from,
// not alone.
TEST(SetVariables, TheRoundingOfManyMolesPassesARealImbalanceStops) {
  const std::vector<Var> ammoniumSulfate = {
      {1, 1, 3.522841450447971003058799453880605420E-10Q, 0, 100},
      {1, 2, 4.842314056675754952942038743436607009E+01Q, 0, 100},
      {2, 1, 5.943820271384725090583554047610915518E-05Q, 0, 100},
      {2, 2, 2.421154056179728615274909416436117242E+01Q, 0, 100},
      {2, 6, 5.312547521716090370409153002945639237E-09Q, 0, 100}};
  const std::vector<Var> sodiumHydroxide = {
      {1, 1, 1.719267864368224785930458749227195538E-16Q, 0, 100},
      {1, 2, 2.195966651246882590108847556167578649E-06Q, 0, 100},
      {1, 3, 2.931340000000000000000000000000000114E+01Q, 0, 100},
      {2, 4, 1.199999999999999999999986076051501750E-03Q, 0, 100},
      {2, 6, 2.931220219596665141880937655959402484E+01Q, 0, 100}};
  std::vector<Var> ammoniumSulfateOff = ammoniumSulfate;
  ammoniumSulfateOff[1].amount += 1e-29Q;
  const real ions = 1.8E-08Q;
  const std::vector<Var> besideTheGas = {
      {1, 1, ions + 5e-32Q, 0, 100}, {2, 4, ions, 0, 100}, {5, 3, 3.8E+01Q, 0, 100}};
  const std::vector<Var> alone = {{1, 1, ions + 5e-32Q, 0, 100}, {2, 4, ions, 0, 100}};

  expect_charge_checks({{"ammonium sulfate", ammoniumSulfate, true},
                        {"sodium hydroxide", sodiumHydroxide, true},
                        {"ammonium sulfate off by 1e-29 mol", ammoniumSulfateOff, false},
                        {"ions beside the gas", besideTheGas, true},
                        {"the same ions alone", alone, false}},
                       " Error - the charge balance error of ions in the aqueous");
}

// The second liquid phase: a problem that has one is held to the coarser
// feasibility tolerance of 1e-28 mol, so the rounding of a start of tens of
// moles of ions (here 36 mol of NH4+ and 18 mol of SO4-- in 20 mol of water,
// off by 4e-32 mol) lies far inside it, and the rounding allowance, 32 units
// of 2^-112 of the start's total, exceeds the tolerance only beyond some
// 16,000 mol. A start of 45,000 mol of ions in that phase (60,000 mol of
// charge, an allowance of 3.7e-28 mol), off by 2e-28 mol, passes by the
// allowance; off by 1e-25 mol it stops, with the message of the second liquid.
TEST(SetVariables, TheSecondLiquidAllowsTheRoundingOfItsStart) {
  const std::vector<Var> tens = {{6, 2, 36 + 4e-32Q, 0, 100}, {7, 2, 18, 0, 100}, {8, 1, 20, 0, 100}};
  const std::vector<Var> thousands = {{6, 2, 3e4Q + 2e-28Q, 0, 1e5Q}, {7, 2, 1.5e4Q, 0, 1e5Q}, {8, 1, 20, 0, 100}};
  std::vector<Var> thousandsOff = thousands;
  thousandsOff[0].amount += 1e-25Q;
  expect_charge_checks({{"tens of moles", tens, true},
                        {"thousands of moles", thousands, true},
                        {"thousands of moles off by 1e-25 mol", thousandsOff, false}},
                       " Error - the charge balance error of ions in the second");
}

TEST(SetVariables, SolutesOnlyInTheSecondLiquidMoveItsWaterThere) {
  Start s({{3, 1, 2, 0.125Q, 0.125Q}, {8, 1, 0.5Q, 0.25Q, 10}});
  ASSERT_EQ(s.run("1112").status, -1);
  EXPECT_TRUE(s.MOLES(3, 1) == 0.125Q && s.MOLES(8, 1) == 2.375Q);
  EXPECT_TRUE(s.X(1) == 0.125Q && s.X(2) == 2.375Q);

  // Without the water of the second liquid among the variables there is
  // nowhere to move it: the amounts stay.
  Start t({{3, 1, 2, 0, 3}, {8, 2, 0.5Q, 0, 1}});
  ASSERT_EQ(t.run("1112").status, -1);
  EXPECT_TRUE(t.MOLES(3, 1) == 2 && t.X(1) == 2);

  Start u({{3, 1, 2, 0, 2}, {8, 1, 0.5Q, 0, 1}});
  const auto r = u.run("1112");
  EXPECT_NE(r.status, -1);
  EXPECT_EQ(r.records, (Records{"", " Error - moles of liquid water in the second liquid phase",
                                " (  0.25000000000000000000000000000000E+01) exceeds its upper bound (  "
                                "0.10000000000000000000000000000000E+01). Stop",
                                " in routine Set_Variables."}));
}

// ---------------------------------------------------------------- scaling

struct Scaled {
  Start s;
  fort::FArray<real, 2> A{"Lin_Constr_Array", 3, 4};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  static constexpr int64 N = 4;

  Scaled(real d, real v)
      : s({{1, 1, 0.5Q, 0.125Q, 1}, {2, 3, 0.5Q, 0.125Q, 1}, {3, 1, 3, 0.25Q, 4}, {8, 1, 0.25Q, 0.25Q, 0.25Q}}) {
    OPT.fill(0);
    for (auto* a : {&SCALEFACTORS_DATA::DSCALE, &SCALEFACTORS_DATA::VSCALE}) a->allocate(N + 3 + 1);
    SCALEFACTORS_DATA::DSCALE.fill(d);
    SCALEFACTORS_DATA::VSCALE.fill(v);
    const real start[N] = {0.5Q, 0.5Q, 3, 0.25Q};
    for (int64 j = 1; j <= N; ++j) s.X(j) = start[j - 1];
    // Row 1 holds both waters, row 2 the ions, row 3 the liquid water with an
    // upper bound already at the infinite bound.
    const real rows[3][4] = {{0, 0, 1, 1}, {1, -1, 0, 0}, {0, 0, 2, 0}};
    const real lows[3] = {0.5Q, 0, 0.5Q}, highs[3] = {3, 0, 1e5Q};
    for (int64 r = 1; r <= 3; ++r) {
      for (int64 j = 1; j <= N; ++j) A(r, j) = rows[r - 1][j - 1];
      s.LOW(N + r) = lows[r - 1];
      s.HIGH(N + r) = highs[r - 1];
    }
  }
  ~Scaled() {
    SCALEFACTORS_DATA::DSCALE.deallocate();
    SCALEFACTORS_DATA::VSCALE.deallocate();
  }
  void apply(int64 waterOption) {
    OPT(5, 1) = waterOption;
    APPLY_SCALE_FACTORS(N, s.LIST, OPT, s.HIGH, s.LOW, 1e5Q, 3, A, s.X);
  }
};

TEST(ApplyScaleFactors, UnitScalingChangesOnlyTheWaterBoundsAtAFixedHumidity) {
  for (const int64 option : {1, 2, 3, 4}) {
    Scaled c(1, 0);
    const fort::FArray<real, 1> low = c.s.LOW, high = c.s.HIGH, x = c.s.X;
    const fort::FArray<real, 2> a = c.A;
    c.apply(option);
    for (int64 k = 1; k <= Scaled::N + 3; ++k) {
      real expected = high(k);
      // The free liquid water and the row holding both waters lose their upper
      // bound; the pinned water and the row already unbounded keep theirs.
      if (option == 1 && (k == 3 || k == Scaled::N + 1)) expected = 1e6Q;
      EXPECT_TRUE(c.s.HIGH(k) == expected) << option << " " << k;
      EXPECT_TRUE(c.s.LOW(k) == low(k)) << option << " " << k;
    }
    for (int64 j = 1; j <= Scaled::N; ++j) EXPECT_TRUE(c.s.X(j) == x(j));
    for (int64 r = 1; r <= 3; ++r)
      for (int64 j = 1; j <= Scaled::N; ++j) EXPECT_TRUE(c.A(r, j) == a(r, j));
  }
}

TEST(ApplyScaleFactors, AffineScalingMapsStartBoundsAndRows) {
  Scaled c(2, 1);
  const fort::FArray<real, 1> low = c.s.LOW, high = c.s.HIGH, x = c.s.X;
  c.apply(2);
  for (int64 j = 1; j <= Scaled::N; ++j) {
    EXPECT_TRUE(c.s.X(j) == 2 * x(j) + 1);
    EXPECT_TRUE(c.s.LOW(j) == 2 * low(j) + 1 && c.s.HIGH(j) == 2 * high(j) + 1);
  }
  // Row 1: coefficients 1/2 on both waters, S = 1/2 + 1/2.
  EXPECT_TRUE(c.A(1, 3) == 0.5Q && c.A(1, 4) == 0.5Q);
  EXPECT_TRUE(c.s.LOW(Scaled::N + 1) == 0.5Q + 1 && c.s.HIGH(Scaled::N + 1) == 3 + 1);
  // Row 2: 1/2 - 1/2, no shift.
  EXPECT_TRUE(c.s.LOW(Scaled::N + 2) == 0 && c.s.HIGH(Scaled::N + 2) == 0);
}

// The row that holds a try's aqueous solutes to a molality, built on the
// scaled variables (x' = 2x + 1 here): at most 2 mol/kg of ions, H+ + NO3- -
// (2 / 55.508681) H2O(aq) <= 0, becomes 0.5 H+' + 0.5 NO3-' - (1 / 55.508681)
// H2O(aq)' <= (2 - 2 / 55.508681) / 2; the second liquid's water is not in it.
TEST(ApplyScaleFactors, AMolalityLimitIsARowOfTheScaledVariables) {
  Scaled c(2, 1);
  c.apply(1);
  fort::FArray<real, 2> A("Lin_Constr_Array", 4, Scaled::N);
  A.fill(0);
  int64 rows = 3;
  SETUP_ROUTINES::ADD_MOLALITY_LIMIT(Scaled::N, c.s.LIST, 2, 1e5Q, rows, A, c.s.HIGH, c.s.LOW);
  ASSERT_EQ(rows, 4);
  constexpr real kWaterPerKg = 55.508681Q;
  EXPECT_TRUE(A(4, 1) == 0.5Q && A(4, 2) == 0.5Q && A(4, 4) == 0);
  EXPECT_EQ(A(4, 3), -2 / kWaterPerKg / 2);
  EXPECT_EQ(c.s.HIGH(Scaled::N + 4), (2 - 2 / kWaterPerKg) / 2);
  EXPECT_EQ(c.s.LOW(Scaled::N + 4), -SETUP_ROUTINES::SCALED_INFINITE_BOUND(Scaled::N, 1e5Q));

  // Without the aqueous water among the variables there is no row.
  c.s.LIST(3, 0) = 0;
  SETUP_ROUTINES::ADD_MOLALITY_LIMIT(Scaled::N, c.s.LIST, 2, 1e5Q, rows, A, c.s.HIGH, c.s.LOW);
  EXPECT_EQ(rows, 4);
}

}  // namespace
