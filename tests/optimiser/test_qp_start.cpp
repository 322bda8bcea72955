// Setting up a solve: the input check, the crash, the ordering of the fixed
// variables and the first general rows, moving the point onto the working set,
// and the feasibility check.
#include <gtest/gtest.h>

#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_start.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"
#include "test_qp_support.h"

namespace {

using namespace qptest;

const real INF = 1e10Q;
const real BNDINF = 9999900000.0Q;

// ------------------------------------------------------------------ QPINWS
struct CrashCase {
  const char* name;
  bool cold, vertex;
  real crstol;
  int64 n;
  Vec A;  // nclin x n by columns
  Vec bl, bu, x;
  IVec istate_in;
  IVec istate, kactiv;
  int64 nfree, nartif;
  Vec wx, x_out;
};

TEST(QPCrash, InitialWorkingSet) {
  const std::vector<CrashCase> cases = {
      {"warm: out-of-range states dropped, bounds imposed on WX", false, false, 0, 3, {1, 1, 1}, {0, 0, 0, 0},
       {1, 2, 2, 5}, {0.5Q, 0.5Q, 0.5Q}, {2, -2, 4, 1}, {2, 0, 0, 1}, {1}, 2, 0, {1, 0.5Q, 0.5Q}, {0.5Q, 0.5Q, 0.5Q}},
      {"warm: more members than variables, the first ones stay", false, false, 0, 2, {1, 1}, {0, 0, 0},
       {1, 1, 2}, {0.5Q, 0.5Q}, {1, 3, 1}, {1, 3, 0}, {}, 0, 0, {0, 1}, {0.5Q, 0.5Q}},
      {"warm: empty working set", false, false, 0, 2, {1, 1}, {0, 0, 0}, {1, 1, 2}, {0.5Q, 7}, {0, 0, 0}, {0, 0, 0},
       {}, 2, 0, {0.5Q, 7}, {0.5Q, 7}},
      // Crash tolerance 0: a variable enters exactly when it is at or beyond a
      // bound, whatever the distance; equal bounds give an equality; no row
      // enters by the crash.
      {"cold, no tolerance", true, false, 0, 4, {1, 1, 1, 1}, {0, 0, 2, 0, 1}, {1, 1, 2, 1, 1},
       {-5, 1, 0.5Q, 0.5Q}, {}, {1, 2, 3, 0, 3}, {1}, 1, 0, {0, 1, 2, 0.5Q}, {-5, 1, 0.5Q, 0.5Q}},
      // Both bounds within tolerance: the upper one wins.
      {"cold, narrow bounds", true, false, 0.1Q, 2, {}, {0, -INF}, {0.05Q, INF}, {0.02Q, 3}, {}, {2, 0}, {}, 1, 0,
       {0.05Q, 3}, {0.02Q, 3}},
      // Variables are crashed from the last one down while there is room (two
      // equality rows take two places of three); an infinite bound never enters.
      {"cold, room runs out", true, false, 0.01Q, 3, {1, 0, 0, 0, 0, 1}, {0, 0, -BNDINF, 0, 0},
       {1, 1, BNDINF, 0, 0}, {0, 0, 0}, {}, {0, 1, 0, 3, 3}, {1, 2}, 2, 0, {0, 0, 0}, {0, 0, 0}},
      // Rows nearly met: the smallest relative residual first, the lower row
      // on a tie (rows 1 and 2 are the same); equal residuals to both bounds
      // give the lower one; an infinite side counts twice the tolerance.
      {"cold, row crash", true, false, 0.05Q, 4, {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0},
       {-INF, -INF, -INF, -INF, 1.02Q, 1.02Q, -0.02Q, -INF}, {INF, INF, INF, INF, 3.02Q, 3.02Q, 0.02Q, 0.5Q},
       {0.3Q, 0.7Q, 0.2Q, 0}, {}, {0, 0, 0, 0, 1, 1, 1, 0}, {1, 2, 3}, 4, 0, {0.3Q, 0.7Q, 0.2Q, 0},
       {0.3Q, 0.7Q, 0.2Q, 0}},
      // Vertex without rows (warm, nothing crashed): the free variables in
      // index order, each fixed at its value brought inside its bounds.
      {"vertex, no rows", false, true, 0, 3, {}, {0, -INF, 0}, {1, INF, 1}, {2, -7, 0.5Q}, {0, 0, 0}, {4, 4, 4}, {}, 0,
       3, {2, -7, 0.5Q}, {1, -7, 0.5Q}},
      // Vertex with rows: the free variable least coupled to the working-set
      // row first (x3, then x1; x2 has the largest coefficient).
      {"vertex, least coupled first", true, true, 0, 3, {1, 0, 3, 2, 0.5Q, 0}, {-1, -1, -1, 1, -INF},
       {1, 1, 1, 1, INF}, {0.5Q, 0, 0.2Q}, {}, {4, 0, 4, 3, 0}, {1}, 1, 2, {0.5Q, 0, 0.2Q}, {0.5Q, 0, 0.2Q}},
  };
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_optimiser_settings(c.n, static_cast<int64>(c.bl.size()) - c.n);
    const int64 nclin = static_cast<int64>(c.bl.size()) - c.n;
    const int64 nctotl = c.n + nclin;
    IVec istate = c.istate_in;
    istate.resize(static_cast<std::size_t>(nctotl), 99);
    IVec kactiv(static_cast<std::size_t>(c.n), 0);
    Vec x = c.x, wx(static_cast<std::size_t>(c.n)), work(static_cast<std::size_t>(c.n)), ax(static_cast<std::size_t>(fort::max(int64{1}, nclin)), -99);
    const Vec A = c.A.empty() ? Vec(1, 0.0Q) : c.A;
    int64 nactiv = -1, nartif = -1, nfree = -1;
    SQP::QPINWS(c.cold, c.vertex, nclin, nctotl, nactiv, nartif, nfree, c.n, fort::max(int64{1}, nclin), istate.data(),
                kactiv.data(), BNDINF, c.crstol, A.data(), ax.data(), c.bl.data(), c.bu.data(), x.data(), wx.data(),
                work.data());
    EXPECT_EQ(istate, c.istate);
    EXPECT_EQ(nactiv, static_cast<int64>(c.kactiv.size()));
    EXPECT_EQ(IVec(kactiv.begin(), kactiv.begin() + nactiv), c.kactiv);
    EXPECT_EQ(nfree, c.nfree);
    EXPECT_EQ(nartif, c.nartif);
    EXPECT_EQ(wx, c.wx);
    EXPECT_EQ(x, c.x_out);
    if (!c.cold && nclin > 0) {
      EXPECT_TRUE(ax[0] == -99);  // a warm start computes no row values
    }
  }
}

// ------------------------------------------------------------------ QPORDR
Problem free_problem(int64 n, int64 nclin, const Vec& A) {
  Problem p;
  p.n = n;
  p.nclin = nclin;
  p.A = A;
  p.bl.assign(static_cast<std::size_t>(n + nclin), -1);
  p.bu.assign(static_cast<std::size_t>(n + nclin), 1);
  p.x0.assign(static_cast<std::size_t>(n), 0);
  return p;
}

TEST(QPOrder, FixedVariablesMoveBehindTheFreeOnes) {
  // N = 4 with variables 1 and 3 fixed: each fixed variable in front changes
  // place with the first free one behind, R's columns following. With R of
  // full rank by interchanges; rank-deficient by adding the bounds.
  for (int64 nrank : {int64{0}, int64{4}, int64{2}}) {
    SCOPED_TRACE("NRANK " + std::to_string(nrank));
    reset_optimiser_settings(4, 0);
    Solve s(free_problem(4, 0, {}));
    s.apply_layout();
    for (int64 j = 1; j <= 4; ++j)
      for (int64 i = 1; i <= fort::min(j, nrank); ++i) s.R[static_cast<std::size_t>((i - 1) + (j - 1) * 4)] = static_cast<real>(i + 2 * j) / 7;
    s.ISTATE = {1, 0, 2, 0};
    s.NFREE = 2;
    s.NRANK = nrank;
    Factors before = factors_of(s, 0, 0);
    before.NFREE = 4;  // the natural order, nothing fixed yet
    const Snapshot h0 = snapshot(before);
    int64 inform = 0;
    SQP::QPORDR(true, inform, s.NZ, s.NFREE, nrank, 0, 0, 4, s.NQ, s.LDA, s.LDR, s.NTROWS, s.ISTATE.data(), s.KX.data(),
                1e16Q, s.A.data(), s.R.data(), s.T(), s.RES(), s.GQ(), s.ZY(), s.WRK(), s.P(), s.RLAMDA());
    EXPECT_EQ(s.NFREE, 2);
    EXPECT_EQ(s.NZ, 2);
    if (nrank != 2) {
      EXPECT_EQ(s.KX, (IVec{4, 2, 3, 1}));
    }
    const Factors f = factors_of(s, 0, 0);
    EXPECT_TRUE(factors_consistent(f));
    EXPECT_TRUE(same_snapshot(h0, snapshot(f), 1e-30Q));
  }
}

// ------------------------------------------------------------------ QPADDG
TEST(QPAddRows, DependentRowsLeaveTheWorkingSet) {
  struct Case {
    const char* name;
    int64 n;
    Vec A;
    IVec kactiv;
    int64 k2;
    IVec kactiv_out;
    int64 nactiv, nrejtd;
    IVec row_states;
    int64 nfixed;
  };
  const std::vector<Case> cases = {
      // Row 2 = 2 * row 1: refused, marked and moved behind the accepted ones.
      {"a dependent row in the middle", 4, {1, 2, 0, 1, 2, 1, 0, 0, 1, 0, 0, 0}, {1, 2, 3}, 3, {1, 3, -2}, 2, 1,
       {1, 0, 1}, 0},
      // No room for the third row on two free variables: passed over as it is.
      {"more rows than room", 3, {1, 0, 1, 0, 1, 1, 0, 0, 1}, {1, 2, 3}, 3, {1, 2, 3}, 2, 1, {1, 1, 1}, 1},
      {"nothing to add", 3, {1, 1, 1}, {1}, 0, {1}, 0, 0, {1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64 nclin = static_cast<int64>(c.row_states.size());
    reset_optimiser_settings(c.n, nclin);
    Solve s(free_problem(c.n, nclin, c.A));
    s.apply_layout();
    for (int64 i = 1; i <= nclin; ++i) {
      real nrm = 0;
      for (int64 j = 1; j <= c.n; ++j) nrm += s.A[static_cast<std::size_t>((i - 1) + (j - 1) * nclin)] * s.A[static_cast<std::size_t>((i - 1) + (j - 1) * nclin)];
      SQP::ASIZE = fort::max(SQP::ASIZE, fort::sqrt(nrm));
    }
    s.NFREE = c.n - c.nfixed;
    s.NZ = s.NFREE;
    for (int64 j = s.NFREE + 1; j <= c.n; ++j) s.ISTATE[static_cast<std::size_t>(j - 1)] = 1;
    for (std::size_t k = 0; k < c.kactiv.size(); ++k) {
      s.KACTIV[k] = c.kactiv[k];
      s.ISTATE[static_cast<std::size_t>(c.n + c.kactiv[k] - 1)] = 1;
    }
    int64 inform = 0, nrejtd = -1;
    SQP::DTMAX = 9;
    SQP::DTMIN = 9;
    SQP::QPADDG(s.UNITQ, false, inform, 1, c.k2, s.NACTIV, s.NARTIF, s.NZ, s.NFREE, 0, nrejtd, 0, 0, c.n, s.NQ, s.LDA,
                s.LDR, s.NTROWS, s.ISTATE.data(), s.KACTIV.data(), s.KX.data(), 1.0Q / SQP::EPS50, s.A.data(),
                s.R.data(), s.T(), s.RES(), s.GQ(), s.ZY(), s.WRK(), s.P(), s.RLAMDA());
    EXPECT_EQ(s.NACTIV, c.nactiv);
    EXPECT_EQ(nrejtd, c.nrejtd);
    EXPECT_EQ(IVec(s.KACTIV.begin(), s.KACTIV.begin() + static_cast<int64>(c.kactiv_out.size())), c.kactiv_out);
    EXPECT_EQ(IVec(s.ISTATE.begin() + c.n, s.ISTATE.end()), c.row_states);
    if (c.nactiv == 0) {
      EXPECT_TRUE(SQP::DTMAX == 0 && SQP::DTMIN == 1);
    }
    // Only the accepted rows are in the factorisation.
    Factors f = factors_of(s, 0, 0);
    f.ISTATE = nullptr;
    EXPECT_TRUE(factors_consistent(f));
  }
}

TEST(QPAddRows, VertexCompletesTheWorkingSet) {
  // Temporary bounds until Z is empty: without rows on the last free variables
  // of KX, with a row on the variables with the largest rows of Z.
  for (bool with_row : {false, true}) {
    SCOPED_TRACE(with_row ? "one row" : "no rows");
    const int64 nclin = with_row ? 1 : 0;
    reset_optimiser_settings(3, nclin);
    Solve s(free_problem(3, nclin, with_row ? Vec{1, 2, 2} : Vec{}));
    s.apply_layout();
    SQP::ASIZE = 3;
    s.NFREE = 3;
    s.NZ = 3;
    int64 k2 = 0;
    if (with_row) {
      s.KACTIV[0] = 1;
      s.ISTATE[3] = 1;
      k2 = 1;
    }
    int64 inform = 0, nrejtd = 0;
    SQP::QPADDG(s.UNITQ, true, inform, 1, k2, s.NACTIV, s.NARTIF, s.NZ, s.NFREE, 0, nrejtd, 0, 0, 3, s.NQ, s.LDA, s.LDR,
                s.NTROWS, s.ISTATE.data(), s.KACTIV.data(), s.KX.data(), 1e16Q, s.A.data(), s.R.data(), s.T(),
                s.RES(), s.GQ(), s.ZY(), s.WRK(), s.P(), s.RLAMDA());
    EXPECT_EQ(s.NZ, 0);
    EXPECT_EQ(s.NARTIF, with_row ? 2 : 3);
    EXPECT_TRUE(factors_consistent(factors_of(s, 0, 0)));
    if (!with_row) {
      EXPECT_EQ(s.KX, (IVec{1, 2, 3}));
      EXPECT_EQ(s.ISTATE, (IVec{4, 4, 4}));
    } else {
      // x1 has the smallest coefficient, so Z weighs it most: fixed first.
      EXPECT_EQ(s.ISTATE[0], 4);
    }
  }
}

// ------------------------------------------------------------------ QPONWS
TEST(QPOntoWorkingSet, FixedVariablesAndRowsAreMet) {
  // x1 fixed at its upper bound (state 2), x2 an equality (state 3), x4
  // temporarily fixed (state 4, keeps its value); the row x1 + x3 + x5 held at
  // its lower bound.
  for (bool with_row : {false, true}) {
    SCOPED_TRACE(with_row ? "with a row" : "bounds only");
    const int64 nclin = 1;
    reset_optimiser_settings(5, nclin);
    Problem p = free_problem(5, nclin, {1, 0, 1, 0, 1});
    p.bl = {-1, 0.25Q, -1, -1, -1, 1.5Q};
    p.bu = {0.75Q, 0.25Q, 1, 1, 1, 2};
    p.x0 = {0, 0, 0, 0.125Q, 0};
    Solve s(p);
    s.apply_layout();
    s.ISTATE = {2, 3, 0, 4, 0, with_row ? 1 : 0};
    s.NFREE = 2;
    s.NRANK = 5;
    for (int64 i = 1; i <= 5; ++i) s.R[static_cast<std::size_t>((i - 1) + (i - 1) * 5)] = static_cast<real>(i);
    int64 inform = 0;
    SQP::QPORDR(true, inform, s.NZ, s.NFREE, 5, 0, 0, 5, s.NQ, s.LDA, s.LDR, s.NTROWS, s.ISTATE.data(), s.KX.data(),
                1e16Q, s.A.data(), s.R.data(), s.T(), s.RES0(), s.CQ(), s.ZY(), s.WRK(), s.P(), s.RLAMDA());
    if (with_row) {
      s.KACTIV[0] = 1;
      int64 nrejtd = 0;
      SQP::ASIZE = fort::sqrt(3.0Q);
      SQP::QPADDG(s.UNITQ, false, inform, 1, 1, s.NACTIV, s.NARTIF, s.NZ, s.NFREE, 5, nrejtd, 0, 0, 5, s.NQ, s.LDA,
                  s.LDR, s.NTROWS, s.ISTATE.data(), s.KACTIV.data(), s.KX.data(), 1e16Q, s.A.data(), s.R.data(),
                  s.T(), s.RES0(), s.CQ(), s.ZY(), s.WRK(), s.P(), s.RLAMDA());
      ASSERT_EQ(s.NACTIV, 1);
    }
    const Vec c = {1, 2, 3, 4, 5};
    SQP::DCOPY(5, c.data(), 1, s.CQ(), 1);
    SQP::QPZYMV(6, 5, s.NZ, s.NFREE, s.NQ, s.UNITQ, s.KX.data(), s.CQ(), s.ZY(), s.WRK());
    for (int64 k = 0; k < 5; ++k) s.RES0()[k] = 0.5Q * static_cast<real>(k);
    bool rowerr = true;
    int64 jmax = -1;
    real errmax = -1, ctx = -1, xnorm = -1;
    SQP::QPONWS(true, rowerr, s.UNITQ, nclin, s.NACTIV, s.NFREE, 5, s.NZ, 5, 6, s.NQ, s.LDA, s.LDR, s.NTROWS,
                s.ISTATE.data(), s.KACTIV.data(), s.KX.data(), jmax, errmax, ctx, xnorm, s.A.data(), s.AX.data(),
                s.BL.data(), s.BU.data(), s.CQ(), s.RES(), s.RES0(), s.FEATOL.data(), s.R.data(), s.T(), s.X.data(),
                s.ZY(), s.P(), s.WRK());
    EXPECT_TRUE(s.X[0] == 0.75Q && s.X[1] == 0.25Q && s.X[3] == 0.125Q);
    EXPECT_FALSE(rowerr);
    EXPECT_EQ(jmax, 1);
    const real ax = s.X[0] + s.X[2] + s.X[4];
    EXPECT_TRUE(fort::abs(s.AX[0] - ax) < 1e-33Q);
    if (with_row) {
      EXPECT_TRUE(fort::abs(s.AX[0] - 1.5Q) <= 1e-32Q);
      EXPECT_TRUE(errmax <= 1e-32Q);
    } else {
      EXPECT_TRUE(errmax == 0);
      EXPECT_TRUE(s.X[2] == 0 && s.X[4] == 0);
    }
    real cx = 0, xx = 0;
    for (int64 j = 0; j < 5; ++j) {
      cx += c[static_cast<std::size_t>(j)] * s.X[static_cast<std::size_t>(j)];
      xx += s.X[static_cast<std::size_t>(j)] * s.X[static_cast<std::size_t>(j)];
    }
    EXPECT_TRUE(fort::abs(ctx - cx) < 1e-32Q);
    EXPECT_TRUE(fort::abs(xnorm - fort::sqrt(xx)) < 1e-32Q);
    // RES = RES0 - R Q'x: in the variables, Q R'RES = Q R'RES0 - H x.
    Factors f = factors_of(s, 0, 1);
    f.NRANK = 5;
    const Snapshot sres = snapshot(f);
    Factors f0 = f;
    f0.RES = s.RES0();
    const Snapshot sres0 = snapshot(f0);
    for (int64 v = 1; v <= 5; ++v) {
      real hx = 0;
      for (int64 u = 1; u <= 5; ++u) hx += sres.H(v, u) * s.X[static_cast<std::size_t>(u - 1)];
      EXPECT_TRUE(fort::abs(sres.rtres[0][static_cast<std::size_t>(v - 1)] - (sres0.rtres[0][static_cast<std::size_t>(v - 1)] - hx)) < 1e-30Q);
    }
  }
}

TEST(QPOntoWorkingSet, ARowThatCannotBeMetIsReported) {
  // A tolerance no residual can meet: two tries, then ROWERR.
  reset_optimiser_settings(2, 1);
  Problem p = free_problem(2, 1, {1, 3});
  p.featol = -1;
  Solve s(p);
  s.apply_layout();
  s.NFREE = 2;
  s.NZ = 2;
  s.ISTATE[2] = 2;
  s.KACTIV[0] = 1;
  SQP::ASIZE = fort::sqrt(10.0Q);
  int64 inform = 0, nrejtd = 0;
  SQP::QPADDG(s.UNITQ, false, inform, 1, 1, s.NACTIV, s.NARTIF, s.NZ, s.NFREE, 0, nrejtd, 0, 0, 2, s.NQ, s.LDA, s.LDR,
              s.NTROWS, s.ISTATE.data(), s.KACTIV.data(), s.KX.data(), 1e16Q, s.A.data(), s.R.data(), s.T(), s.RES(),
              s.GQ(), s.ZY(), s.WRK(), s.P(), s.RLAMDA());
  bool rowerr = false;
  int64 jmax = 0;
  real errmax = 0, ctx = 0, xnorm = 0;
  SQP::QPONWS(false, rowerr, s.UNITQ, 1, 1, 2, 0, s.NZ, 2, 3, s.NQ, s.LDA, s.LDR, s.NTROWS, s.ISTATE.data(),
              s.KACTIV.data(), s.KX.data(), jmax, errmax, ctx, xnorm, s.A.data(), s.AX.data(), s.BL.data(), s.BU.data(),
              s.CQ(), s.RES(), s.RES0(), s.FEATOL.data(), s.R.data(), s.T(), s.X.data(), s.ZY(), s.P(), s.WRK());
  EXPECT_TRUE(rowerr);
  EXPECT_TRUE(fort::abs(s.AX[0] - 1) < 1e-32Q);
  EXPECT_TRUE(ctx == 0);
}

// ------------------------------------------------------------------ QPFEAS
TEST(QPFeasibilityCheck, ResidualsAndViolations) {
  const real F = 1e-28Q;
  // Variables: within bounds and free; below their lower bound; off the
  // lower bound they are held at; marked violated (not examined);
  // temporarily fixed (not examined); both bounds absent. Row: above its upper
  // bound.
  const Vec x = {0.5Q, -1, 0.5Q, 9, 9, 123};
  const Vec ax = {3};
  const Vec bl = {0, 0, 0, 0, 0, -BNDINF, -INF};
  const Vec bu = {1, 1, 1, 1, 1, BNDINF, 2};
  const IVec istate = {0, 0, 1, -1, 4, 0, 2};
  const Vec featol(7, F);
  Vec work(7, 99);
  real cnorm = 0, errmax = 0;
  int64 jmax = 0, nviol = 0;
  SQP::QPFEAS(6, 1, istate.data(), BNDINF, cnorm, errmax, jmax, nviol, ax.data(), bl.data(), bu.data(), featol.data(),
              x.data(), work.data());
  EXPECT_EQ(work, (Vec{0, 1, -0.5Q, 0, 0, 0, -1}));
  EXPECT_EQ(nviol, 3);
  EXPECT_EQ(jmax, 2);  // the first of the two largest residuals
  EXPECT_TRUE(errmax == 1);
  EXPECT_TRUE(fort::abs(cnorm - fort::sqrt(2.25Q)) < 1e-33Q);
}

// ------------------------------------------------------------------ QPCHKI
TEST(QPInputCheck, EveryErrorIsCounted) {
  reset_optimiser_settings(5, 4);
  const real nan = fort::sqrt(-1.0Q);
  struct Case {
    const char* name;
    bool cold, kxgiven;
    int64 liwork, lwork;
    IVec kx;
    Vec bl, bu;
    IVec istate;
    int64 nerror;
  };
  const Vec bl(9, 0), bu(9, 1);
  Vec bl8 = bl;
  bl8[7] = 2;  // row 3: lower bound above the upper one
  Vec blnan = bl;
  blnan[0] = nan;
  const std::vector<Case> cases = {
      {"all consistent, equal bounds pass", true, false, 10, 10, {1, 2, 3, 4, 5}, Vec(9, 1), bu, IVec(9, 0), 0},
      {"inconsistent bounds of a row", true, false, 10, 10, {1, 2, 3, 4, 5}, bl8, bu, IVec(9, 0), 1},
      {"a NaN bound", true, false, 10, 10, {1, 2, 3, 4, 5}, blnan, bu, IVec(9, 0), 1},
      {"one word of workspace short", true, false, 10, 9, {1, 2, 3, 4, 5}, bl, bu, IVec(9, 0), 1},
      {"KX not a permutation", true, true, 10, 10, {2, 2, 3, 4, 5}, bl, bu, IVec(9, 0), 1},
      {"KX not looked at unless given", true, false, 10, 10, {2, 2, 3, 4, 5}, bl, bu, IVec(9, 0), 0},
      {"warm start: states -3 and 5 are out of range, -2 and 4 are not", false, false, 10, 10, {1, 2, 3, 4, 5}, bl, bu,
       {-2, 4, -3, 0, 5, 1, 2, 3, -1}, 2},
      {"cold start: states not looked at", true, false, 10, 10, {1, 2, 3, 4, 5}, bl, bu, {-2, 4, -3, 0, 5, 1, 2, 3, -1},
       0},
      {"several faults", false, true, 9, 10, {1, 1, 3, 4, 5}, bl8, bu, {0, 0, 0, 0, 0, 0, 0, 0, 9}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int64 msglvl : {int64{-1}}) {
      IVec kx = c.kx;
      int64 nerror = -1;
      const Vec x(5, 0);
      SQP::QPCHKI(nerror, msglvl, c.cold, c.kxgiven, c.liwork, c.lwork, 10, 10, 5, 4, 0, c.istate.data(), kx.data(),
                  false, nullptr, 1, c.bl.data(), c.bu.data(), x.data());
      EXPECT_EQ(nerror, c.nerror);
      EXPECT_EQ(kx, c.kx);
    }
  }
}

}  // namespace
