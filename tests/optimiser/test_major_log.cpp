// The log of the major iterations and the debug records of the routines of a
// major iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "optimiser/sqp_major_log.h"
#include "optimiser/sqp_major_loop.h"
#include "optimiser/sqp_settings.h"
#include "test_major_support.h"
#include "test_qp_support.h"

namespace {

using Vec = std::vector<real>;
using Lines = std::vector<std::string>;

// Fixed inputs for SQMLOG, shared by the log tests. The arrays are passed by pointer, so whatever
// SQMLOG writes into them, lsumry above all, can be checked after run returns.
struct Log {
  bool convts[2] = {true, false};
  // Starts as "MICLR". At print level zero the test expects "  C  ", so SQMLOG rewrites this array
  // in place. The expected summary lines end in TFMIC: the two convts flags, then the start of
  // this array.
  char lsumry[5] = {'M', 'I', 'C', 'L', 'R'};
  // r holds a 2 by 2 block by columns, so its diagonals are r[0] = 2 and r[3] = 4, as the detailed
  // block prints them.
  Vec x{1.5Q, -2}, ax{0.25Q}, c{3}, r{2, 0, 0.5Q, 4}, t{7, 0, 0, 0}, violn{0.125Q}, work = Vec(2);
  std::vector<int64> istate{0, 1, 3, 2};
  // Only the print levels, ncnln and majits vary. The row count 3 + ncnln brings in the nonlinear
  // row, with c and violn, only when ncnln is 1.
  Lines run(int64 majprint, int64 minprint, int64 ncnln, int64 majits) {
    return qptest::capture_output([&] {
      // capture_output collects every line printed during the call, in order.
      SQP::SQMLOG(convts, false, lsumry, majprint, minprint, 2, 2, 2, 1, ncnln, 3 + ncnln, 1, 1, ncnln, 0, 1, majits,
                  4, istate.data(), 0.5Q, 7, 1, 16, 2, -1.25Q, -1.5Q, 0.75Q, 0.001Q, 0.13Q, ax.data(), c.data(),
                  r.data(), t.data(), violn.data(), x.data(), work.data());
    });
  }
};

TEST(MajorLog, NothingAtPrintLevelZeroButTheSummaryIsCleared) {
  qptest::reset_optimiser_settings(2, 1);
  Log g;
  // Both print levels are zero, so nothing may be printed.
  const Lines lines = g.run(0, 0, 0, 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(std::string(g.lsumry, 5), "  C  ");
}

TEST(MajorLog, SummaryLines) {
  qptest::reset_optimiser_settings(2, 1);
  SQP::SCALE = 2;
  SQP::RHONRM = 3;
  {
    // Heading before iteration 0 only.
    Log g;
    // Iteration 0 gives four lines: two lines before the heading, the heading and the summary
    // line.
    const Lines l0 = g.run(5, 0, 0, 0);
    ASSERT_EQ(l0.size(), 4U);
    EXPECT_EQ(l0[2], "  Itn ItQP     Step Nfun   Objective Bnd Lin  Nz  Norm Gf  Norm Gz  Cond H Cond Hz  Cond T Conv");
    // Step 0.5 prints as 5.0D-01, Nfun as 7 and the objective as -1.25; the Lin count is 1 and Nz
    // is 0.
    EXPECT_EQ(l0[3], "    0    4  5.0D-01    7 -1.2500D+00   1   1   0  7.5D-01  1.0D-03  2.D+01  1.D+00  2.D+00 F TFMIC");
    Log h;
    // A later iteration without QP printing gives the summary line alone, with no heading.
    const Lines l1 = h.run(5, 0, 0, 1);
    ASSERT_EQ(l1.size(), 1U);
  }
  {
    // With nonlinear constraints: the merit function, their count, the norm
    // of the violations and the penalty; the heading before every line while
    // the QP solver prints.
    Log g;
    // minprint 1 makes the heading appear again at iteration 3.
    const Lines l = g.run(5, 1, 1, 3);
    ASSERT_EQ(l.size(), 4U);
    EXPECT_EQ(l[2],
              "  Itn ItQP     Step Nfun       Merit Bnd Lin Nln  Nz  Norm Gf  Norm Gz  Cond H Cond Hz  Cond T   Norm C"
              "  Penalty Conv");
    // Norm C is violn's 0.125, rounded to 1.3D-01. The penalty 6.0D+00 matches SCALE times RHONRM
    // (2 × 3) as set above.
    EXPECT_EQ(l[3],
              "    3    4  5.0D-01    7 -1.2500D+00   1   1   1   0  7.5D-01  1.0D-03  2.D+01  1.D+00  2.D+00  1.3D-01"
              "  6.0D+00 F TFMIC");
  }
}

TEST(MajorLog, DetailedBlocks) {
  qptest::reset_optimiser_settings(2, 1);
  Log g;
  // Print level 30 adds the block: the objective, each variable and linear row with its istate,
  // and the diagonals of T and R.
  const Lines l = g.run(30, 0, 0, 2);
  const Lines expect = {
      " ",
      " ",
      " Major iteration    2",
      " ====================",
      "    2    4  5.0D-01    7 -1.2500D+00   1   1   0  7.5D-01  1.0D-03  2.D+01  1.D+00  2.D+00 F TFMIC",
      " ",
      " Nonlinear objective value =   -1.500000D+00",
      " ",
      " Values of the constraints and their predicted status",
      " ----------------------------------------------------",
      " ",
      " Variables",
      "    1.500000D+00   0  -2.000000D+00   1",
      " ",
      " General linear constraints",
      "    2.500000D-01   3",
      " ",
      " Diagonals of  T  =",
      "   7.000000D+00",
      " ",
      " Diagonals of  R  =",
      "   2.000000D+00   4.000000D+00",
      " =========================================================================================",
      " ",
      " ",
  };
  // The whole block is compared line for line, so any change of spacing or order fails.
  EXPECT_EQ(l, expect);
}

TEST(MajorLog, DebugRecords) {
  // A solve of the problem with a nonlinear constraint with every debug
  // record of the major iterations switched on: each kind of record appears,
  // in its layout.
  majortest::defaults(2, 0, 1);
  // DEBUGNP together with all five INPDBG switches turns on every debug record of the major
  // iterations.
  SQP::DEBUGNP = true;
  for (int64 k = 1; k <= 5; ++k) SQP::INPDBG(k) = 1;
  SQP::MAJPRINT = 30;
  majortest::Result r;
  const Lines lines = qptest::capture_output([&] { r = majortest::solve(majortest::circle_problem()); });
  EXPECT_EQ(r.inform, SQP::NP_OPTIMAL);
  auto has = [&](const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
  };
  // Each prefix must start some line, and they are checked one by one; where they fall in the
  // output is not checked.
  for (const char* prefix :
       {" //SQQPX0// Variables after SQQPX0 ...", " //SQQPSB // NQPERR", " //SQQPSB // Violations =",
        " //SQQPSB // Slacks     =", " //SQVIOL//  The maximum violation is ", " //SQMERT //        QPCURV        GRDALF",
        " //SQMERT //  Penalty parameters =", " //SQMERT //         SCALE        RHONRM        GRDALF",
        " ALFMAX  OLDF    OLDG    TOLABS", " ALFA    FTRY    GTRY    CTRY  ", " ----------------------------------------------------",
        " //SQLSRC// INFORM  = ", " //SQBFGS// SSBFGS    min. CURVL         CURVL",
        " //SQBFGS//          ALFA         CURVL", " SQMXST entered", " Major iteration", " Diagonals of  T  =",
        " Exit  NP phase.  INFORM =  0 MAJITS = ", " Varbl State     Value     Lower Bound   Upper Bound    Lagr Mult   Residual"})
    EXPECT_TRUE(has(prefix)) << prefix;
  // Layout of the violation record: the value in a 14-column exponent field.
  const auto v = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind(" //SQVIOL//", 0) == 0;
  });
  ASSERT_NE(v, lines.end());
  // The record is 71 characters long: 38 of leading text, a 14-column value field, then 4, 10 and
  // 5 more.
  EXPECT_EQ(v->size(), 38U + 14 + 4 + 10 + 5) << *v;
  // The text after the value starts at column 52 = 38 + 14, so a value field of any other width
  // moves it.
  EXPECT_EQ(v->substr(52, 14), " in constraint") << *v;
}

}  // namespace
