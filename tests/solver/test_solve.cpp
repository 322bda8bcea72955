// The solve driver on whole problems.
#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "common/units.h"
#include "diagnostics/phaserule_routines.h"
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
