// The result of a try: processing of the work arrays, the normalisation of a
// fixed-humidity problem, the saved bounds and the water of a water-free
// second liquid phase.
#include <gtest/gtest.h>

#include <vector>

#include "common/controlanddiagnostics.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "solver_test_support.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/reference1.h"
#include "thermo/reference3.h"

namespace {

using solver_test::capture;
using solver_test::lines;
using WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK;
using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;

// One entry of the work arrays: phase type t, species s and amount n.
struct Amount {
  int64 t, s;
  real n;
};

class Results : public solver_test::SolverTest {
 protected:
  // Primary links come from the reaction table, so they are built after the base setup and rebuilt
  // by any case that adds reactions.
  void SetUp() override {
    SolverTest::SetUp();
    INPUT_ROUTINES::SET_PRIMARY_LINKS();
  }
  // Work arrays holding the amounts (coefficients 0.5 everywhere), then the
  // processed result in p.
  void process(const std::vector<Amount>& work, int64 waterOption = 2, real RH = 0) {
    // Every work amount starts at zero and every work coefficient at 0.5, so an ACT entry left at
    // 0.5 marks a species that was kept and 0 one that was removed.
    MOLES_SPECIES_WORK.fill(0);
    ACTCOEFFS_SPECIES_WORK.fill(0.5Q);
    for (const Amount& a : work) MOLES_SPECIES_WORK(a.t, a.s) = a.n;
    p.clear();
    // OPT(5, 1) picks the water option: 2 by default, and 1 for a fixed humidity, where RH is
    // passed as well.
    p.OPT(5, 1) = waterOption;
    // The work arrays are read and the processed amounts and coefficients are written into p.MOLES
    // and ACT, at a temperature of 298.15.
    SOLVE_ROUTINES::PROCESS_RESULTS(RH, 298.15Q, 1, 1, p.MOLES, ACT, p.OPT);
  }
  solver_test::ProblemArrays p;
  fort::FArray<real, 2> ACT{"ACTCOEFFS_SPECIES", 9, 60};
};

TEST_F(Results, ALiquidPhaseStaysWithOnePartIn100000OfSomePrimary) {
  // NH4+ shared between the aqueous phase and solid NH4NO3 (total 1 mol).
  struct Case {
    real aqueous;
    bool stays;
  };
  // The limit is inclusive: an aqueous share of exactly 1e-5 of the primary's 1 mol keeps the
  // phase. A share of 0.99999e-5 removes it and zeroes its coefficient, and the solid is untouched
  // in both cases.
  for (const Case c : {Case{1.0e-5Q, true}, Case{0.99999e-5Q, false}}) {
    SCOPED_TRACE(fort::format("(ES12.5)", c.aqueous));
    const real solid = 1 - c.aqueous;
    // The sum is asserted to be exact, so the share tested is exactly the one named.
    ASSERT_EQ(c.aqueous + solid, 1);
    process({{1, 2, c.aqueous}, {4, 13, solid}, {2, 3, 1.0e-30Q}});
    EXPECT_EQ(p.MOLES(1, 2), c.stays ? c.aqueous : 0);
    EXPECT_EQ(ACT(1, 2), c.stays ? 0.5Q : 0);
    EXPECT_EQ(p.MOLES(4, 13), solid);
  }
  // H+ does not count.
  process({{1, 1, 1}, {4, 13, 1}});
  // Here aqueous H+ equals the solid's 1 mol, yet it is removed all the same.
  EXPECT_EQ(p.MOLES(1, 1), 0);
}

TEST_F(Results, TheWaterVapourOfAFixedHumidityIsSetAndCountedTwiceInTheWaterShare) {
  const real RH = 0.8Q, T = 298.15Q;
  const real pw = RH * CHEMMODEL_ROUTINES::PH2O_WATER(T);
  // The vapour is the fraction pw / (1 - pw) of the air plus the other gas's 1e-3 mol.
  const real vapour = pw / (1 - pw) * (GENERAL_ROUTINES::MOLES_AIR(T, 1, 1) + 1.0e-3Q);
  // Aqueous water of 1.5e-5 of the vapour: a share above 1e-5 of the water
  // counted once, below it with the vapour counted twice.
  const real water = 1.5e-5Q * vapour;
  // The share 1.5e-5 / 1.000015 is about 1.5e-5, above the limit, while 1.5e-5 / 2.000015 is about
  // 0.75e-5, below it. The removal that follows shows that the vapour is counted twice.
  ASSERT_GT(water / (water + vapour), 1.0e-5Q);
  ASSERT_LT(water / (water + 2 * vapour), 1.0e-5Q);
  process({{3, 1, water}, {5, 1, 123}, {5, 2, 1.0e-3Q}}, 1, RH);
  // The optimiser's 123 mol of vapour is replaced by the amount that the humidity fixes.
  EXPECT_EQ(p.MOLES(5, 1), vapour);
  EXPECT_EQ(p.MOLES(3, 1), 0);
  process({{3, 1, 3 * water}, {5, 1, 123}, {5, 2, 1.0e-3Q}}, 1, RH);
  // Three times the water gives about 4.5e-5 / 2 = 2.25e-5 against the doubled vapour, above the
  // limit, so the water stays.
  EXPECT_EQ(p.MOLES(3, 1), 3 * water);
  // Without a fixed humidity the optimiser's vapour stays.
  process({{3, 1, 1}, {5, 1, 123}});
  EXPECT_EQ(p.MOLES(5, 1), 123);
}

TEST_F(Results, TwoLiquidPhasesOfOneCompositionAreMerged) {
  struct Case {
    const char* what;
    real secondNH4;  // NH4+ of the second liquid, the aqueous phase holding 2e-3
    bool merged;
  };
  // Water 1 and 0.5 mol: equal mole fractions need half the aqueous NH4+.
  const Case cases[] = {
      {"same mole fractions", 1.0e-3Q, true},
      {"ratio 1.004", 1.0e-3Q / 1.004Q, true},
      {"ratio 1.006", 1.0e-3Q / 1.006Q, false},
      {"absent from the second liquid", 0, false},
  };
  // Ratios of 1.004 and 1.006 fall on either side of the tolerance on the mole fractions, and an
  // ion absent from one phase prevents the merge.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The aqueous phase holds 2e-3 mol of each ion in 1 mol of water, and the second liquid holds
    // the case's amount of each in 0.5 mol.
    process({{3, 1, 1}, {1, 2, 2.0e-3Q}, {2, 3, 2.0e-3Q}, {8, 1, 0.5Q}, {6, 2, c.secondNH4}, {7, 3, c.secondNH4}});
    // A merge adds into the aqueous entries (water 1 + 0.5, the NH4+ summed) and leaves every
    // second-liquid amount and coefficient at zero, while the aqueous coefficient keeps its 0.5.
    if (c.merged) {
      EXPECT_EQ(p.MOLES(3, 1), 1.5Q);
      EXPECT_EQ(p.MOLES(1, 2), 2.0e-3Q + c.secondNH4);
      for (const auto& [t, s] : {std::pair{8, 1}, {6, 2}, {7, 3}}) {
        EXPECT_EQ(p.MOLES(t, s), 0);
        EXPECT_EQ(ACT(t, s), 0);
      }
      EXPECT_EQ(ACT(1, 2), 0.5Q);
    } else {
      EXPECT_EQ(p.MOLES(3, 1), 1);
      EXPECT_EQ(p.MOLES(8, 1), 0.5Q);
    }
  }
}

TEST_F(Results, ExcludedWaterOfTheSecondLiquidIsReportedAsZero) {
  // The second liquid's water reads zero although its ions stay; at 1e-4 mol against the 1e-3 mol
  // needed, the compositions differ, so no merge hides the effect.
  ORGANIC_RELATED::ExcludeWater = 1;
  process({{3, 1, 1}, {1, 2, 2.0e-3Q}, {2, 3, 2.0e-3Q}, {8, 1, 0.5Q}, {6, 2, 1.0e-4Q}, {7, 3, 1.0e-4Q}});
  EXPECT_EQ(p.MOLES(8, 1), 0);
  EXPECT_EQ(p.MOLES(6, 2), 1.0e-4Q);
}

TEST_F(Results, InsignificantSolidsGoAndALoneMixtureComponentBecomesThePureSolid) {
  // NH4NO3 holds 1e-6 of NH4+ and of NO3-: removed. NH4Cl of the mixture
  // alone: moved to the pure solid. The mixture components are formed by
  // reactions the built-in table does not hold.
  input_test::set_reaction(50, {{1, 2, 1}, {2, 4, 1}}, {9, 17, 1}, 3);
  input_test::set_reaction(51, {{1, 2, 1}, {2, 3, 1}}, {9, 13, 1}, 3);
  INPUT_ROUTINES::SET_PRIMARY_LINKS();
  // NH4NO3 at 1e-6 against 1 mol of each ion is dropped, and mixture species 17 alone, at 0.25, is
  // added to the pure solid's 0.5 to give 0.75.
  process({{3, 1, 1}, {1, 2, 1}, {2, 3, 1}, {4, 13, 1.0e-6Q}, {2, 4, 1}, {9, 17, 0.25Q}, {4, 17, 0.5Q}});
  EXPECT_EQ(p.MOLES(4, 13), 0);
  EXPECT_EQ(p.MOLES(4, 17), 0.75Q);
  EXPECT_EQ(p.MOLES(9, 17), 0);
  // Two components of the mixture stay as they are.
  process({{3, 1, 1}, {1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {9, 13, 0.25Q}, {9, 17, 0.25Q}});
  EXPECT_EQ(p.MOLES(9, 13), 0.25Q);
  EXPECT_EQ(p.MOLES(9, 17), 0.25Q);
  EXPECT_EQ(p.MOLES(4, 17), 0);
}

// Water 3 scales to 0.75 with a factor of 0.25, a power of two, so scaling and restoring return
// every entry exactly.
TEST_F(Results, NormaliseScalesTheCondensedAmountsAndRestoresThem) {
  solver_test::ProblemArrays q;
  q.MOLES(3, 1) = 3;
  q.MOLES(1, 2) = 0.6Q;
  q.MOLES(2, 2) = 0.3Q;
  q.MOLES(8, 1) = 0.1Q;
  q.MOLES(4, 10) = 0.7Q;
  q.MOLES(9, 13) = 0.2Q;
  q.MOLES(5, 2) = 0.9Q;
  const fort::FArray<real, 2> before = q.MOLES;
  real factor = 1;
  // nNorm = 1 finds the factor and scales the condensed amounts in place; -1 reverses this with
  // the factor passed back.
  SOLVE_ROUTINES::NORMALISE(q.MOLES, factor, 1);
  EXPECT_EQ(factor, 0.25Q);
  EXPECT_EQ(q.MOLES(3, 1), 0.75Q);
  EXPECT_EQ(q.MOLES(4, 10), 0.7Q * 0.25Q);
  EXPECT_EQ(q.MOLES(5, 2), 0.9Q);  // gases are never scaled
  SOLVE_ROUTINES::NORMALISE(q.MOLES, factor, -1);
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) EXPECT_EQ(q.MOLES(t, s), before(t, s));

  // A factor that is no power of 2: back within a few units in the last place.
  q.MOLES(3, 1) = 2.7Q;
  const fort::FArray<real, 2> again = q.MOLES;
  SOLVE_ROUTINES::NORMALISE(q.MOLES, factor, 1);
  SOLVE_ROUTINES::NORMALISE(q.MOLES, factor, -1);
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) EXPECT_LE(fort::abs(q.MOLES(t, s) - again(t, s)), 4.0e-34Q * again(t, s));
}

TEST_F(Results, NormaliseStopsOnItsThreeFaults) {
  solver_test::ProblemArrays q;
  struct Case {
    int64 nnorm;
    real factor;
    std::string message;
  };
  // The three stops: an nNorm other than 1 or -1, a factor that is not positive when restoring,
  // and an empty array with nothing condensed to scale.
  const Case cases[] = {
      {0, 1, lines({" Error - nNorm (=  0) must be 1 or -1. Stop in routine Normalise."})},
      {-1, 0, lines({" Error - for nNorm=-1, the norm. factor must be  >0.", " Stop in routine Normalise."})},
      {1, 1, lines({" Error - there are no condensed phase ions present.", " Stop in routine Normalise."})},
  };
  for (const Case& c : cases) {
    real factor = c.factor;
    // The factor is passed by reference, so each case starts from its own copy.
    const input_test::Outcome o = capture([&] { SOLVE_ROUTINES::NORMALISE(q.MOLES, factor, c.nnorm); });
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(o.text, c.message);
  }
}

class SecondLiquidWater : public Results {
 protected:
  // Variables: H+, NO3-, then those given of type 3 and 8 (and ions of 6, 7).
  void variables(std::vector<std::array<int64, 2>> vars) {
    // Variable positions follow LIST type by type: H+ is 1, NO3- is 2, and the given entries
    // follow.
    LIST.fill(0);
    LIST(1, 0) = 1, LIST(1, 1) = 1;
    LIST(2, 0) = 1, LIST(2, 1) = 3;
    for (const auto& v : vars) LIST(v[0], ++LIST(v[0], 0)) = v[1];
    n = 0;
    for (int64 t = 1; t <= 9; ++t) n += LIST(t, 0);
    X.allocate(n);
    low.allocate(n + 2);
    high.allocate(n + 2);
    // The bounds are 0.01 k and 10 k at position k, so any change stands out; each bound array
    // holds two entries beyond the n variables.
    for (int64 k = 1; k <= n + 2; ++k) low(k) = 0.01Q * k, high(k) = 10 * k;
  }
  input_test::Outcome run(int64 waterOption) {
    p.clear();
    p.OPT(5, 1) = waterOption;
    return capture([&] { SOLVE_ROUTINES::MODFORZEROWATER(X, low, high, LIST, p.OPT); });
  }
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<real, 1> X{"X"}, low{"BOUNDS_LOW"}, high{"BOUNDS_HIGH"};
  int64 n = 0;
};

TEST_F(SecondLiquidWater, ThePhaseWaterIsPinnedAndItsStartMovedToTheAqueousWater) {
  // H2O(aq) at position 3, H2O(li) at position 4; lower bound of H2O(li) 0.04.
  variables({{3, 1}, {8, 1}});
  // X(3) = 2 is the aqueous water and X(4) = 0.5 the second liquid's water.
  X(3) = 2, X(4) = 0.5Q;
  EXPECT_FALSE(run(2).stopped);
  // The total water is kept: the aqueous water takes 2 + 0.5 less the 0.04 left at the pinned
  // bound. The upper bound of H2O(li) drops to that 0.04, while the aqueous bound stays at 30.
  EXPECT_EQ(X(3), (2 + 0.5Q) - 0.04Q);
  EXPECT_EQ(X(4), 0.04Q);
  EXPECT_EQ(high(4), 0.04Q);
  EXPECT_EQ(high(3), 30);

  // Fixed humidity without aqueous water: H2O(li) alone moves to its bound.
  variables({{8, 1}});
  X(3) = 0.5Q;
  EXPECT_FALSE(run(1).stopped);
  EXPECT_EQ(X(3), 0.03Q);
  EXPECT_EQ(high(3), 0.03Q);
}

TEST_F(SecondLiquidWater, NothingMovesWithoutAPhaseWaterVariable) {
  // A type-3 variable alone gives no type-8 water, so X and every bound stay as they were set.
  for (const auto& vars : {std::vector<std::array<int64, 2>>{{3, 1}}, std::vector<std::array<int64, 2>>{{3, 2}}}) {
    variables(vars);
    X(1) = 1, X(2) = 2, X(3) = 3;
    EXPECT_FALSE(run(2).stopped);
    EXPECT_EQ(X(3), 3);
    for (int64 k = 1; k <= n + 2; ++k) EXPECT_EQ(high(k), 10 * k);
  }
}

TEST_F(SecondLiquidWater, ProblemsThatCannotDoWithoutItStop) {
  // The problem number 7 appears in each message.
  CONTROLANDDIAGNOSTICS::iProblem = 7;
  REFERENCE1::NAMES_SPECIES_R(8, 3) = "Org-one";
  REFERENCE1::NAMES_SPECIES_R(8, 4) = "Org-two";
  REFERENCE1::NAMES_SPECIES_R(8, 5) = "Org-three";
  // The expected listing gives Org-one with ZSR, Org-three as unknown, and leaves Org-two out.
  REFERENCE3::IMODELS_R(1, 2) = 2;
  REFERENCE3::IMODELS_R(2, 2) = 4;
  REFERENCE3::IMODELS_R(3, 2) = 3;
  const std::string modelMessage = lines({
      "",
      " Error - the option to fix the amount of water in the second",
      " (hydrophobic) liquid phase at zero has been set for these",
      " calculations. The activity model for all neutral (uncharged)",
      " species that can exist in the second liquid phase (for the",
      " current problem,    7) and for this option must be UNIFAC.",
      " Stop in routine ModForZeroWater. The neutral species for ",
      " which other model(s) have been specified are listed below:",
      " Org-one:                    ZSR                           ",
      " Org-three:                  unknown (not 1 or 2)          ",
  });
  const std::string ionMessage = lines({
      "",
      " Error - the option to fix the amount of water in the second",
      " (hydrophobic) liquid phase at zero has been set for these",
      " calculations. However, some of the solutes that can",
      " exist in the second liquid phase are ions. This is not",
      " permitted in the model: all solutes in the second liquid",
      " phase, if it has no water, must be uncharged neutral",
      " solutes. The variables for the second liquid phase,",
      " for the current problem (   7), are given below. Stop",
      " in routine ModForZeroWater.",
      "",
      "  Species",
      "  -------",
      "   H(li)",
      "   OH(li)",
      "   H2O(li)",
  });
  struct Case {
    const char* what;
    std::vector<std::array<int64, 2>> vars;
    int64 waterOption;
    std::string message;
  };
  // In the case with both faults the model message comes first, then the ion message, with the
  // organic neutrals appended after H2O(li) in its species listing.
  const Case cases[] = {
      {"organic neutrals without UNIFAC", {{3, 1}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}}, 2, modelMessage},
      {"ions in the second liquid", {{3, 1}, {6, 1}, {7, 6}, {8, 1}}, 2, ionMessage},
      {"both", {{3, 1}, {6, 1}, {7, 6}, {8, 1}, {8, 3}, {8, 5}}, 2,
       modelMessage + ionMessage.substr(0, ionMessage.size() - std::string("   H2O(li)\n").size()) +
           "   H2O(li)\n   Org-one\n   Org-three\n"},
      {"total water and no aqueous water", {{8, 1}}, 2,
       lines({"", " Error - the option to fix the amount of water in the second",
              " (hydrophobic) liquid phase at zero has been set for these",
              " calculations. However, for the current problem (   7) no",
              " aqueous phase will exist but the calculation is for a fixed",
              " amount of total water in the system. This is not a valid",
              " combination. Stop in routine ModForZeroWater."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    variables(c.vars);
    const input_test::Outcome o = run(c.waterOption);
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(o.text, c.message);
    for (int64 k = 1; k <= n + 2; ++k) EXPECT_EQ(high(k), 10 * k);  // nothing changed before the stop
  }
  // The only organic neutral, single component with the UNIFAC equation, passes.
  REFERENCE3::IMODELS_R(1, 2) = 1;
  // With model 1 and equation 4, the one organic neutral is accepted and no stop follows.
  REFERENCE3::IACTEQNS_R(1, 2) = 4;
  variables({{3, 1}, {8, 1}, {8, 3}});
  EXPECT_FALSE(run(2).stopped);
}

TEST_F(Results, SavedBoundsAreThoseOfTheVariablesOnly) {
  WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(4, 4) = 9;  // left from an earlier problem
  // (5, 4) is listed before (5, 2), so positions follow the list and not the species number:
  // LOW(1, 2) = low(1) = 1, HIGH(5, 4) = high(2) = 102 and LOW(5, 2) = low(3) = 3.
  fort::FArray<int64, 2> LIST("LIST_VARIABLES", 9, fort::Dim(0, 60));
  LIST(1, 0) = 1, LIST(1, 1) = 2;
  LIST(5, 0) = 2, LIST(5, 1) = 4, LIST(5, 2) = 2;
  fort::FArray<real, 1> low("BOUNDS_LOW", 5), high("BOUNDS_HIGH", 5);
  for (int64 k = 1; k <= 5; ++k) low(k) = k, high(k) = 100 + k;
  // The high bounds come before the low ones in the argument list.
  SOLVE_ROUTINES::SAVEBOUNDSONVARIABLES(LIST, high, low);
  EXPECT_EQ(WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(1, 2), 1);
  EXPECT_EQ(WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES(5, 4), 102);
  EXPECT_EQ(WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, 2), 3);
  // The 9 reads back as 0: a species outside the list does not keep what it held.
  EXPECT_EQ(WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(4, 4), 0);
}

}  // namespace
