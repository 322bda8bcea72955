// The quasi-Newton update of the Hessian factor: with H = R'R before and
// Hbar = Rbar'Rbar after a step s = ALFA*pq with gradient change y, the update
// must satisfy the secant condition Hbar s = y whenever the curvature y's is
// acceptable, keep R upper triangular and keep RFROBN equal to its norm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_major_bfgs.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using Vec = std::vector<real>;
constexpr int64 n = 3;

real at(const Vec& r, int64 i, int64 j) { return r[static_cast<std::size_t>((i - 1) + (j - 1) * n)]; }

// H v for H = R'R (upper triangle of R only).
Vec hess_times(const Vec& r, const Vec& v) {
  Vec rv(n, 0), out(n, 0);
  for (int64 i = 1; i <= n; ++i)
    for (int64 j = i; j <= n; ++j) rv[i - 1] += at(r, i, j) * v[j - 1];
  for (int64 j = 1; j <= n; ++j)
    for (int64 i = 1; i <= j; ++i) out[j - 1] += at(r, i, j) * rv[i - 1];
  return out;
}
real dot(const Vec& a, const Vec& b) {
  real s = 0;
  for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}
real frobenius(const Vec& r) {
  real s = 0;
  for (int64 j = 1; j <= n; ++j)
    for (int64 i = 1; i <= j; ++i) s += at(r, i, j) * at(r, i, j);
  return fort::sqrt(s);
}

struct Update {
  Vec r{2, 0, 0, 1, 1.5Q, 0, 0.5Q, -0.3Q, 1};  // upper triangular, by columns
  Vec pq{1, -1, 0.5Q};
  Vec gq1{0.3Q, -0.2Q, 0.1Q}, gq2;
  real alfa = 1;
  char lsumry[5] = {' ', ' ', 'C', ' ', ' '};
  // Nonlinear constraints (two) when ncnln = 2.
  int64 ncnln = 0;
  Vec cjac1{1, 0, 2, 1, 0, -1}, cjac2{1.5Q, 0.5Q, 2, 1, 0.2Q, -1}, cs1{0.1Q, 0.2Q}, cs2{0.3Q, -0.1Q}, qpmul{0.7Q, 0.4Q};
  Vec omega{9, 9};
  real qpcurv = 0;
  bool exact_tie = false;  // the curvature passed is exactly the least acceptable

  // The gradient at the new point: y = kappa*H pq + a part orthogonal to pq,
  // so that y'pq = kappa*QPCURV.
  void set_change(real kappa) {
    const Vec hpq = hess_times(r, pq);
    gq2 = gq1;
    for (int64 i = 0; i < n; ++i) gq2[i] += kappa * hpq[i] + (i < 2 ? 0.25Q : 0.0Q);
  }
  Vec matvec(const Vec& cj, const Vec& v) const {
    return {cj[0] * v[0] + cj[2] * v[1] + cj[4] * v[2], cj[1] * v[0] + cj[3] * v[1] + cj[5] * v[2]};
  }
  void run() {
    Vec rpq(n, 0), hpq = hess_times(r, pq);
    for (int64 i = 1; i <= n; ++i)
      for (int64 j = i; j <= n; ++j) rpq[i - 1] += at(r, i, j) * pq[j - 1];
    qpcurv = dot(rpq, rpq);
    SQP::RFROBN = frobenius(r);
    const Vec cjdx1 = matvec(cjac1, pq), cjdx2 = matvec(cjac2, pq);
    real glf1 = dot(gq1, pq), glf2 = dot(gq2, pq);
    if (ncnln > 0) {
      glf1 -= dot(qpmul, cjdx1);
      glf2 -= dot(qpmul, cjdx2);
    }
    if (exact_tie) {
      glf1 = 0;
      glf2 = 0.1Q * qpcurv;
    }
    const std::vector<int64> kx{1, 2, 3};
    Vec zy(1), wrk1(n + 2), wrk2(n);
    SQP::SQBFGS(lsumry, true, n, ncnln, n, n, 2, 2, 1, n, kx.data(), alfa, glf1, glf2, qpcurv, cjac1.data(),
                cjac2.data(), cjdx1.data(), cjdx2.data(), cs1.data(), cs2.data(), gq1.data(), gq2.data(), hpq.data(),
                rpq.data(), qpmul.data(), r.data(), omega.data(), zy.data(), wrk1.data(), wrk2.data());
  }
  // Hbar s = y, relative to |y|.
  ::testing::AssertionResult secant() const {
    Vec s = pq;
    for (real& v : s) v *= alfa;
    const Vec hs = hess_times(r, s);
    Vec y(n);
    for (int64 i = 0; i < n; ++i) y[i] = gq2[i] - gq1[i];
    const real scale = fort::sqrt(dot(y, y));
    for (int64 i = 0; i < n; ++i)
      if (fort::abs(hs[i] - y[i]) > 1e-30Q * scale)
        return ::testing::AssertionFailure() << "component " << i << ": " << fort::to_string(hs[i]) << " vs "
                                             << fort::to_string(y[i]);
    return ::testing::AssertionSuccess();
  }
};

struct Case {
  std::string name;
  real alfa, kappa;  // curvature y's = kappa * QPCURV * ALFA (s = ALFA pq)
  bool modified;
  bool exact_tie = false;
};

TEST(QuasiNewtonUpdate, SecantConditionTriangleAndNorm) {
  qptest::reset_optimiser_settings(n, 0);
  const std::vector<Case> cases = {
      {"plain update", 1, 2, false},
      {"self-scaled (curvature at most ALFA times the least)", 2, 0.15Q, false},
      {"curvature exactly the least acceptable", 1, 0.1Q, false, true},
      {"curvature too small: raised and marked", 1, 0.01Q, true},
      {"negative curvature: raised and marked", 1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Update u;
    u.alfa = c.alfa;
    u.exact_tie = c.exact_tie;
    u.set_change(c.kappa);
    u.run();
    EXPECT_EQ(u.lsumry[0], c.modified ? 'M' : ' ');
    EXPECT_EQ(u.lsumry[2], 'C');
    if (!c.modified) {
      EXPECT_TRUE(u.secant());
    } else {
      // Still positive definite: every diagonal element of R is nonzero.
      for (int64 j = 1; j <= n; ++j) EXPECT_NE(at(u.r, j, j), 0);
    }
    for (int64 j = 1; j <= n; ++j)
      for (int64 i = j + 1; i <= n; ++i) EXPECT_TRUE(at(u.r, i, j) == 0);
    EXPECT_LE(fort::abs(SQP::RFROBN - frobenius(u.r)), 1e-30Q * frobenius(u.r));
    EXPECT_TRUE(u.omega[0] == 9 && u.omega[1] == 9);  // untouched without nonlinear constraints
  }
}

TEST(QuasiNewtonUpdate, PenaltiesOnTheConstraintsSupplyMissingCurvature) {
  // The Lagrangian has too little curvature along the step, but the term of
  // the second constraint adds some: a penalty on that constraint makes
  // the curvature of the augmented Lagrangian acceptable, and the update
  // satisfies the secant condition for its gradient change (GQ1 takes the
  // constraint terms).
  qptest::reset_optimiser_settings(n, 0);
  Update u;
  u.ncnln = 2;
  u.set_change(0.01Q);
  const Vec gq1_in = u.gq1;
  u.run();
  EXPECT_EQ(u.lsumry[0], ' ');
  EXPECT_TRUE(u.omega[0] == 0);  // its term takes curvature away
  EXPECT_GT(u.omega[1], 0);
  EXPECT_FALSE(u.gq1 == gq1_in);
  EXPECT_TRUE(u.secant());
}

TEST(QuasiNewtonUpdate, NoConstraintCanSupplyCurvature) {
  qptest::reset_optimiser_settings(n, 0);
  Update u;
  u.ncnln = 2;
  u.cs2 = {0.3Q, 0.4Q};  // both terms take curvature away
  u.set_change(0.01Q);
  u.run();
  EXPECT_EQ(u.lsumry[0], 'M');
  EXPECT_TRUE(u.omega[0] == 0 && u.omega[1] == 0);
}

}  // namespace
