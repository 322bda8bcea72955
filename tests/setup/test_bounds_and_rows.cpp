// Variable bounds and linear constraints of problems built by the input
// driver: the water of each water option, the range rows, the fixing of
// variables, the vapour cap and the acid-dissociation search.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <string>
#include <utility>
#include <vector>

#include "common/general_routines.h"
#include "input/general_routines_primary.h"
#include "setup_support.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/reference2.h"
#include "thermo/scalefactors_data.h"

namespace {

using setup_test::build;
using setup_test::problem;
using setup_test::ProblemArrays;
using setup_test::Try;
using setup_test::variable_number;
using SETUP_ROUTINES::MOLES_AVAILABLE;
using SETUP_ROUTINES::MOLES_SPECIES_LOCAL;

const char* const kH2SO4 = "0.002 0 0 0.001 0 0 0 0 0";
const char* const kHNO3 = "0.001 0 0 0 0.001 0 0 0 0";
const char* const kAmmoniumSulphate = "0 0.002 0 0.001 0 0 0 0 0";

// At a fixed relative humidity the call loop gives each liquid water 1e6 mol
// while the bounds and rows are built.
void fixed_rh_water(ProblemArrays& p) {
  if (p.OPT(5, 1) != 1) return;
  for (int64 t : {3, 8})
    if (variable_number(p.LIST, t, 1) > 0) p.MOLES(t, 1) = 1e6Q;
}

TEST(WaterOptions, LiquidWaterIsAVariableWheneverThereIsASolute) {
  struct Case {
    int64 option;
    const char* water;
    bool vapourVariable;
    real liquidAmount, vapourAmount;
  };
  const Case cases[] = {
      {1, "0.8", false, 0, 0},
      {2, "1", true, 0, 1},  // the total stands in the vapour, which forms from the liquid
      {3, "1", false, 1, 0},  // the total stands in the liquid; the vapour stays out
      {4, "1", false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("water option " + std::to_string(c.option));
    ProblemArrays p;
    build(p, "trop", problem("298.15 1 1 " + std::to_string(c.option) + " 0 " + c.water, kH2SO4));
    EXPECT_EQ(p.OPT(5, 1), c.option);
    EXPECT_TRUE(p.MOLES(3, 1) == c.liquidAmount && p.MOLES(5, 1) == c.vapourAmount);
    const int64 jLiquid = variable_number(p.LIST, 3, 1);
    const int64 jVapour = variable_number(p.LIST, 5, 1);
    ASSERT_GT(jLiquid, 0);
    EXPECT_EQ(jVapour > 0, c.vapourVariable);
    EXPECT_EQ(p.AR(1), c.vapourVariable ? 1 : 0);  // H2O(g) from H2O(aq)

    fixed_rh_water(p);
    Try t(p);
    t.bounds(p);
    t.rows(p);
    const int64 row = t.row_of(jLiquid);
    ASSERT_GT(row, 0);
    EXPECT_TRUE(t.A.LIN_CONSTR_ARRAY(row, jLiquid) == 1);
    if (c.vapourVariable) {
      EXPECT_TRUE(t.A.LIN_CONSTR_ARRAY(row, jVapour) == 1);
    }
    // The hydrates of H2SO4 hold water too, where they are variables.
    for (int64 j = 1; j <= p.LIST(4, 0); ++j) {
      const int64 s = p.LIST(4, j);
      EXPECT_TRUE(t.A.LIN_CONSTR_ARRAY(row, variable_number(p.LIST, 4, s)) == GENERAL_ROUTINES::H2O_FACTOR(4, s));
    }
    if (c.option == 1) {
      // A range row: from the water's lower bounds (H2O and OH-) to the total.
      EXPECT_TRUE(t.high(t.N + row) == 1e6Q);
      EXPECT_TRUE(t.low(t.N + row) == t.low(jLiquid) + t.low(variable_number(p.LIST, 2, 6)));
      EXPECT_TRUE(t.high(jLiquid) > 1e5Q && t.low(jLiquid) < t.high(jLiquid));
    } else {
      EXPECT_TRUE(t.high(t.N + row) == 1 && t.low(t.N + row) == 1);
      // The liquid can hold all the water; the vapour no more than there is.
      EXPECT_TRUE(t.high(jLiquid) == t.low(jLiquid) + (1 - (t.low(jLiquid) + t.low(variable_number(p.LIST, 2, 6)) +
                                                             (c.vapourVariable ? t.low(jVapour) : 0))));
      if (c.vapourVariable) {
        EXPECT_TRUE(fabsq(t.high(jVapour) - 1) < 1e-30Q);
      }
    }
  }
}

TEST(WaterOptions, WaterAloneAsATotalStaysInTheGas) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 2 0 1", "0 0 0 0 0 0 0 0 0"));
  EXPECT_EQ(variable_number(p.LIST, 3, 1), 0);
  EXPECT_GT(variable_number(p.LIST, 5, 1), 0);
  Try t(p);
  t.bounds(p);
  t.rows(p);
  EXPECT_EQ(t.NLINCONSTR, 0);  // no ion, no primary that another variable holds
}

TEST(LinearConstraints, ATotalOfExactlyTheInfiniteBoundMakesARangeRow) {
  for (const real total : {1e5Q, nextafterq(1e5Q, 0)}) {
    ProblemArrays p;
    build(p, "trop", problem("298.15 1 1 3 0 1", kH2SO4));
    p.MOLES(3, 1) = total;
    Try t(p);
    t.bounds(p);
    t.rows(p);
    const int64 jLiquid = variable_number(p.LIST, 3, 1);
    const int64 row = t.row_of(jLiquid);
    EXPECT_TRUE(t.high(t.N + row) == total);
    const real lows = t.low(jLiquid) + t.low(variable_number(p.LIST, 2, 6));  // the hydrates' bounds are 0
    EXPECT_TRUE(t.low(t.N + row) == (total == 1e5Q ? lows : total));
  }
}

TEST(LinearConstraints, ElectroneutralityRowComesLastWithTheIonCharges) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 1 0 0.8", kAmmoniumSulphate));
  fixed_rh_water(p);
  Try t(p);
  t.bounds(p);
  t.rows(p);
  // H+, NH4+, HSO4-, SO4--, OH- and nothing else.
  const std::vector<real> expected = {1, 1, -1, -2, -1, 0, 0, 0, 0, 0};
  ASSERT_EQ(t.N, static_cast<int64>(expected.size()));
  for (int64 j = 1; j <= t.N; ++j)
    EXPECT_TRUE(t.A.LIN_CONSTR_ARRAY(t.NLINCONSTR, j) == expected[static_cast<std::size_t>(j - 1)]) << j;
  EXPECT_TRUE(t.low(t.N + t.NLINCONSTR) == 0 && t.high(t.N + t.NLINCONSTR) == 0);
}

TEST(LinearConstraints, AProductOfASwitchedOffReactionIsInNoRow) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 3 0 1", kH2SO4));
  p.AR(REFERENCE2::IFLAG_REACTIONS_R(2, 1)) = 0;  // HSO4- not formed
  p.MOLES(2, 1) = 0.0005Q;
  Try t(p);
  t.bounds(p);
  t.rows(p);
  const int64 jHSO4 = variable_number(p.LIST, 2, 1);
  for (int64 r = 1; r < t.NLINCONSTR; ++r) EXPECT_TRUE(t.A.LIN_CONSTR_ARRAY(r, jHSO4) == 0) << r;
  // H+ and SO4-- totals leave it out.
  EXPECT_TRUE(t.high(t.N + t.row_of(variable_number(p.LIST, 1, 1))) == 0.002Q);
  EXPECT_TRUE(t.high(t.N + t.row_of(variable_number(p.LIST, 2, 2))) == 0.001Q);
  // Its own bounds: its amount, and it is fixed there.
  EXPECT_TRUE(t.high(jHSO4) == 0.0005Q && t.low(jHSO4) == 0.0005Q);
}

TEST(LinearConstraints, RowsThatDoNotFitTheMatrixStopTheRun) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 1 0 0.8", kAmmoniumSulphate));
  Try t(p);
  t.bounds(p);
  fort::FArray<real, 2> small("Lin_Constr_Array", 3, t.N);
  int64 rows = 0;
  const auto s = eraz_test::capture_stop([&] {
    SETUP_ROUTINES::SET_LINEAR_CONSTRAINTS(p.LIST, p.AR, p.MOLES, t.A.BOUNDS_HIGH, t.A.BOUNDS_LOW, rows, small);
  });
  EXPECT_NE(s.status, -1);
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - the problem needs    5 linear constraints, but there is",
                                                  " room for only    3. Stop in routine Set_Linear_Constraints."}));
  EXPECT_GE(SOLVE_ROUTINES::OPTROUTINE::NLINCONSTRMAX_FOR(p.LIST, p.AR), 5);
}

TEST(VariableBounds, HydroxideCountsAsWaterLessHydrogenIon) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 3 0 1", kHNO3));
  p.MOLES(2, 6) = 1e-4Q;
  Try t(p);
  t.bounds(p);
  EXPECT_TRUE(MOLES_SPECIES_LOCAL(2, 6) == 0);
  EXPECT_TRUE(MOLES_SPECIES_LOCAL(1, 1) == 0.001Q - 1e-4Q);
  EXPECT_TRUE(MOLES_SPECIES_LOCAL(3, 1) == 1 + 1e-4Q);
  const int64 jOH = variable_number(p.LIST, 2, 6);
  EXPECT_TRUE(t.high(jOH) == (t.low(jOH) + 0) + MOLES_AVAILABLE(3, 1));
  EXPECT_TRUE(MOLES_AVAILABLE(3, 1) == (1 + 1e-4Q) - (t.low(variable_number(p.LIST, 3, 1)) + t.low(jOH)));
}

// With water dissociation off, NH3 forms from NH4+ only as the gas, which
// releases the H+ of the NH4+ as NH3 in the solution would: the H+ it can
// give counts towards the upper bound of H+, so that a start point with some
// NH3(g) formed is within its bounds.
TEST(VariableBounds, HydrogenIonCountsWhatAmmoniumGivesUpToTheGas) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 4 -1 1", "0.002 0.001 0 0.0015 0 0 0 0 0"));
  ASSERT_EQ(p.AR(REFERENCE2::IFLAG_REACTIONS_R(3, 2)), 0);  // no NH3(aq)
  ASSERT_EQ(p.AR(REFERENCE2::IFLAG_REACTIONS_R(5, 4)), 1);  // NH3(g) from NH4+
  Try t(p);
  t.bounds(p);
  const int64 jH = variable_number(p.LIST, 1, 1);
  EXPECT_TRUE(t.high(jH) == t.low(jH) + MOLES_AVAILABLE(1, 1));
  EXPECT_LT(fabsq(t.high(jH) - (0.002Q + 0.001Q)), 1e-25Q);
}

TEST(VariableBounds, ASaltFormsAsMuchAsItsScarcerIonAllows) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 1 0 0.8", kAmmoniumSulphate));
  fixed_rh_water(p);
  p.MOLES(4, 10) = 2e-4Q;  // some (NH4)2SO4 given as well
  Try t(p);
  t.bounds(p);
  const real nh4 = MOLES_AVAILABLE(1, 2), so4 = MOLES_AVAILABLE(2, 2);
  EXPECT_LT(fabsq(nh4 - 0.002Q), 1e-30Q);
  EXPECT_LT(fabsq(so4 - 0.001Q), 1e-30Q);
  const int64 j = variable_number(p.LIST, 4, 10);
  EXPECT_TRUE(t.low(j) == 0);
  EXPECT_TRUE(t.high(j) == 2e-4Q + fminq(0.5Q * nh4, so4));
}

TEST(VariableBounds, AVariableInNoActiveReactionIsFixedAtItsAmount) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 1 0 0.9", kHNO3));
  fixed_rh_water(p);
  p.AR(REFERENCE2::IFLAG_REACTIONS_R(5, 2)) = 0;  // HNO3(g) not formed
  Try t(p);
  t.bounds(p);
  const int64 jGas = variable_number(p.LIST, 5, 2);
  const int64 jNO3 = variable_number(p.LIST, 2, 3);
  const int64 jWater = variable_number(p.LIST, 3, 1);
  EXPECT_TRUE(t.low(jGas) == 0 && t.high(jGas) == 0);
  EXPECT_TRUE(t.low(jNO3) == t.high(jNO3));
  EXPECT_LT(fabsq(t.high(jNO3) - 0.001Q), 1e-34Q);
  // Liquid water at 1e6 mol is never fixed.
  EXPECT_TRUE(t.high(jWater) > 1e5Q && t.low(jWater) == 5e-32Q);
}

TEST(VariableBounds, VapourCappedOnlyBelowTheTotalPressure) {
  struct Case {
    real P;  // 0: 1.01 times the saturation pressure, 1: just above it
    bool capped;
  };
  const Case cases[] = {{1, true}, {-1, true}, {0, false}, {0.05Q, false}};
  for (const Case& c : cases) {
    ProblemArrays p;
    build(p, "trop", problem("320 1 1 2 0 5", kH2SO4));
    const real p101 = 1.01Q * CHEMMODEL_ROUTINES::PH2O_WATER(p.T);
    p.P = c.P == 0 ? p101 : (c.P < 0 ? nextafterq(p101, 1) : c.P);
    Try t(p);
    t.bounds(p);
    const int64 j = variable_number(p.LIST, 5, 1);
    // Before the cap: what the liquid water could give.
    const real uncapped = t.low(j) + MOLES_AVAILABLE(3, 1);
    if (c.capped) {
      const real cap = (GENERAL_ROUTINES::MOLES_AIR(p.T, p.P, p.V) * p101) / (p.P - p101);
      EXPECT_TRUE(t.high(j) == fminq(cap, uncapped)) << (double)p.P;
    } else {
      EXPECT_TRUE(t.high(j) == uncapped) << (double)p.P;
    }
    EXPECT_GT(t.high(j), 4);
  }
}

TEST(VariableBounds, SolutesOnlyInTheSecondLiquidPinTheAqueousWater) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 3 0 1", kH2SO4));
  Try t(p);
  t.bounds(p, "1112");
  const int64 j = variable_number(p.LIST, 3, 1);
  EXPECT_TRUE(t.high(j) == t.low(j));
}

// ---------------------------------------------------------------- acid dissociations

class AcidDissoc : public ::testing::Test {
 protected:
  ProblemArrays p;
  void SetUp() override { build(p, "trop", problem("298.15 1 1 3 0 1", kHNO3)); }
  // Active water dissociations added behind the table, forming spare anions.
  void add_water_dissociations(int64 n) {
    for (int64 k = 0; k < n; ++k) {
      const int64 r = REFERENCE2::nBuiltInReactions + 1 + k;
      input_test::set_reaction(r, {{1, 1, -1}, {3, 1, 1}}, {2, 20 + k, 1}, REFERENCE2::kWaterDissoc);
      p.AR(r) = 1;
    }
  }
  int64 search(char lookfor, int64 t, int64 s) {
    using namespace SETUP_ROUTINES;
    if (lookfor == 'P') {
      ITYPEP(1) = t, ISPECIESP(1) = s;
    } else {
      ITYPER(1) = t, ISPECIESR(1) = s, ITYPEH(1) = 1, ISPECIESH(1) = 1;
    }
    int64 found = -1;
    ACIDDISSOC(p.AR, ITYPEH, ISPECIESH, ISTOICHH, ITYPER, ISPECIESR, ISTOICHR, ITYPEP, ISPECIESP, ISTOICHP, found,
               lookfor);
    return found;
  }
};

TEST_F(AcidDissoc, FindsTheReactionOfAProductAndEveryReactionOfAnAcid) {
  using namespace SETUP_ROUTINES;
  EXPECT_EQ(search('P', 2, 6), 1);  // OH-(aq) = H2O - H+
  EXPECT_EQ((std::vector<int64>{ITYPEH(1), ISPECIESH(1), ISTOICHH(1), ITYPER(1), ISPECIESR(1), ISTOICHR(1)}),
            (std::vector<int64>{1, 1, -1, 3, 1, 1}));
  EXPECT_EQ(search('P', 5, 2), 0);  // a gas is no dissociation product
  add_water_dissociations(4);
  EXPECT_EQ(search('R', 3, 1), 5);  // OH-(aq) and the four added
  EXPECT_EQ(ISPECIESP(5), 23);
  EXPECT_EQ(ISTOICHH(5), -1);
}

TEST_F(AcidDissoc, FatalMessages) {
  {
    add_water_dissociations(5);
    const auto s = eraz_test::capture_stop([&] { search('R', 3, 1); });
    EXPECT_NE(s.status, -1);
    EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - more than  5 active acid dissociation reactions",
                                                    " of the acid (iType= 3, iSpecies=  1) found. Stop in routine",
                                                    " AcidDissoc."}));
  }
  {
    const int64 r = REFERENCE2::IFLAG_REACTIONS_R(2, 6);
    input_test::set_reaction(r, {{1, 1, -1}, {3, 1, 1}, {3, 2, 1}}, {2, 6, 1}, REFERENCE2::kWaterDissoc);
    // Met by the scan even when another product is sought.
    const auto s = eraz_test::capture_stop([&] { search('P', 2, 3); });
    EXPECT_NE(s.status, -1);
    EXPECT_EQ(s.records,
              (std::vector<std::string>{"", " Error - Reaction number    37 appears to be an acid",
                                        " dissociation, but has  3 reactants instead of the",
                                        " expected 2. Stop in routine AcidDissoc."}));
  }
}

TEST(CheckVariable, ASpeciesWithoutLinksIsNoPrimary) {
  ProblemArrays p;
  build(p, "trop", problem("298.15 1 1 3 0 1", kHNO3));
  bool peek = true;
  real factor = -1;
  const auto s = eraz_test::capture_stop([&] { SETUP_ROUTINES::CHECK_VARIABLE(2, 6, 1, 1, p.AR, peek, factor); });
  EXPECT_NE(s.status, -1);
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - the input species (iType_Primary, iSpecies_Primary)",
                                                  " ( 2,   6) is not a primary. Stop in routine",
                                                  " Check_Variable."}));
  const auto s2 = eraz_test::capture_stop(
      [&] { SETUP_ROUTINES::SUM_PRIMARY_MOLES_ACTIVE(1, 1, p.MOLES, p.AR, "x"); });
  EXPECT_EQ(s2.records, (std::vector<std::string>{"", " Error - value of Phase (x) not recognised. ",
                                                   " Stop in function Sum_Primary_Moles."}));
}

}  // namespace

// ---------------------------------------------------------------- scale of a later try

namespace {

// A try that follows a failed one scales each variable by the largest total
// of a solute's primary species (neither H+, larger than any solute in an
// acid, nor the water sets it). The variables made of water alone follow the
// solutes at a fixed humidity (whose bounds hold 1e6 mol of water) and where
// their total lies within a thousand times the solutes', and their own total
// otherwise. Without any solute the scale stays one.
TEST(ScaleOfALaterTry, SolutesByTheirLargestTotalWaterByItsOwn) {
  struct Case {
    const char* amounts;
    const char* water;
    real solutes, water_scale;
  };
  const Case cases[] = {
      {"0.0 2.0E-05 0.0 1.0E-05 0.0 0.0 0.0 0.0 0.0", "1 0 0.8", 2.0E-05Q, 2.0E-05Q},
      {"4.9E-05 1.0E-06 0.0 2.0E-05 1.0E-05 0.0 0.0 0.0 0.0", "1 0 0.8", 2.0E-05Q, 2.0E-05Q},
      {"0.0 2.0E-12 0.0 1.0E-12 0.0 0.0 0.0 0.0 0.0", "2 0 0.5", 2.0E-12Q, 0.5Q},
      {"0.0 2.0E-12 0.0 1.0E-12 0.0 0.0 0.0 0.0 0.0", "3 0 1.0E-13", 2.0E-12Q, 2.0E-12Q},
      {"0.0 2.0E-12 0.0 1.0E-12 0.0 0.0 0.0 0.0 0.0", "3 0 2.1E-9", 2.0E-12Q, 2.1E-9Q},
      {"0.0 2.0E-12 0.0 1.0E-12 0.0 0.0 0.0 0.0 0.0", "3 0 1.9E-9", 2.0E-12Q, 2.0E-12Q},
      {"0.0 2.0 0.0 1.0 0.0 0.0 0.0 0.0 0.0", "2 0 40", 2.0Q, 2.0Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.water) + " " + c.amounts);
    ProblemArrays p;
    build(p, "trop", problem(std::string("260.0 1.0 1.0 ") + c.water, c.amounts));
    fixed_rh_water(p);
    const int64 n = setup_test::count_variables(p.LIST);
    SCALEFACTORS_DATA::DSCALE.allocate(n);
    SCALEFACTORS_DATA::DSCALE.fill(1);
    SETUP_ROUTINES::SET_SCALE_FACTORS_FROM_TOTALS(p.LIST, p.OPT(5, 1), p.MOLES);
    int64 waters = 0;
    for (int64 t = 1; t <= 9; ++t)
      for (int64 k = 1; k <= p.LIST(t, 0); ++k) {
        const int64 s = p.LIST(t, k);
        const bool water = (t == 3 && s == 1) || (t == 5 && s == 1) || (t == 4 && s == 1);
        waters += water;
        EXPECT_TRUE(SCALEFACTORS_DATA::DSCALE(variable_number(p.LIST, t, s)) ==
                    1 / (water ? c.water_scale : c.solutes))
            << t << " " << s;
      }
    EXPECT_GE(waters, c.water[0] == '1' ? 1 : 2);  // the liquid water, with a total the vapour

    p.MOLES.fill(0);
    SCALEFACTORS_DATA::DSCALE.fill(1);
    SETUP_ROUTINES::SET_SCALE_FACTORS_FROM_TOTALS(p.LIST, p.OPT(5, 1), p.MOLES);
    EXPECT_TRUE(SCALEFACTORS_DATA::DSCALE(1) == 1);
    SCALEFACTORS_DATA::DSCALE.deallocate();
  }
}

// The scaled problem of a later try is the problem of the first: every
// finite bound of a variable stays below the optimiser's infinite bound
// (which takes 0.99999 of the value it is given) and holds the same amount;
// every bound of 1e5 mol or more, the water of a fixed humidity raised above
// it among them, stays at or above it; each row holds the same amounts, times
// the factor of the feasibility tolerance, which is below one only where a
// total exceeds a mole.
TEST(ScaleOfALaterTry, EveryBoundAndRowKeepsItsAmount) {
  struct Case {
    const char* amounts;
    const char* water;
    real tolerance_factor;
  };
  const Case cases[] = {
      {"0.0 2.0E-12 0.0 1.0E-12 0.0 0.0 0.0 0.0 0.0", "2 0 0.5", 1},
      {"2.0E-12 0.0 0.0 1.0E-12 0.0 0.0 0.0 0.0 0.0", "4 0 19.0", 1 / 19.0Q},
      {"0.0 2.0E-12 0.0 1.0E-12 0.0 0.0 0.0 0.0 0.0", "1 0 0.8", 1},
      {"0.0 2.0 0.0 1.0 0.0 0.0 0.0 0.0 0.0", "2 0 40", 1 / 2.0Q},
      {"0.0 2.0 0.0 1.0 0.0 0.0 0.0 0.0 0.0", "2 0 4000", 1 / 4000.0Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.water) + " " + c.amounts);
    ProblemArrays p;
    build(p, "trop", problem(std::string("260.0 1.0 1.0 ") + c.water, c.amounts));
    fixed_rh_water(p);
    Try t(p);
    t.bounds(p);
    t.rows(p);
    const int64 n = t.N, m = t.NLINCONSTR;
    const fort::FArray<real, 1> high = t.A.BOUNDS_HIGH, low = t.A.BOUNDS_LOW;
    const fort::FArray<real, 2> rows = t.A.LIN_CONSTR_ARRAY;
    SETUP_ROUTINES::SET_SCALE_FACTORS_FROM_TOTALS(p.LIST, p.OPT(5, 1), p.MOLES);
    const real infinite = SETUP_ROUTINES::SCALED_INFINITE_BOUND(n, 1e5Q);
    const real factor = SETUP_ROUTINES::SCALED_TOLERANCE_FACTOR(n);
    EXPECT_TRUE(factor == c.tolerance_factor);
    SETUP_ROUTINES::APPLY_SCALE_FACTORS(n, p.LIST, p.OPT, t.A.BOUNDS_HIGH, t.A.BOUNDS_LOW, 1e5Q, m,
                                        t.A.LIN_CONSTR_ARRAY, t.A.X);
    const real threshold = 0.99999Q * infinite;
    int64 finite = 0, absent = 0;
    auto same = [](real a, real b) { return fabsq(a - b) <= 1e-30Q * fabsq(b); };
    for (int64 k = 1; k <= n + m; ++k) {
      const real scale = k <= n ? SCALEFACTORS_DATA::DSCALE(k) : factor;
      for (const auto& [before, after] : {std::pair{high(k), t.A.BOUNDS_HIGH(k)}, {low(k), t.A.BOUNDS_LOW(k)}}) {
        const bool raised = c.water[0] == '1' && after >= 10 * infinite;
        if (before >= 1e5Q || raised) {
          ++absent;
          EXPECT_GE(after, infinite) << k;
        } else {
          ++finite;
          EXPECT_LT(after, threshold) << k;
          EXPECT_TRUE(same(after / scale, before)) << k;
        }
      }
    }
    EXPECT_GT(finite, 0);
    if (c.water[0] == '1') {
      EXPECT_GT(absent, 0);
    }
    for (int64 r = 1; r <= m; ++r)
      for (int64 j = 1; j <= n; ++j)
        EXPECT_TRUE(same(t.A.LIN_CONSTR_ARRAY(r, j) * SCALEFACTORS_DATA::DSCALE(j) / factor, rows(r, j)))
            << r << " " << j;
  }
}

}  // namespace
