// The option lines each try sends to the optimiser.
#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/units.h"
#include "optimiser/sqp_options.h"
#include "platform/funits.h"
#include "optimiser/sqp_settings.h"
#include "solver_test_support.h"

namespace {

using solver_test::capture;
using solver_test::lines;

// A tolerance record is a blank, the keyword, then the value as a blank and a 0.dddd mantissa with
// a D exponent one above the usual E form (1.0e-32 gives 0.1000D-31). Blanks pad every record to
// 25 characters, whatever the length of the keyword.
TEST(OptionRecords, AreTheKeywordAndADExponentValueInFixedLengthRecords) {
  struct Case {
    const char* keyword;
    real value;
    const char* record;
  };
  const Case cases[] = {
      {"Fe = ", 1.0e-32Q, " Fe =  0.1000D-31        "},   {"Fu = ", 1.0e-27Q, " Fu =  0.1000D-26        "},
      {"Op = ", 1.0e-30Q, " Op =  0.1000D-29        "},   {"Lines = ", 0.5Q, " Lines =  0.5000D+00     "},
      {"Ste = ", 0.02Q, " Ste =  0.2000D-01       "},    {"Ste = ", 0.003Q, " Ste =  0.3000D-02       "},
      {"In B = ", 1.0e5Q, " In B =  0.1000D+06      "}, {"Cr = ", 0, " Cr =  0.0000D+00        "},
  };
  for (const Case& c : cases) EXPECT_EQ(SOLVE_ROUTINES::TOLERANCE_RECORD(c.keyword, c.value), c.record) << c.keyword;
  // An iteration record holds the integer right-aligned after the keyword, followed by trailing
  // blanks.
  EXPECT_EQ(SOLVE_ROUTINES::ITERATION_RECORD("Major Iteration Limit = ", 250),
            " Major Iteration Limit =    250    ");
  EXPECT_EQ(SOLVE_ROUTINES::ITERATION_RECORD("Minor Iteration Limit = ", 228),
            " Minor Iteration Limit =    228    ");
}

class OptionLines : public solver_test::SolverTest {
 protected:
  // Column 0 of each type row holds the count of variables of that type, and columns 1 onward hold
  // their species numbers.
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  // H+, NH4+, HSO4-, SO4--, H2O: a basic problem; with H2O(li) it is not.
  void basic(bool withSecondLiquid) {
    // The list is cleared first because one fixture object serves every case of a loop.
    LIST.fill(0);
    LIST(1, 0) = 2, LIST(1, 1) = 1, LIST(1, 2) = 2;
    LIST(2, 0) = 2, LIST(2, 1) = 1, LIST(2, 2) = 2;
    LIST(3, 0) = 1, LIST(3, 1) = 1;
    // A type-8 entry is what makes the problem not basic.
    if (withSecondLiquid) LIST(8, 0) = 1, LIST(8, 1) = 1;
  }
};

// The basic flag alone picks the three precision tolerances (1e-32, 1e-31, 1e-30 against 1e-28,
// 1e-27, 1e-26). The try number picks the line-search tolerance and the step limit, and these
// differ by problem only in the first try.
TEST_F(OptionLines, TolerancesFollowTheProblemAndTheTry) {
  struct Case {
    bool basicProblem;
    int64 ntry;
    real feas, func, opt, linesearch, step;
  };
  const Case cases[] = {
      {true, 1, 1.0e-32Q, 1.0e-31Q, 1.0e-30Q, 0.5Q, 0.02Q},  {false, 1, 1.0e-28Q, 1.0e-27Q, 1.0e-26Q, 0.2Q, 0.002Q},
      {true, 2, 1.0e-32Q, 1.0e-31Q, 1.0e-30Q, 0.25Q, 0.003Q}, {false, 2, 1.0e-28Q, 1.0e-27Q, 1.0e-26Q, 0.25Q, 0.003Q},
      {true, 3, 1.0e-32Q, 1.0e-31Q, 1.0e-30Q, 0.1Q, 0.002Q},  {false, 3, 1.0e-28Q, 1.0e-27Q, 1.0e-26Q, 0.1Q, 0.002Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ntry) + (c.basicProblem ? " basic" : " not basic"));
    // The argument asks for a second liquid, so it is the negation of the basic flag.
    basic(!c.basicProblem);
    SOLVE_ROUTINES::SQPMIN_TOLERANCES(LIST, 2, c.ntry);
    // Read back through the optimiser's option store: every record was accepted.
    EXPECT_EQ(SQP::LINFEAS, c.feas);
    EXPECT_EQ(SQP::FUNPREC, c.func);
    EXPECT_EQ(SQP::OPTMTOL, c.opt);
    EXPECT_EQ(SQP::LSTOL, c.linesearch);
    EXPECT_EQ(SQP::STEPLIM, c.step);
    EXPECT_EQ(SQP::INFBND, 1.0e5Q * 0.99999Q);  // the optimiser keeps its bounds just inside
    EXPECT_EQ(SQP::CRSHTOL, 0);
  }
}

// A later try's scaled variables carry their own infinite bound, and a
// feasibility tolerance shrunk by the factor of its rows.
TEST_F(OptionLines, AScaledTryCarriesItsInfiniteBoundAndFeasibilityTolerance) {
  basic(false);
  // The two extra arguments are the scaled infinite bound and the row factor: 1e-32 × 0.025 =
  // 2.5e-34 for the feasibility tolerance, while the function precision keeps its basic value.
  SOLVE_ROUTINES::SQPMIN_TOLERANCES(LIST, 2, 2, 1.0e16Q, 0.025Q);
  EXPECT_EQ(SQP::LINFEAS, 2.5e-34Q);
  EXPECT_EQ(SQP::INFBND, 1.0e16Q * 0.99999Q);
  EXPECT_EQ(SQP::FUNPREC, 1.0e-31Q);
  // Without the extra arguments the defaults return, so nothing of a scaled try carries into the
  // next call.
  SOLVE_ROUTINES::SQPMIN_TOLERANCES(LIST, 2, 1);
  EXPECT_EQ(SQP::LINFEAS, 1.0e-32Q);
  EXPECT_EQ(SQP::INFBND, 1.0e5Q * 0.99999Q);
}

// The limits fit five and twice max(50, 3 × (n + rows)). For the first case 3 × 15 = 45 is below
// 50, giving 250 and 100; for the second 3 × 38 = 114, giving 570 and 228.
TEST_F(OptionLines, ControlsSetFiveAndTwiceTheDefaultIterationLimitsAndAColdStart) {
  struct Case {
    int64 n, rows, major, minor;
  };
  const Case cases[] = {{10, 5, 250, 100}, {30, 8, 570, 228}};
  for (const Case& c : cases) {
    // A warm start is set first, so a start mode of 0 can only come from SQPMIN_CONTROLS.
    SQP::SQPOPT("Warm Start");
    SOLVE_ROUTINES::SQPMIN_CONTROLS(c.n, c.rows, 0);
    EXPECT_EQ(SQP::MAJITLIM, c.major);
    EXPECT_EQ(SQP::MINITLIM, c.minor);
    EXPECT_EQ(SQP::DERLEVEL, 3);
    EXPECT_EQ(SQP::VFYLEVEL, -1);
    EXPECT_EQ(SQP::MAJPRINT, 0);
    EXPECT_EQ(SQP::MINPRINT, 0);
    EXPECT_EQ(SQP::STARTMODE, 0);
  }
}

TEST_F(OptionLines, ATryNumberOutsideOneToThreeStops) {
  basic(false);
  // A try number outside 1 to 3 stops, and the message names SQPMIN_Parameters.
  const input_test::Outcome o = capture([&] { SOLVE_ROUTINES::SQPMIN_TOLERANCES(LIST, 1, 4); });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, lines({"", " Error - nTry ( 4) must be between 1 & 3.", " Stop in routine SQPMIN_Parameters."}));
}

}  // namespace

namespace {

TEST(TryReport, OnlyUnacceptedOptimiserCodesGetAWarningLine) {
  solver_test::ScratchUnit report(UNITS::nUnit_Rs1, 107, "solver.rs1");
  // Codes 0, 1, 4 and 6 write nothing; 2, 7 and -3 each write one line, in order, with the code
  // right-aligned in two characters.
  for (const int64 code : {0, 1, 2, 4, 6, 7, -3}) SOLVE_ROUTINES::OPTROUTINE::REPORT_IFAIL(code);
  EXPECT_EQ(report.lines(), (std::vector<std::string>{" Warning: SQPMIN iFail =  2.",
                                                                    " Warning: SQPMIN iFail =  7.",
                                                                    " Warning: SQPMIN iFail = -3."}));
}

}  // namespace
