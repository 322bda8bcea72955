// Messages and listings of the QP solver, text exact: the input-check
// messages, the warnings written at print level 0, the iteration line and the
// solution table by print level, and a debug block.
#include <gtest/gtest.h>

#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_iter.h"
#include "optimiser/sqp_qp_loop.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_qp_start.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using namespace qptest;
using Lines = std::vector<std::string>;

const real BNDINF = 9999900000.0Q;

// ------------------------------------------------------------------ QPCHKI
TEST(QPListing, InputCheckMessages) {
  reset_optimiser_settings(5, 4);
  Vec bl(9, 0), bu(9, 1);
  bl[7] = 2;  // row 3
  IVec istate = {0, 0, 0, 0, 0, 0, 0, 0, 9};
  IVec kx = {2, 2, 3, 4, 5};
  const Vec x(5, 0);
  int64 nerror = 0;
  const Lines out = capture_output([&] {
    SQP::QPCHKI(nerror, 0, false, true, 10, 9, 10, 10, 5, 4, 0, istate.data(), kx.data(), false, nullptr, 1, bl.data(),
                bu.data(), x.data());
  });
  EXPECT_EQ(nerror, 4);
  EXPECT_EQ(out, (Lines{" ",
                        " Workspace provided is     IW(    10),  W(     9).",
                        " To solve problem we need  IW(    10),  W(    10).",
                        " ",
                        " XXX  Not enough workspace to solve problem.",
                        " ",
                        " XXX  KX has not been supplied as a valid  permutation.",
                        " ",
                        " XXX  The bounds on  LNCON  3  are inconsistent.",
                        "      BL =    2.000000       BU =    1.000000",
                        " ",
                        " XXX  Component    9  of  ISTATE  is out of range...         9"}));

  // A negative level silences the workspace and KX messages only; a positive
  // one reports a sufficient workspace too.
  const Lines quiet = capture_output([&] {
    SQP::QPCHKI(nerror, -1, true, true, 10, 9, 10, 10, 5, 4, 0, istate.data(), kx.data(), false, nullptr, 1, bl.data(),
                bu.data(), x.data());
  });
  EXPECT_EQ(nerror, 3);
  EXPECT_EQ(quiet, (Lines{" ", " XXX  The bounds on  LNCON  3  are inconsistent.", "      BL =    2.000000       BU =    1.000000"}));
  bl[7] = 0;
  const Lines info = capture_output([&] {
    SQP::QPCHKI(nerror, 1, true, false, 10, 10, 10, 10, 5, 4, 0, istate.data(), kx.data(), false, nullptr, 1,
                bl.data(), bu.data(), x.data());
  });
  EXPECT_EQ(nerror, 0);
  EXPECT_EQ(info.size(), 3u);
}

// ------------------------------------------------------------------ warnings
TEST(QPListing, IllConditioningWarningOfAnAcceptedRow) {
  // The first row's estimate ASIZE/|row| = 1e31 is beyond 1/eps^0.9 but below
  // the bound: the row enters and the warning is written once.
  reset_optimiser_settings(3, 1);
  Problem p;
  p.n = 3;
  p.nclin = 1;
  p.A = {0, 1, 0};
  p.bl.assign(4, -1);
  p.bu.assign(4, 1);
  p.x0.assign(3, 0);
  Solve s(p);
  s.apply_layout();
  SQP::ASIZE = 1e31Q;
  int64 inform = 9;
  const Lines out = capture_output([&] {
    SQP::QPADDC(s.UNITQ, inform, 0, 1, 4, 0, 3, 3, 0, 0, 0, 3, s.LDA, s.NQ, s.LDR, s.NTROWS, s.KX.data(), 1e300Q,
                s.A.data(), s.R.data(), s.T(), s.RES(), s.GQ(), s.ZY(), s.WRK(), s.RLAMDA(), s.P());
  });
  EXPECT_EQ(inform, 0);
  EXPECT_EQ(out, (Lines{" ", " XXX  Serious ill-conditioning in the working set after adding constraint     4",
                        " XXX  Overflow may occur in subsequent iterations.", " ", " "}));
}

TEST(QPListing, RefinementWarningAtPrintLevelZero) {
  // A working-set row whose tolerance no residual can meet (and a variable,
  // far inside its bounds, with the same tolerance, so that the check after
  // each step always asks for a refinement): the refinement gives up with the
  // warning, the only text at print level 0.
  reset_optimiser_settings(2, 1);
  Problem p;
  p.n = 2;
  p.nclin = 1;
  p.A = {1, 1};
  p.bl = {-10, -10, 1};
  p.bu = {10, 10, 1};
  p.c = {1, -1};
  p.R0 = {1, 0, 0, 1};
  p.x0 = {0, 1};
  Solve s(p);
  s.FEATOL[0] = -1;
  s.FEATOL[2] = -1;
  start(s, true, 2);
  run_fp(s);
  ASSERT_EQ(s.NACTIV, 1);
  const Lines out = capture_output([&] { run_qp(s, p.c, 2); });
  ASSERT_FALSE(out.empty());
  for (const std::string& line : out) EXPECT_EQ(line, " XXX  Warning.  Cannot satisfy the constraints to the accuracy requested.");
  EXPECT_TRUE(fort::abs(s.X[0] + 0.5Q) < 1e-30Q && fort::abs(s.X[1] - 1.5Q) < 1e-30Q);
}

// ------------------------------------------------------------------ QPILOG
struct IterLog {
  IVec istate = {0, 1, 0, 4, 0, 0, 2};
  Vec x = {1, -2, 0.5Q, 0, 3}, ax = {0.25Q, -1};
  Vec R = Vec(25, 0), T = Vec(20, 0), work = Vec(5, 0);
  IterLog() {
    R[0] = 2;
    R[6] = -0.75Q;
    T[0 + 2 * 4] = 4.5Q;  // T(1, NZ+1) with NZ = 2, LDT = 4
  }
  Lines run(int64 msglvl, bool& prnt1, int64& jdel, int64 nrank) {
    return capture_output([&] {
      SQP::QPILOG("QP subproblem", prnt1, 1, 3, 7, jdel, msglvl, 1, 3, 5, 2, nrank, 5, 4, 2, 1, istate.data(), 0.5Q,
                  2.5e12Q, 1, 3e-3Q, 0, 2, 0.125Q, 0, 0, ax.data(), R.data(), T.data(), x.data(), work.data());
    });
  }
};

TEST(QPListing, IterationLineByPrintLevel) {
  const std::string header =
      "  Itn Jdel  Jadd      Step Ninf  Sinf/Objective  Bnd  Lin    Nz   Nz1   Norm Gf  Norm Gz1   Cond T Cond Rz1";
  const std::string line =
      "    3    4Z    7U  5.0D-01    2    1.250000D-01    2    1     2     1  3.00D-03  0.00D+00  1.0D+00  2.5D+12";
  reset_optimiser_settings(5, 2);
  IterLog log;

  // Level 30: banner, header, line, values and states, diagonals of T and R.
  bool prnt1 = false;
  int64 jdel = -4;
  EXPECT_EQ(log.run(30, prnt1, jdel, 2),
            (Lines{" ", " ", " QP iteration    3", " =================", " ", " ", header, line, " ",
                   " Values and status of the QP constraints", " ---------------------------------------", " ",
                   " Variables...",
                   "    1.000000D+00    0  -2.000000D+00    1   5.000000D-01    0   0.000000D+00    4   3.000000D+00    0",
                   " ", " General linear constraints...", "    2.500000D-01    0  -1.000000D+00    2", " ",
                   " Diagonals of QP working set factor T", "   4.500000D+00", " ", " Diagonals of QP triangle R",
                   "   2.000000D+00  -7.500000D-01", " ", " ", " " + std::string(95, '-')}));
  EXPECT_EQ(jdel, 4);  // an artificial deletion is shown with Z and made positive
  EXPECT_FALSE(prnt1);

  // Level 5: the header only when asked for; without R no Cond Rz1 column.
  prnt1 = true;
  jdel = -4;
  EXPECT_EQ(log.run(5, prnt1, jdel, 0), (Lines{" ", " ", header.substr(0, header.size() - 9), line.substr(0, line.size() - 9)}));
  jdel = -4;
  EXPECT_EQ(log.run(5, prnt1, jdel, 2), (Lines{line}));

  // Level 0: nothing, but the header flag is cleared.
  prnt1 = true;
  jdel = 2;
  EXPECT_TRUE(log.run(0, prnt1, jdel, 2).empty());
  EXPECT_FALSE(prnt1);
}

// ------------------------------------------------------------------ QPENDS
TEST(QPListing, SolutionTable) {
  // x1 free in its bounds, x2 fixed at its upper bound (no lower one), row 1
  // held at its lower bound (no upper one), row 2 without bounds.
  reset_optimiser_settings(2, 2);
  const Vec A = {1, -2469134, 1, 0};
  const Vec bl = {0, -1e20Q, 1.5Q, -1e20Q}, bu = {1, 1, 1e20Q, 1e20Q};
  const IVec istate = {0, 2, 1, 0}, kactiv = {1}, kx = {1, 2};
  const Vec x = {0.5Q, 1}, rlamda = {3.25e-3Q, -2.5Q};
  for (int64 msglvl : {int64{0}, int64{1}}) {
    Vec clamda(4, 99);
    const Lines out = capture_output([&] {
      SQP::QPENDS(msglvl, 1, 2, 2, 2, 0, 4, BNDINF, false, nullptr, 1, 1, istate.data(), kactiv.data(), kx.data(),
                  A.data(), bl.data(), bu.data(), x.data(), clamda.data(), rlamda.data(), x.data());
    });
    EXPECT_EQ(clamda, (Vec{0, -2.5Q, 3.25e-3Q, 0}));
    if (msglvl == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    EXPECT_EQ(out, (Lines{" ", " ", " Varbl State     Value     Lower Bound   Upper Bound    Lagr Mult   Residual", " ",
                          " V  1    FR   0.500000       0.00000       1.00000       0.000      0.5000",
                          " V  2    UL    1.00000         None        1.00000      -2.500       0.000", " ", " ",
                          " L Con State     Value     Lower Bound   Upper Bound    Lagr Mult   Residual", " ",
                          " L  1    LL    1.50000       1.50000         None       3.2500E-03   0.000",
                          " L  2    FR  -1.234567E+06     None          None        0.000      1.0000E+20"}));
  }
}

TEST(QPListing, ExitMessageAndTableOfTheCoreLoop) {
  // Print level 1: the exit message, then the table; at 0 nothing at all.
  Problem p;
  p.n = 1;
  p.nclin = 0;
  p.A = {0};
  p.bl = {0};
  p.bu = {1};
  p.x0 = {0.5Q};
  for (int64 level : {int64{0}, int64{1}}) {
    reset_optimiser_settings(1, 0);
    SQP::MINPRINT = level;
    Solve s(p);
    start(s, true, 0);
    const Lines out = capture_output([&] { run_fp(s); });
    EXPECT_EQ(s.INFORM, 0);
    EXPECT_EQ(SQP::MINPRINT, level);
    if (level == 0) {
      EXPECT_TRUE(out.empty());
    } else {
      EXPECT_EQ(out, (Lines{" ", " Exit from FP problem after    0 iterations.  IFAIL =  0", " ", " ",
                            " Varbl State     Value     Lower Bound   Upper Bound    Lagr Mult   Residual", " ",
                            " V  1    FR   0.500000       0.00000       1.00000       0.000      0.5000"}));
    }
  }
}

// ------------------------------------------------------------------ QPMULT, debug
TEST(QPListing, MultiplierListsAndADebugBlock) {
  // Five artificial constraints (two records) and one fixed variable.
  reset_optimiser_settings(6, 0);
  const IVec kx = {1, 3, 4, 5, 6, 2}, istate = {0, 1, 0, 0, 0, 0};
  const Vec gq = {-3e-10Q, 1.5Q, 2, 0, 7, -1};
  Vec rlamda(6);
  int64 jsmlst = 0, ksmlst = 0, jtiny = 0, jbigst = 0, kbigst = 0;
  real trulam = 0;
  const Lines out = capture_output([&] {
    SQP::QPMULT("QP subproblem", 20, 6, 0, 5, 1, 1, 0, 5, 0, istate.data(), nullptr, kx.data(), 1e-20Q, jsmlst, ksmlst,
                0, jtiny, jbigst, kbigst, trulam, nullptr, nullptr, gq.data(), rlamda.data(), nullptr, nullptr);
  });
  EXPECT_EQ(out, (Lines{" ", " Multipliers for the artificial constraints",
                        "       -3.00D-10        1.50D+00        2.00D+00        0.00D+00", "        7.00D+00", " ",
                        " Multipliers for the QP bound  constraints", "    2  -1.00D+00"}));

  // The debug block of a bound added to the working set.
  Problem p;
  p.n = 3;
  p.nclin = 0;
  p.A = {0};
  p.bl.assign(3, -1);
  p.bu.assign(3, 1);
  p.x0.assign(3, 0);
  reset_optimiser_settings(3, 0);
  Solve s(p);
  s.apply_layout();
  SQP::DEBUGLS = true;
  SQP::ILSDBG(1) = 1;
  int64 inform = 0;
  const Lines dbg = capture_output([&] {
    SQP::QPADDC(s.UNITQ, inform, 1, 0, 1, 0, 3, 3, 0, 0, 0, 3, s.LDA, s.NQ, s.LDR, s.NTROWS, s.KX.data(), 1e10Q,
                s.A.data(), s.R.data(), s.T(), s.RES(), s.GQ(), s.ZY(), s.WRK(), s.RLAMDA(), s.P());
  });
  EXPECT_EQ(dbg, (Lines{" ", " //QPADDC //  Simple bound added.", " //QPADDC //  NACTIV    NZ NFREE  IFIX  JADD UNITQ",
                        " //QPADDC //       0     3     3     1     1     T"}));
}

}  // namespace
