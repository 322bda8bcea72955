// Derivatives by differences: the interval search of one variable, the
// verification of supplied gradients and Jacobians, and the intervals and
// estimates of the elements the caller leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_verify.h"
#include "test_sqpmin_support.h"

namespace {

using std::string;
using std::vector;
using namespace SQP;

// ------------------------------------------------------------ interval search

struct Search {
  bool done = false, first = true;
  int64 inform = -1, iter = 0;
  real cdest = 0, fdest = 0, sdest = 0, errbnd = -1, h, hopt, hphi = -1;
  vector<real> tried;  // every interval evaluated
  // Runs the search for f at xj from the interval h0 with the estimate hopt0.
  template <class F>
  Search(F f, real xj, real epsa, real funprec, real h0, real hopt0) : h(h0), hopt(hopt0) {
    const real fx = f(xj);
    while (!done) {
      tried.push_back(h);
      const real f1 = f(xj + h), f2 = f((xj + h) + h);
      FDHOPT(false, done, first, epsa, funprec, fx, xj, inform, iter, 3, cdest, fdest, sdest, errbnd, f1, f2, h,
             hopt, hphi);
    }
  }
};

real rel(real a, real b) { return fort::abs(a - b) / fort::abs(b); }

TEST(IntervalSearch, QuadraticFinishesAtOnceWithExactEstimates) {
  // SDCERR = EPSA / (0.25 |f''| H^2) = 5e-9 / 5e-7 lies in [0.001, 0.1].
  Search s([](real x) { return x * x; }, 1.0Q, 5.0E-9Q, 1.0E-31Q, 1.0E-3Q, 7.0Q);
  EXPECT_EQ(s.inform, 0);
  EXPECT_EQ(s.iter, 1);
  EXPECT_LT(rel(s.cdest, 2.0Q), 1.0E-28Q);  // the three-point formula is exact for a quadratic
  EXPECT_LT(rel(s.sdest, 2.0Q), 1.0E-24Q);
  EXPECT_EQ(s.hphi, 1.0E-3Q);
  EXPECT_LT(rel(s.hopt, 2.0Q * fort::sqrt(5.0E-9Q / 2.0Q)), 1.0E-24Q);  // the optimal forward interval
  EXPECT_LT(rel(s.errbnd, 1.0E-3Q), 1.0E-20Q);  // |forward - central| = H for x^2
}

TEST(IntervalSearch, ConstantFunctionLooksConstant) {
  Search s([](real) { return 3.0Q; }, 0.5Q, 1.0E-20Q, 1.0E-31Q, 1.0E-10Q, 1.0E-11Q);
  EXPECT_EQ(s.inform, 1);
  EXPECT_EQ(s.iter, 3);
  EXPECT_EQ(s.hphi, 1.0E-11Q);  // the caller's estimate
  EXPECT_EQ(s.fdest, 0.0Q);
  EXPECT_EQ(s.cdest, 0.0Q);
  EXPECT_EQ(s.sdest, 0.0Q);
  EXPECT_EQ(s.errbnd, 0.0Q);
  // The interval grows by FUNPREC**(-0.16)/4, about 2.28e4, at each step.
  ASSERT_EQ(s.tried.size(), 3u);
  EXPECT_LT(rel(s.tried[1] / s.tried[0], 22800.27Q), 1.0E-6Q);
}

TEST(IntervalSearch, LinearFunctionLooksLinear) {
  Search s([](real x) { return 3.0Q * x + 1.0Q; }, 0.5Q, 1.0E-20Q, 1.0E-31Q, 1.0E-8Q, 1.0E-9Q);
  EXPECT_EQ(s.inform, 2);
  EXPECT_EQ(s.hopt, 1.0E-8Q);  // the first interval, whose forward difference was acceptable
  EXPECT_EQ(s.hphi, 1.0E-8Q);
  EXPECT_EQ(s.sdest, 0.0Q);
  EXPECT_EQ(s.errbnd, 2.0Q * 1.0E-20Q / 1.0E-8Q);
  EXPECT_LT(rel(s.cdest, 3.0Q), 1.0E-20Q);
}

TEST(IntervalSearch, ReducingTooFarReturnsToThePreviousInterval) {
  // First step: truncation error too big (SDCERR 2e-6), the interval shrinks by
  // ten times the enlarging factor; there the cancellation error dominates.
  Search s([](real x) { return x * x; }, 1.0Q, 1.0E-12Q, 1.0E-31Q, 1.0E-3Q, 1.0Q);
  EXPECT_EQ(s.inform, 0);
  EXPECT_EQ(s.iter, 2);
  ASSERT_EQ(s.tried.size(), 2u);
  EXPECT_LT(rel(s.tried[0] / s.tried[1], 228002.7Q), 1.0E-6Q);
  EXPECT_EQ(s.h, 1.0E-3Q);
  EXPECT_EQ(s.hphi, 1.0E-3Q);
  EXPECT_LT(rel(s.sdest, 2.0Q), 1.0E-20Q);  // the estimates of the previous interval
  EXPECT_LT(rel(s.fdest, 2.0Q), 1.0E-7Q);   // the forward difference of the last one
}

// ------------------------------------------------------------ verifiers

// The objective of the verifier tests: a quadratic with a supplied gradient
// that may carry an error, recording every point it is called at.
struct Objective {
  vector<real> wrong = {0, 0, 0, 0};  // added to the gradient elements
  vector<vector<real>> points;
  int64 stop_at = -1;  // call number that asks to stop
  bool ignore_last = false;  // the objective does not depend on the last variable
};
Objective g_obj;

real quad(const real* x, int64 n) {
  real f = 0;
  if (g_obj.ignore_last) --n;
  for (int64 i = 1; i <= n; ++i) f = f + static_cast<real>(i) * x[i - 1] * x[i - 1];
  return f + x[0];
}

void objfun(int64& MODE, int64 N, const real* X, real& OBJF, real* G, int64, int64*, real*) {
  g_obj.points.emplace_back(X, X + N);
  if (static_cast<int64>(g_obj.points.size()) == g_obj.stop_at) {
    MODE = -7;
    return;
  }
  if (MODE != 1) OBJF = quad(X, N);
  if (MODE != 0)
    for (int64 i = 1; i <= N; ++i)
      G[i - 1] = (g_obj.ignore_last && i == N ? 0.0Q : 2.0Q * static_cast<real>(i) * X[i - 1]) +
                 (i == 1 ? 1.0Q : 0.0Q) + g_obj.wrong[static_cast<std::size_t>(i - 1)];
}

class Verify : public sqpdrv_test::AdvisoryFixture {
 protected:
  void SetUp() override {
    AdvisoryFixture::SetUp();
    sqpdrv_test::set_eps_powers();
    FUNPREC_ = EPS90;
    NOUT = sqpdrv_test::kAdvUnit;
    g_obj = Objective{};
  }
  // Verifies the gradient at x with the given bounds and print level.
  int64 check_gradient(vector<real> x, const vector<real>& bl, const vector<real>& bu, int64 print) {
    const int64 n = static_cast<int64>(x.size());
    VFYRANGE(1) = 1;
    VFYRANGE(2) = n;
    vector<real> grad(x.size()), gradu(x.size()), dx(x.size()), wrk(x.size());
    int64 mode = 2;
    real f = 0;
    objfun(mode, n, x.data(), f, gradu.data(), 1, nullptr, nullptr);
    grad = gradu;
    g_obj.points.clear();
    real xnorm = 0;
    for (real v : x) xnorm = xnorm + v * v;
    xnorm = fort::sqrt(xnorm);
    int64 inform = -99;
    FDCHKG(inform, print, n, 1.0E10Q, FUNPREC_, EPS33, fort::sqrt(FUNPREC_), f, xnorm, objfun, bl.data(), bu.data(),
           grad.data(), gradu.data(), dx.data(), x.data(), wrk.data(), nullptr, nullptr);
    if (inform >= 0) {
      EXPECT_EQ(gradu, grad) << "the caller's gradient is restored";
      for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i], x0_[i]) << "x is restored";
    }
    return inform;
  }
  int64 check_gradient_at(vector<real> x, int64 print) {
    x0_ = x;
    const vector<real> none_lo(x.size(), -1.0E20Q), none_hi(x.size(), 1.0E20Q);
    return check_gradient(x, none_lo, none_hi, print);
  }
  real FUNPREC_ = 0;
  vector<real> x0_;
};

TEST_F(Verify, LargeGradientErrorsAreReportedAtEveryPrintLevel) {
  struct Case {
    int64 level;
    vector<real> wrong;
    int64 inform;
  } cases[] = {
      {3, {0, 0, 0}, 0},
      {0, {0, 0, 0}, 0},
      // The worst element is found wrong although the last one examined is right.
      {1, {0, 50, 0}, 1},
      {3, {0, 50, 0}, 1},
      // Only the directional test at level 0: the error shows there too.
      {0, {0, 50, 0}, 1},
      // A small error is "BAD?" in the table but not a large error.
      {3, {0, 1.0E-6Q, 0}, 0},
      {2, {0, 50, 0}, 0},  // level 2 checks the Jacobian only
      {-1, {0, 50, 0}, 0},
  };
  for (const Case& c : cases) {
    for (int64 print : {0, 1}) {
      VFYCUR = c.level;
      g_obj.wrong = c.wrong;
      g_obj.wrong.push_back(0);
      EXPECT_EQ(check_gradient_at({0.3Q, -1.2Q, 2.0Q}, print), c.inform) << "level " << c.level << " print " << print
                                                                           << " case " << (&c - cases);
    }
  }
}

TEST_F(Verify, GradientTableAndSummaries) {
  // f = x1^2 + 2 x2^2 + x1 at (1, 2); the supplied df/dx2 is 9 instead of 8.
  VFYCUR = 3;
  g_obj.wrong = {0, 1, 0, 0};
  fresh_lines();
  EXPECT_EQ(check_gradient_at({1.0Q, 2.0Q}, 5), 0);
  EXPECT_EQ(fresh_lines(),
            (vector<string>{
                " ",
                " ",
                " Verification of the objective gradients.",
                " ----------------------------------------",
                " ",
                " XXX  The objective gradients seem to be incorrect.",
                " ",
                " Directional derivative of the objective   -2.55000000D+00",
                " Difference approximation                  -2.10000000D+00",
                " ",
                " ",
                "    J    X(J)     DX(J)           G(J)           Difference approxn  Itns",
                " ",
                "    1  1.00D+00  3.16D-15    3.00000000D+00    3.00000000D+00    OK     1",
                "    2  2.00D+00  2.23D-15    9.00000000D+00    8.00000000D+00  BAD?     1",
                " ",
                " XXX  There seem to be     1  incorrect objective gradients out of the     2",
                "        set in cols     1  through     2",
                " ",
                " The largest relative error was    1.00D-01   in element     2",
                " ",
            }));
}

TEST_F(Verify, GradientTrialPointsStayInsideTheBounds) {
  // x1 at its lower bound, x2 fixed, x3 just below its upper bound, x4 free;
  // the objective is linear in x1 + x3, so the interval search enlarges its
  // steps as far as it can.
  VFYCUR = 3;
  const vector<real> bl = {0.0Q, 2.0Q, -5.0Q, -1.0E20Q}, bu = {1.0E20Q, 2.0Q, 1.0E-9Q, 1.0E20Q};
  x0_ = {0.0Q, 2.0Q, 0.0Q, 0.7Q};
  const int64 inform = check_gradient(x0_, bl, bu, 0);
  EXPECT_EQ(inform, 0);
  ASSERT_FALSE(g_obj.points.empty());
  for (const vector<real>& p : g_obj.points)
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_GE(p[i], bl[i]) << i;
      EXPECT_LE(p[i], bu[i]) << i;
    }
  bool moved_x3 = false;
  for (const vector<real>& p : g_obj.points) moved_x3 = moved_x3 || p[2] != 0.0Q;
  EXPECT_TRUE(moved_x3) << "a variable close to a bound is still checked";
}

TEST_F(Verify, UserStopEndsTheCheck) {
  VFYCUR = 3;
  g_obj.stop_at = 3;  // the third call after the first evaluation
  EXPECT_EQ(check_gradient_at({0.3Q, -1.2Q}, 0), -7);
  EXPECT_EQ(g_obj.points.size(), 3u) << "no call after the stop";
}

// ------------------------------------------------------------ constraint Jacobian

// c1 = x1 x2, c2 = x1^2 + x2 - x3; element (2, 1) may carry an error.
struct Constraints {
  real wrong21 = 0;
  bool skip_13 = false;  // leave element (1, 3) unset
  vector<vector<real>> points;
};
Constraints g_con;

void confun(int64& MODE, int64, int64, int64 LDCJ, const int64* NEEDC, const real* X, real* C, real* CJ, int64,
            int64*, real*) {
  g_con.points.emplace_back(X, X + 3);
  if (NEEDC[0] > 0) C[0] = X[0] * X[1];
  if (NEEDC[1] > 0) C[1] = X[0] * X[0] + X[1] - X[2];
  if (MODE != 2) return;
  auto cj = [&](int64 i, int64 j) -> real& { return CJ[(j - 1) * LDCJ + (i - 1)]; };
  if (NEEDC[0] > 0) {
    cj(1, 1) = X[1];
    cj(1, 2) = X[0];
    if (!g_con.skip_13) cj(1, 3) = 0.0Q;
  }
  if (NEEDC[1] > 0) {
    cj(2, 1) = 2.0Q * X[0] + g_con.wrong21;
    cj(2, 2) = 1.0Q;
    cj(2, 3) = -1.0Q;
  }
}

class VerifyJacobian : public Verify {
 protected:
  int64 check(int64 derlevel, int64 print, vector<real> x, const vector<real>& bl, const vector<real>& bu,
              int64 first_col = 1) {
    const int64 n = 3, m = 2, ld = 3;
    VFYRANGE(3) = first_col;
    VFYRANGE(4) = n;
    vector<real> c(2), c1(2), cjac(static_cast<std::size_t>(ld * n), MISSING), cjacu = cjac, cjdx(2), dx(3), err(2),
        wrk(3);
    vector<int64> needc = {1, 1};
    int64 mode = 2;
    confun(mode, m, n, ld, needc.data(), x.data(), c.data(), cjacu.data(), 1, nullptr, nullptr);
    for (int64 j = 1; j <= n; ++j)
      for (int64 i = 1; i <= m; ++i)
        cjac[static_cast<std::size_t>((j - 1) * m + (i - 1))] = cjacu[static_cast<std::size_t>((j - 1) * ld + (i - 1))];
    g_con.points.clear();
    const vector<real> x0 = x;
    int64 inform = -99;
    FDCHKJ(inform, derlevel, print, 6, n, m, m, ld, 1.0E10Q, FUNPREC_, EPS33, fort::sqrt(FUNPREC_), 1.0Q, confun,
           needc.data(), bl.data(), bu.data(), c.data(), c1.data(), cjac.data(), cjacu.data(), cjdx.data(), dx.data(),
           err.data(), x.data(), wrk.data(), nullptr, nullptr);
    EXPECT_EQ(x, x0);
    for (int64 j = 1; j <= n; ++j)
      for (int64 i = 1; i <= m; ++i)
        EXPECT_EQ(cjacu[static_cast<std::size_t>((j - 1) * ld + (i - 1))],
                  cjac[static_cast<std::size_t>((j - 1) * m + (i - 1))])
            << "the caller's Jacobian is a copy of the one verified";
    return inform;
  }
  int64 check_free(int64 derlevel, int64 print, int64 first_col = 1) {
    return check(derlevel, print, {0.4Q, -0.7Q, 1.1Q}, vector<real>(3, -1.0E20Q), vector<real>(3, 1.0E20Q),
                 first_col);
  }
};

TEST_F(VerifyJacobian, LargeErrorsAreReportedAtEveryPrintLevel) {
  struct Case {
    int64 level, derlevel;
    real wrong;
    int64 inform;
    int64 first_col = 1;
  } cases[] = {
      {2, 3, 0, 0},  {3, 2, 0, 0},   {2, 3, 40, 1}, {3, 2, 40, 1}, {0, 3, 40, 1},
      {1, 3, 40, 0},  // level 1 checks the objective only
      {2, 3, 1.0E-6Q, 0},
      // The wrong element lies outside the columns of the element check: the
      // directional test's verdict stands.
      {2, 3, 40, 1, 2},
  };
  for (const Case& c : cases)
    for (int64 print : {0, 1}) {
      VFYCUR = c.level;
      g_con = Constraints{};
      g_con.wrong21 = c.wrong;
      EXPECT_EQ(check_free(c.derlevel, print, c.first_col), c.inform)
          << c.level << " " << c.derlevel << " " << print << " " << c.first_col;
    }
}

TEST_F(VerifyJacobian, UnsetElementsAreSkippedAndPointsStayInside) {
  VFYCUR = 3;
  g_con = Constraints{};
  g_con.skip_13 = true;
  // x1 at its upper bound, x2 fixed, x3 free.
  const vector<real> bl = {-1.0Q, 0.5Q, -1.0E20Q}, bu = {0.4Q, 0.5Q, 1.0E20Q};
  fresh_lines();
  EXPECT_EQ(check(3, 1, {0.4Q, 0.5Q, 1.1Q}, bl, bu), 0);
  for (const vector<real>& p : g_con.points)
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_GE(p[i], bl[i]) << i;
      EXPECT_LE(p[i], bu[i]) << i;
    }
  const vector<string> out = fresh_lines();
  // Column 2 is fixed and element (1, 3) unset: three elements examined.
  const string summary = "      3  Jacobian elements out of the     3";
  auto it = std::find(out.begin(), out.end(), summary);
  ASSERT_NE(it, out.end());
  ASSERT_NE(it + 1, out.end());
  EXPECT_EQ(*(it + 1), "         set in cols     1  through     3  seem to be ok.");
}

// ------------------------------------------------------------ intervals

class Intervals : public Verify {
 protected:
  // Runs the interval computation for the objective alone at x, with the
  // gradient elements in `unset` left out.
  int64 run(vector<real> x, const vector<int64>& unset, int64& derlevel, int64 print, vector<real>& grad,
            vector<real>& gradu, vector<real>& hf, vector<real>& hc, real& fdnorm) {
    const int64 n = static_cast<int64>(x.size());
    gradu.assign(x.size(), 0);
    int64 mode = 2;
    real f = 0;
    objfun(mode, n, x.data(), f, gradu.data(), 1, nullptr, nullptr);
    g_obj.points.clear();
    NGMISS = 0;
    for (int64 j : unset) {
      gradu[static_cast<std::size_t>(j - 1)] = MISSING;
      ++NGMISS;
    }
    grad = gradu;
    NJMISS = 0;
    vector<real> y(x.size()), bl(x.size(), -1.0E20Q), bu(x.size(), 1.0E20Q);
    const vector<real> x0 = x;
    int64 inform = -99;
    FDINTV(inform, print, derlevel, n, 0, 1, 1, 1.0E10Q, FUNPREC_, fdnorm, f, nullptr, objfun, nullptr, bl.data(),
           bu.data(), nullptr, nullptr, nullptr, nullptr, nullptr, grad.data(), gradu.data(), hf.data(), hc.data(),
           x.data(), y.data(), nullptr, nullptr);
    if (inform >= 0) {
      EXPECT_EQ(x, x0);
    }
    return inform;
  }
};

TEST_F(Intervals, MissingElementsGetEstimatesAndIntervals) {
  DIFMODE = 0;
  int64 derlevel = 0;
  vector<real> grad, gradu, hf(3, -1), hc(3, -1);
  real fdnorm = -1;
  // f = x1^2 + 2 x2^2 + 3 x3^2 + x1: element 2 is left out.
  ASSERT_EQ(run({0.5Q, -1.5Q, 2.0Q}, {2}, derlevel, 0, grad, gradu, hf, hc, fdnorm), 0);
  EXPECT_LT(rel(grad[1], -6.0Q), 1.0E-12Q);
  EXPECT_EQ(gradu[1], MISSING) << "not constant: still to be differenced";
  EXPECT_EQ(NGMISS, 1);
  EXPECT_EQ(derlevel, 0);
  EXPECT_GT(hf[1], 0.0Q);
  EXPECT_GT(hc[1], hf[1]);
  EXPECT_EQ(hf[0], 0.0Q);  // columns without missing elements get no interval
  EXPECT_EQ(hc[2], 0.0Q);
  EXPECT_LT(rel(fdnorm, hf[1] * 2.5Q), 1.0E-30Q);  // the largest absolute interval
}

TEST_F(Intervals, ConstantElementsAreConfirmedAndRaiseTheLevel) {
  DIFMODE = 0;
  int64 derlevel = 0;
  vector<real> grad, gradu, hf(4), hc(4);
  real fdnorm = 0;
  // The objective does not depend on x4: its left-out element is a constant 0,
  // confirmed at a second point and handed to the caller as if supplied.
  g_obj.ignore_last = true;
  fresh_lines();
  ASSERT_EQ(run({0.5Q, -1.5Q, 2.0Q, 0.25Q}, {4}, derlevel, 1, grad, gradu, hf, hc, fdnorm), 0);
  EXPECT_EQ(gradu[3], 0.0Q);
  EXPECT_EQ(grad[3], 0.0Q);
  EXPECT_EQ(NGMISS, 0);
  EXPECT_EQ(derlevel, 3);
  EXPECT_EQ(fresh_lines(), (vector<string>{
                               " ",
                               " ",
                               " Computation of the finite-difference intervals",
                               " ----------------------------------------------",
                               " ",
                               "    1  constant  objective gradient elements assigned.",
                               " ",
                               " ",
                               " All missing Jacobian elements are constants.",
                               " Derivative level increased to    2",
                               " ",
                               " ",
                               " All missing objective gradients are constants.",
                               " Derivative level increased to    3",
                           }));
  // A zero derivative of a function that does depend on the variable is no
  // constant: x4 = 0 for the full objective.
  g_obj.ignore_last = false;
  derlevel = 0;
  ASSERT_EQ(run({0.5Q, -1.5Q, 2.0Q, 0.0Q}, {4}, derlevel, 0, grad, gradu, hf, hc, fdnorm), 0);
  EXPECT_EQ(gradu[3], MISSING);
  EXPECT_EQ(NGMISS, 1);
  EXPECT_EQ(derlevel, 0);
}

TEST_F(Intervals, SuppliedIntervalsAreCheckedOnly) {
  DIFMODE = 2;
  int64 derlevel = 0;
  vector<real> grad, gradu, hf = {1.0E-8Q, 1.0E-8Q, 0.0Q}, hc = {1.0E-6Q, 1.0E-6Q, -1.0Q};
  real fdnorm = 0;
  fresh_lines();
  ASSERT_EQ(run({0.5Q, -1.5Q, 2.0Q}, {1, 2, 3}, derlevel, 0, grad, gradu, hf, hc, fdnorm), 0);
  EXPECT_EQ(fresh_lines(),
            (vector<string>{" XXX     3-th difference interval   0.00D+00 replaced by   1.39D-17",
                            " XXX     3-th central-difference interval  -1.00D+00 replaced by   7.48D-12"}));
  EXPECT_EQ(hf[2], EPS50);
  EXPECT_EQ(hc[2], EPS33);
  EXPECT_EQ(hf[0], 1.0E-8Q);
  EXPECT_TRUE(g_obj.points.empty()) << "nothing is evaluated";
}

}  // namespace
