// The solve driver on whole problems.
#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "common/units.h"
#include "diagnostics/phaserule_routines.h"
#include "thermo/general_routines_species.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "solver_test_support.h"

namespace {

class Solve : public solver_test::SolverTest {};

TEST_F(Solve, WaterGivenAsATotalWithoutSoluteIsSolvedInOneTry) {
  // The water file receives its header with the first solve of the run only.
  solver_test::WaterFile rs5;
  for (const real water : {5.0Q, 0.5Q}) {
    solver_test::ProblemArrays p;
    build(p, "298.15 1.0 1.0 2 0 " + fort::format("(F4.1)", water) + "  0 0 0 0 0 0 0 0 0  0 0 0 0 0  0");
    // Water vapour is the only variable, and it holds the total.
    ASSERT_EQ(p.LIST(5, 0), 1);
    fort::FArray<real, 2> ACT("ACTCOEFFS_SPECIES", 9, 60);
    const input_test::Outcome o = solver_test::capture(
        [&] { SOLVE_ROUTINES::SOLVE(p.RH, p.T, p.P, p.V, p.LIST, p.OPT, p.AR, p.MOLES, ACT); });
    EXPECT_FALSE(o.stopped) << o.text;
    EXPECT_EQ(p.MOLES(5, 1), water);
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::nMin, 1);
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::nOpt, 1);
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::iFail, 0);
    EXPECT_GE(CONTROLANDDIAGNOSTICS::nCall, 1);
    EXPECT_FALSE(ZSRWATER_ROUTINES::ZsrMixture);
  }
  EXPECT_EQ(rs5.lines(), solver_test::kWaterFileHeader);
}

TEST_F(Solve, OnlyAProblemFarFromAMoleIsResized) {
  struct Case {
    real largest, factor;
  };
  const Case cases[] = {{1.0E-7Q, 1}, {50, 1}, {1.0E-14Q, 1}, {0, 1}, {51, 1 / 51.0Q}, {2.0E5Q, 1 / 2.0E5Q},
                        {5.0E-15Q, 1 / 5.0E-15Q}, {1.0E-24Q, 1 / 1.0E-24Q}};
  for (const Case& c : cases) {
    fort::FArray<real, 2> M("MOLES_SPECIES", 9, 60);
    M.fill(0);
    M(1, 1) = c.largest / 3;
    M(5, 1) = c.largest;  // the given water counts as well
    EXPECT_TRUE(SOLVE_ROUTINES::SYSTEM_SIZE_FACTOR(M) == c.factor) << fort::format("(ES10.2)", c.largest);
  }
}

TEST_F(Solve, AResizedProblemHasTheEquilibriumOfTheSameSystemSolvedAsGiven) {
  // Each pair is one system at two sizes, its volume scaled with its amounts:
  // the first is solved as given, the second resized (above 50 mol or below
  // 1e-14 mol). Every amount of the second is `ratio` times that of the first.
  // (The solver's tests take ideal activity coefficients.)
  struct Case {
    const char* given;
    const char* resized;
    real ratio;
  };
  const Case cases[] = {
      {"298.15 1.0 1.0 1 0 0.9  0.0 20.0 0.0 10.0 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0",
       "298.15 1.0 10.0 1 0 0.9  0.0 200.0 0.0 100.0 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0", 10},
      {"298.15 1.0 10.0 3 0 5.0E-12  5.0E-13 0.0 0.0 0.0 5.0E-13 0.0 0.0 0.0 0.0  0 0 0 0 0  0",
       "298.15 1.0 0.1 3 0 5.0E-14  5.0E-15 0.0 0.0 0.0 5.0E-15 0.0 0.0 0.0 0.0  0 0 0 0 0  0", 0.01Q},
      {"298.15 1.0 1.0 3 0 40.0  1.0E-5 0.0 0.0 0.0 1.0E-5 0.0 0.0 0.0 0.0  0 0 0 0 0  0",
       "298.15 1.0 10.0 3 0 400.0  1.0E-4 0.0 0.0 0.0 1.0E-4 0.0 0.0 0.0 0.0  0 0 0 0 0  0", 10},
  };
  solver_test::WaterFile rs5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resized);
    solver_test::ProblemArrays given, resized;
    for (solver_test::ProblemArrays* p : {&given, &resized}) {
      fort::FArray<real, 2> ACT("ACTCOEFFS_SPECIES", 9, 60);
      ACT.fill(0);
      build(*p, p == &given ? c.given : c.resized);
      const input_test::Outcome o = solver_test::capture(
          [&] { SOLVE_ROUTINES::SOLVE(p->RH, p->T, p->P, p->V, p->LIST, p->OPT, p->AR, p->MOLES, ACT); });
      ASSERT_FALSE(o.stopped) << o.text;
    }
    // The species that matter at the size (above 1e-8 of the largest amount)
    // agree within 1e-6: the accuracy of the small system solved as given.
    real largest = 0;
    for (const real n : given.MOLES) largest = fort::max(largest, n);
    int64 compared = 0;
    for (int64 s = 1; s <= 60; ++s) {
      for (int64 t = 1; t <= 9; ++t) {
        const real a = given.MOLES(t, s), b = resized.MOLES(t, s);
        if (a < 1.0E-8Q * largest) continue;
        ++compared;
        EXPECT_LE(fort::abs(b - c.ratio * a), 1.0E-6Q * c.ratio * a) << t << "," << s;
      }
    }
    EXPECT_GE(compared, 3);
  }
}

// The after-solution tests hold each result against the bounds saved for it
// (what lies near its lower bound is reported as imprecise), so a resized
// problem's saved bounds must be on the scale of its result. An ammonium
// sulphate solution of 1e-16 mol in 0.1 m3 is solved 1e15 times larger:
// every variable of the solution and of the gas ends within its saved bounds,
// which lie in the problem's own units, far below the lower bounds of the
// solved size (5e-32 mol and less).
TEST_F(Solve, AResizedProblemKeepsItsResultWithinTheBoundsSavedForIt) {
  using WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES;
  using WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES;
  solver_test::WaterFile rs5;
  solver_test::ProblemArrays p;
  build(p, "298.15 1.0 0.1 3 0 1.0E-15  0.0 2.0E-16 0.0 1.0E-16 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0");
  ASSERT_NE(SOLVE_ROUTINES::SYSTEM_SIZE_FACTOR(p.MOLES), 1);
  fort::FArray<real, 2> ACT("ACTCOEFFS_SPECIES", 9, 60);
  const input_test::Outcome o = solver_test::capture(
      [&] { SOLVE_ROUTINES::SOLVE(p.RH, p.T, p.P, p.V, p.LIST, p.OPT, p.AR, p.MOLES, ACT); });
  ASSERT_FALSE(o.stopped) << o.text;
  ASSERT_GT(p.MOLES(3, 1), 0);  // the solution is present
  for (const int64 t : {1, 2, 3, 5}) {
    for (int64 i = 1; i <= p.LIST(t, 0); ++i) {
      const int64 s = p.LIST(t, i);
      const real n = p.MOLES(t, s), lo = LOWBOUNDS_SPECIES(t, s), hi = HIGHBOUNDS_SPECIES(t, s);
      SCOPED_TRACE(fort::format("(I1,',',I2,3ES12.4)", t, s, n, lo, hi));
      // Within the optimiser's own tolerance of 1e-6 of the bound.
      EXPECT_GE(n, lo * (1 - 1.0E-6Q));
      EXPECT_LE(n, hi * (1 + 1.0E-6Q));
      EXPECT_TRUE(lo < 1.0E-40Q);
    }
  }
}

// Pure (NH4)2SO4 below its deliquescence humidity settles as (NH4)2SO4 and
// letovicite beside NH3(g): losing a little NH3 to the gas leaves the acid
// salt. H2O, NH3 and H2SO4 are three components, so at a fixed humidity (and
// temperature) the two solids and the gas leave no free variable, and with a
// total of water one: a valid result, accepted by the first try.
TEST_F(Solve, AmmoniumSulphateBelowDeliquescenceIsAValidResultOfTheFirstTry) {
  const char* lines[] = {
      "298.15 1.0 1.0 1 0 0.60  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0",
      "298.15 1.0 1.0 2 0 0.10  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0",
  };
  for (const char* line : lines) {
    solver_test::ProblemArrays p;
    build(p, line);
    fort::FArray<real, 2> ACT("ACTCOEFFS_SPECIES", 9, 60);
    const input_test::Outcome o = solver_test::capture(
        [&] { SOLVE_ROUTINES::SOLVE(p.RH, p.T, p.P, p.V, p.LIST, p.OPT, p.AR, p.MOLES, ACT); });
    ASSERT_FALSE(o.stopped) << o.text;
    EXPECT_GT(p.MOLES(4, 10), 0) << line;  // (NH4)2SO4
    EXPECT_GT(p.MOLES(4, 11), 0) << line;  // (NH4)3H(SO4)2
    EXPECT_GT(p.MOLES(5, 4), 0) << line;   // NH3(g)
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(p.MOLES, "l"), 0) << line;
    bool violation = false, nofree = false;
    PHASERULE_ROUTINES::ERROR_PHASERULE(p.OPT, p.AR, p.MOLES, violation, nofree, false);
    EXPECT_FALSE(violation) << line;
    EXPECT_EQ(nofree, p.OPT(5, 1) == 1) << line;
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::nMin, 1) << line;
  }
}

// With the gases off, a total of water over (NH4)2SO4 dries out to the salt
// in the first call; the next call pins the vanished solution at its lower
// bounds, which leave the H+ balance a few 1e-32 mol off with nothing to take
// it up, so that call finds no feasible point and evaluates nothing. The
// result is the first call's, and it is reported with that call's code and
// without the optimiser's warning.
TEST_F(Solve, APinThatAdmitsNoPointLeavesThePreviousResultAndItsCode) {
  solver_test::ProblemArrays p;
  build(p, "298.15 1.0 1.0 2 0 0.1  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  3 3 3 3 3  0");
  fort::FArray<real, 2> ACT("ACTCOEFFS_SPECIES", 9, 60);
  const input_test::Outcome o = solver_test::capture(
      [&] { SOLVE_ROUTINES::SOLVE(p.RH, p.T, p.P, p.V, p.LIST, p.OPT, p.AR, p.MOLES, ACT); });
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_EQ(o.text, "");
  EXPECT_EQ(CONTROLANDDIAGNOSTICS::nMin, 1);
  EXPECT_EQ(CONTROLANDDIAGNOSTICS::nOpt, 2);
  EXPECT_EQ(CONTROLANDDIAGNOSTICS::iFail, 0);
  EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(p.MOLES, "l"), 0);
  // All the salt as (NH4)2SO4 and all the water as vapour, but for what the
  // lower bounds of the vanished solution held.
  EXPECT_LT(fort::abs(p.MOLES(4, 10) / 1.0E-7Q - 1), 1.0E-20Q);
  EXPECT_LT(fort::abs(p.MOLES(5, 1) / 0.1Q - 1), 1.0E-20Q);
}

}  // namespace
