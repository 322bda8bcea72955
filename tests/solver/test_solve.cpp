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

}  // namespace
