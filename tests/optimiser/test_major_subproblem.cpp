// The QP subproblem of a major iteration and its start point on the working
// set.
#include <gtest/gtest.h>

#include <vector>

#include "optimiser/sqp_major_startpoint.h"
#include "optimiser/sqp_major_subproblem.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"
#include "test_major_support.h"
#include "test_qp_support.h"

namespace {

using majortest::Problem;
using majortest::MajorRun;
using majortest::Vec;

// A linear objective g'x (USER holds g).
void linear(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real* USER) {
  OBJF = 0;
  for (int64 i = 0; i < N; ++i) OBJF += USER[i] * X[i];
  if (MODE > 0)
    for (int64 i = 0; i < N; ++i) OBJGRD[i] = USER[i];
}

// Four variables, a balance row and a second row; the third variable starts
// on its lower bound (a fixed variable of the working set) and the balance is
// an equality (a general row of the working set).
Problem working_set_problem() {
  Problem p;
  p.n = 4;
  p.nclin = 2;
  p.A = {1, 1, 1, -1, 1, 0, 1, 2};  // rows (1,1,1,1) and (1,-1,0,2)
  p.bl = {0, 0, 0, 0, 1, -10};
  p.bu = {1, 1, 1, 1, 1, 10};
  p.x0 = {0.5Q, 0.3Q, 0, 0.2Q};
  p.objfun = linear;
  p.user = {1, -2, 0.5Q, 3};
  return p;
}

real dot(int64 n, const real* a, int64 inca, const real* b) {
  real s = 0;
  for (int64 i = 0; i < n; ++i) s += a[i * inca] * b[i];
  return s;
}

TEST(QPStartPoint, OnTheWorkingSetWithoutANullSpacePart) {
  for (int64 fixed_state : {1, 2, 4}) {
    SCOPED_TRACE(fixed_state);
    majortest::defaults(4, 2, 0);
    MajorRun run(working_set_problem());
    ASSERT_TRUE(run.start());
    ASSERT_EQ(run.NACTIV, 1);
    ASSERT_EQ(run.NFREE, 3);
    ASSERT_FALSE(run.UNITQ);
    const int64 N = run.N, NZ = run.NZ;
    const int64* KX = run.ipart(SQP::LOCSQPW(1));
    const int64* KACTIV = run.ipart(SQP::LOCQPW(1));
    const int64 jfix = KX[N - 1];
    EXPECT_EQ(jfix, 3);
    run.ISTATE[2] = fixed_state;
    // Bounds of the subproblem: those in the working set not at 0.
    Vec bl{-1, -1, -0.25Q, -1, 0.125Q, -5}, bu{1, 1, 0.375Q, 1, 0.125Q, 5};
    // A triangular factor and a gradient in Q's coordinates.
    Vec r(16, 0);
    for (int64 j = 1; j <= N; ++j)
      for (int64 i = 1; i <= j; ++i) r[(i - 1) + (j - 1) * N] = 1.0Q / static_cast<real>(i + j) + (i == j ? 1 : 0);
    Vec gq{0.3Q, -0.7Q, 1.1Q, 0.2Q};
    Vec dx(N), adx(2), rpq(N, 9), rpq0(N, 9), work(N);
    real dxnorm = -1, gdx = -1;
    const real* ZY = run.part(SQP::LOCQPW(12));
    SQP::SQQPX0(run.UNITQ, 2, run.NACTIV, run.NFREE, NZ, N, N, 6, SQP::NQ, run.LDA, N, SQP::NTROWS,
                run.ISTATE.data(), KACTIV, KX, dxnorm, gdx, run.p.A.data(), adx.data(), bl.data(), bu.data(),
                rpq.data(), rpq0.data(), dx.data(), gq.data(), r.data(), run.part(SQP::LOCQPW(11)), ZY, work.data());

    // The fixed variable on its bound (0 when only temporarily fixed), the
    // balance row at its bound.
    const real bnd = fixed_state == 4 ? 0.0Q : fixed_state == 2 ? bu[2] : bl[2];
    EXPECT_TRUE(dx[jfix - 1] == bnd);
    const int64 k = KACTIV[0];
    EXPECT_EQ(k, 1);
    EXPECT_LE(fort::abs(dot(N, run.p.A.data() + (k - 1), run.LDA, dx.data()) - bl[N + k - 1]), 1e-32Q);
    // No part in the null space, and the other quantities follow pq = Q'dx.
    Vec pq = dx, wrk(N);
    SQP::QPZYMV(6, N, NZ, run.NFREE, SQP::NQ, run.UNITQ, KX, pq.data(), ZY, wrk.data());
    for (int64 i = 0; i < NZ; ++i) EXPECT_LE(fort::abs(pq[i]), 1e-32Q);
    for (int64 i = 1; i <= N; ++i) {
      real rp = 0;
      for (int64 j = i; j <= N; ++j) rp += r[(i - 1) + (j - 1) * N] * pq[j - 1];
      EXPECT_LE(fort::abs(rpq[i - 1] + rp), 1e-32Q);
      EXPECT_TRUE(rpq0[i - 1] == 0);
    }
    EXPECT_LE(fort::abs(gdx - dot(N, gq.data(), 1, pq.data())), 1e-32Q);
    EXPECT_LE(fort::abs(dxnorm - fort::sqrt(dot(N, dx.data(), 1, dx.data()))), 1e-32Q);
    for (int64 i = 1; i <= 2; ++i)
      EXPECT_LE(fort::abs(adx[i - 1] - dot(N, run.p.A.data() + (i - 1), run.LDA, dx.data())), 1e-32Q);
  }
}

TEST(QPStartPoint, EmptyWorkingSetGivesTheZeroStep) {
  Vec dx{5, 5}, adx{5}, rpq{5, 5}, rpq0{5, 5}, gq{1, 1}, r{1, 0, 0, 1}, a{1, 1}, bl{0, 0, 0}, bu{1, 1, 1}, w(2);
  std::vector<int64> istate{0, 0, 0}, kx{1, 2};
  real dxnorm = 5, gdx = 5;
  SQP::SQQPX0(true, 1, 0, 2, 2, 2, 2, 3, 1, 1, 2, 1, istate.data(), nullptr, kx.data(), dxnorm, gdx, a.data(),
              adx.data(), bl.data(), bu.data(), rpq.data(), rpq0.data(), dx.data(), gq.data(), r.data(), nullptr,
              nullptr, w.data());
  EXPECT_TRUE(dx == Vec({0, 0}));
  EXPECT_TRUE(rpq == Vec({0, 0}) && rpq0 == Vec({0, 0}));
  EXPECT_TRUE(adx[0] == 0 && dxnorm == 0 && gdx == 0);
}

TEST(QPSubproblem, SolvesTheModelInTheStep) {
  // With R = I the subproblem is: minimise g'd + |d|^2/2 with the bounds and
  // rows shifted to the step. Its solution is compared with a brute-force
  // one; the curvature vectors follow the step.
  majortest::defaults(3, 1, 0);
  Problem p;
  p.n = 3;
  p.nclin = 1;
  p.A = {1, 2, -1};
  p.bl = {0, 0, 0, -10};
  p.bu = {1, 1, 1, 1.5Q};
  p.x0 = {0.5Q, 0.5Q, 0.5Q};
  p.objfun = linear;
  p.user = {-3, -1, 2};
  MajorRun run(p);
  ASSERT_TRUE(run.start());
  const int64 N = 3;
  // The point lies on the upper bound of the first variable to within its
  // tolerance: its bound in the subproblem is exactly 0.
  run.X[0] = 1 - 1e-30Q;
  run.AX[0] = run.X[0] + 2 * run.X[1] - run.X[2];
  SQP::DCOPY(4, run.part(SQP::LOCSQPW(10)), 1, run.part(SQP::LOCQPW(15)), 1);

  qptest::Problem q;
  q.n = N;
  q.nclin = 1;
  q.A = p.A;
  for (int64 j = 0; j < 4; ++j) {
    const real v = j < N ? run.X[j] : run.AX[0];
    q.bl.push_back(p.bl[j] - v);
    q.bu.push_back(p.bu[j] - v);
  }
  q.bu[0] = 0;
  q.c = p.user;
  q.R0 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const qptest::Reference ref = qptest::brute_force_qp(q);
  ASSERT_TRUE(ref.feasible);

  bool feasqp = false;
  int64 nqperr = -1, minits = -1, linact = -1, nlnact = -1, numinf = -1;
  real dxnorm = 0, gdx = 0, qpcurv = 0;
  real* const dx = run.part(SQP::LOCSQPW(7));
  real* const adx = run.part(SQP::LOCSQPW(4));
  real* const qpbu = run.part(SQP::LOCSQPW(6));
  SQP::SQQPSB(feasqp, run.UNITQ, nqperr, minits, N, 1, 0, 1, run.LDA, N, linact, nlnact, run.NACTIV, run.NFREE,
              run.NZ, numinf, run.ISTATE.data(), run.ipart(SQP::LOCQPW(1)), run.ipart(SQP::LOCSQPW(1)), dxnorm, gdx,
              qpcurv, run.p.A.data(), adx, run.part(SQP::LOCQPW(2)), run.AX.data(), p.bl.data(), p.bu.data(), nullptr,
              nullptr, run.CLAMDA.data(), nullptr, nullptr, nullptr, nullptr, dx, run.part(SQP::LOCSQPW(5)), qpbu,
              run.part(SQP::LOCQPW(15)), run.R.data(), nullptr, nullptr, nullptr, run.X.data(),
              run.part(SQP::LOCQPW(13)), run.W.data());
  EXPECT_TRUE(feasqp);
  EXPECT_EQ(nqperr, 0);
  EXPECT_EQ(numinf, 0);
  EXPECT_TRUE(qpbu[0] == 0);
  EXPECT_EQ(linact, run.NACTIV);
  EXPECT_EQ(nlnact, 0);
  for (int64 i = 0; i < N; ++i) EXPECT_LE(fort::abs(dx[i] - ref.x[i]), 1e-30Q);
  const real dd = dot(N, dx, 1, dx);
  EXPECT_LE(fort::abs(qpcurv - dd), 1e-30Q);
  EXPECT_LE(fort::abs(dot(N, run.part(SQP::LOCQPW(5)), 1, run.part(SQP::LOCQPW(5))) - dd), 1e-30Q);
  EXPECT_LE(fort::abs(dot(N, run.part(SQP::LOCQPW(8)), 1, run.part(SQP::LOCQPW(8))) - dd), 1e-30Q);
  EXPECT_LE(fort::abs(gdx - dot(N, p.user.data(), 1, dx)), 1e-30Q);
  EXPECT_LE(fort::abs(dxnorm - fort::sqrt(dd)), 1e-30Q);
  EXPECT_LE(fort::abs(adx[0] - (dx[0] + 2 * dx[1] - dx[2])), 1e-30Q);
  // The multipliers: g + d = sum of lambda_j a_j.
  for (int64 v = 0; v < N; ++v) {
    const real g = p.user[v] + dx[v];
    const real sum = run.CLAMDA[v] + run.CLAMDA[3] * p.A[v];
    EXPECT_LE(fort::abs(g - sum), 1e-28Q);
  }
  EXPECT_TRUE(run.guard_intact());
}

}  // namespace
