// Inorganic problems of every model type and water option solved in-process
// through the input and the solve driver, every try starting from the
// starting estimates.
#include <gtest/gtest.h>

#include <string>

#include "common/controlanddiagnostics.h"
#include "platform/fformat.h"
#include "solver/solver_test_support.h"

namespace {

// Each case is read by INPUT and then solved by SOLVE, and the outcome is judged only by the stop
// flag, iFail and nMin, not by the amounts.
TEST(EstimatedStart, InorganicProblemsOfEveryModelAndWaterOptionAreSolved) {
  struct Case {
    const char* model;
    const char* line;
  };
  // The fourth field, the water option, is 1, 2 or 3 across these lines, so each model meets more
  // than one option.
  const Case cases[] = {
      {"trop", "298.15 1.0 1.0 1 0 0.80  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "260.0 1.0 1.0 1 0 0.70  1.0E-7 1.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "220.0 0.5 1.0 1 0 0.50  2.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "230.0 1.0 1.0 1 0 0.60  1.0E-7 1.0E-7 0.0 0.0 2.0E-7 0.0 0.0 0.0 0.0  3 0 3 0 0  0"},
      {"trop", "298.15 1.0 1.0 2 0 1.0  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "280.0 1.0 1.0 3 0 1.0E-5  2.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"25oC", "298.15 1.0 1.0 1 0 0.85  0.0 0.0 2.0E-7 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"25oC", "298.15 1.0 1.0 1 0 0.90  0.0 1.0E-7 1.0E-7 0.0 1.0E-7 1.0E-7 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"25oC", "298.15 1.0 1.0 2 0 1.2  0.0 0.0 1.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"friese", "270.0 1.0 1.0 1 0 0.80  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"friese", "300.0 1.0 1.0 1 0 0.90  1.0E-7 0.0 1.0E-7 0.0 0.0 2.0E-7 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"friese", "250.0 1.0 1.0 3 0 1.0E-5  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
  };
  solver_test::WaterFile rs5;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + ": " + c.line);
    solver_test::fresh_run(c.model);
    solver_test::ProblemArrays p;
    // capture runs the call and returns whether it stopped, with its text. INPUT fills the arrays
    // of p from the case's line.
    input_test::Outcome o = solver_test::capture(
        [&] { INPUT_ROUTINES::INPUT(p.RH, p.T, p.P, p.V, p.MOLES, p.OPT, p.LIST, p.AR, " ", c.line); });
    // ASSERT ends the test at the first refused line, since SOLVE would then work on arrays that
    // INPUT did not fill.
    ASSERT_FALSE(o.stopped) << o.text;
    fort::FArray<real, 2> ACT("ACTCOEFFS_SPECIES", 9, 60);
    // The same p, now filled, goes to SOLVE in its own capture, so a stop there is told apart from
    // one at input.
    o = solver_test::capture([&] { SOLVE_ROUTINES::SOLVE(p.RH, p.T, p.P, p.V, p.LIST, p.OPT, p.AR, p.MOLES, ACT); });
    EXPECT_FALSE(o.stopped) << o.text;
    // Accepted by the solver: a result code the driver takes without warning.
    const int64 code = CONTROLANDDIAGNOSTICS::iFail;
    EXPECT_TRUE(code == 0 || code == 1 || code == 4 || code == 6) << code;
    // nMin counts a problem's tries, as the diagnostics test matches it against the listed tries,
    // so every case must have made one.
    EXPECT_GE(CONTROLANDDIAGNOSTICS::nMin, 1);
  }
  // The optimiser and scale-factor state left by the last case is reset, so it does not reach
  // later tests.
  SQP::reset_state();
  SCALEFACTORS_DATA::reset_state();
}

}  // namespace
