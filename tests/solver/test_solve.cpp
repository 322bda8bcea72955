// The solve driver on whole problems.
#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "common/units.h"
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

}  // namespace
