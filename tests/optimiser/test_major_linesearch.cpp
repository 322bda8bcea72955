// The largest step to the constraints and the line search on the merit
// function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_major_linesearch.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using Vec = std::vector<real>;

// ------------------------------------------------------------------ SQMXST
struct MaxStepCase {
  std::string name;
  int64 n, nclin, ncnln;
  Vec x, dx, ax, adx, anorm, slk, dslk, bl, bu;
  real alfmin, alfmax, dxnorm;
  real alfa;
  int64 inform;
};

TEST(MaximumStep, Cases) {
  qptest::reset_optimiser_settings(3, 1);
  const real big = SQP::INFBND;
  const real tiny = SQP::EPS90;  // the zero band of a variable with a unit step
  const std::vector<MaxStepCase> cases = {
      {"variable falling to its lower bound", 1, 0, 0, {0}, {-2}, {}, {}, {}, {}, {}, {-1}, {5}, 0, 10, 2, 0.5Q, 0},
      {"nothing met", 1, 0, 0, {0}, {-2}, {}, {}, {}, {}, {}, {-big}, {5}, 0, 10, 2, 10, 1},
      {"raised to the smallest step", 1, 0, 0, {0}, {1}, {}, {}, {}, {}, {}, {-1}, {0.3Q}, 1, 10, 1, 1, 0},
      {"smallest step above the largest", 1, 0, 0, {0}, {1}, {}, {}, {}, {}, {}, {-1}, {0.3Q}, 3, 2, 1, 3, 1},
      {"first of two equal ratios (the second is not looked at)", 2, 0, 0, {0, 0}, {1, 2}, {}, {}, {}, {}, {},
       {-1, -1}, {1, 2}, 0, 10, 1, 1, 0},
      {"a rate inside the zero band never limits", 1, 0, 0, {0}, {tiny / 2}, {}, {}, {}, {}, {}, {-1}, {1e-40Q}, 0,
       10, 1, 10, 1},
      {"a rate of exactly minus the band counts", 1, 0, 0, {0}, {-tiny}, {}, {}, {}, {}, {}, {-1e-40Q}, {1}, 0, 1e60Q,
       1, 1e-40Q / tiny, 0},
      {"a row already violated or on its bound is skipped", 2, 0, 0, {-2, 1}, {-1, 1}, {}, {}, {}, {}, {},
       {-1, -1}, {3, 1}, 0, 10, 1, 10, 1},
      {"linear row", 1, 1, 0, {0}, {0}, {2}, {3}, {4}, {}, {}, {-1, -1}, {1, 5}, 0, 10, 1, 1, 0},
      {"nonlinear slack", 1, 0, 1, {0}, {0}, {}, {}, {}, {1}, {-4}, {-1, -1}, {1, 5}, 0, 10, 1, 0.5Q, 0},
  };
  for (const MaxStepCase& c : cases) {
    SCOPED_TRACE(c.name);
    real alfa = -99;
    int64 inform = -99;
    SQP::SQMXST(inform, c.n, c.nclin, c.ncnln, alfa, c.alfmin, c.alfmax, big, c.dxnorm, c.anorm.data(),
                c.adx.data(), c.ax.data(), c.bl.data(), c.bu.data(), c.dslk.data(), c.dx.data(), c.slk.data(),
                c.x.data());
    EXPECT_TRUE(alfa == c.alfa) << fort::to_string(alfa);
    EXPECT_EQ(inform, c.inform);
  }
}

TEST(MaximumStep, LinearRowScaleWidensTheZeroBand) {
  // The same small rate limits a row of norm 0 but not one of norm 1e6.
  qptest::reset_optimiser_settings(1, 1);
  const real rate = 10 * SQP::EPS90;
  for (real anorm : {0.0Q, 1e6Q}) {
    const Vec x{0}, dx{0}, ax{0}, adx{rate}, bl{-1, -1}, bu{1, 1};
    real alfa = 0;
    int64 inform = 0;
    SQP::SQMXST(inform, 1, 1, 0, alfa, 0, 1e60Q, SQP::INFBND, 1, &anorm, adx.data(), ax.data(), bl.data(), bu.data(),
                nullptr, dx.data(), nullptr, x.data());
    EXPECT_EQ(inform, anorm == 0 ? 0 : 1);
  }
}

// ------------------------------------------------------------------ SQLSRC
// The objective of the line-search tests: f(x) = sum (x_i - c_i)^2 with c in
// USER(1..n); IUSER(1) counts calls, IUSER(2) > 0 asks to stop at that call.
void quadratic(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRD, int64, int64* IUSER, real* USER) {
  ++IUSER[0];
  if (IUSER[1] > 0 && IUSER[0] == IUSER[1]) {
    MODE = -1;
    return;
  }
  OBJF = 0;
  for (int64 i = 0; i < N; ++i) {
    const real d = X[i] - USER[i];
    OBJF += d * d;
    if (MODE > 0) OBJGRD[i] = 2 * d;
  }
}
// A constraint routine that must not be called.
void no_constraints(int64&, int64, int64, int64, const int64*, const real*, real*, real*, int64, int64*, real*) {
  ADD_FAILURE() << "constraint routine called";
}

struct LineSearch {
  int64 n = 2;
  Vec c{1, 2}, x1{0, 0}, dx{2, 4};  // f falls along dx to its minimum at step 1/2
  Vec x, grad, gradu, w;
  std::vector<int64> iuser{0, 0};
  int64 nfun = 0, ngrad = 0, inform = -99;
  real alfa = 1, alfbnd = 10, alfmax = 10, objf = 0, objalf = 0, gdx = 0, glf2 = 0;

  LineSearch() {
    qptest::reset_optimiser_settings(n, 0);
    SQP::FUNPREC = fort::pow(SQP::MCHEPS(), 0.9Q);
    SQP::LOCQPW(14) = 1;
    SQP::LOCSQPW(12) = 1;
    SQP::LOCSQPW(21) = 1;
    x = x1;
    grad.assign(2, 0);
    gradu.assign(2, 0);
    w.assign(4, 0);
  }
  // A negative slope given in FALSE_SLOPE replaces the true one.
  void run(bool needfd, real lstol, real false_slope = 0) {
    int64 mode = 2;
    real f0 = 0;
    Vec g0(2);
    quadratic(mode, n, x1.data(), f0, g0.data(), 0, iuser.data(), c.data());
    iuser[0] = 0;
    objf = f0;
    objalf = f0;
    const real grdalf = false_slope < 0 ? false_slope : g0[0] * dx[0] + g0[1] * dx[1];
    const real dxnorm = fort::sqrt(dx[0] * dx[0] + dx[1] * dx[1]);
    SQP::SQLSRC(needfd, inform, n, 0, 1, 1, nfun, ngrad, nullptr, no_constraints, quadratic, alfa, alfbnd, alfmax, 0,
                dxnorm, SQP::FUNPREC, lstol, gdx, grdalf, grdalf, glf2, objf, objalf, 0, 0, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, dx.data(), nullptr, nullptr, grad.data(), gradu.data(),
                nullptr, nullptr, nullptr, nullptr, x1.data(), x.data(), w.data(), 4, iuser.data(), c.data());
  }
};

TEST(LineSearch, FindsTheMinimumAlongTheDirectionWithGradients) {
  LineSearch ls;
  ls.run(false, 1e-4Q);
  EXPECT_EQ(ls.inform, 1);
  EXPECT_LE(fort::abs(ls.alfa - 0.5Q), 1e-30Q);
  // The point, objective and gradient belong to the step taken.
  for (int64 i = 0; i < 2; ++i) EXPECT_TRUE(ls.x[i] == ls.x1[i] + ls.alfa * ls.dx[i]);
  int64 mode = 2;
  real f = 0;
  Vec g(2);
  std::vector<int64> iu{0, 0};
  quadratic(mode, 2, ls.x.data(), f, g.data(), 0, iu.data(), ls.c.data());
  EXPECT_TRUE(ls.objf == f);
  EXPECT_TRUE(ls.objalf == f);
  EXPECT_TRUE(ls.grad[0] == g[0] && ls.grad[1] == g[1]);
  EXPECT_TRUE(ls.gdx == g[0] * ls.dx[0] + g[1] * ls.dx[1]);
  EXPECT_TRUE(ls.glf2 == ls.gdx);
  // One evaluation of value and gradient per trial.
  EXPECT_EQ(ls.nfun, ls.iuser[0]);
  EXPECT_EQ(ls.ngrad, ls.nfun);
}

TEST(LineSearch, ValuesOnlyWhenGradientsAreDifferenced) {
  LineSearch ls;
  ls.grad = {7, 7};
  ls.run(true, 1e-4Q);
  EXPECT_GE(ls.inform, 1);
  EXPECT_LE(ls.inform, 3);
  EXPECT_LE(fort::abs(ls.alfa - 0.5Q), 1e-3Q);
  EXPECT_GT(ls.nfun, 0);
  EXPECT_EQ(ls.ngrad, 0);
  EXPECT_TRUE(ls.grad[0] == 7 && ls.grad[1] == 7);
  EXPECT_TRUE(ls.gdx == 0);
}

TEST(LineSearch, StopRequestedByTheObjective) {
  // The third evaluation asks to stop: the point is that trial's, no best
  // point restored, and the interrupted trial is counted.
  LineSearch ls;
  ls.iuser[1] = 3;
  ls.alfmax = 1e10Q;
  ls.c = {100, 200};  // keep the search extrapolating
  ls.run(false, 1e-4Q);
  EXPECT_EQ(ls.inform, -1);
  EXPECT_EQ(ls.nfun, 3);
  for (int64 i = 0; i < 2; ++i) EXPECT_TRUE(ls.x[i] == ls.x1[i] + ls.alfa * ls.dx[i]);
  EXPECT_FALSE(ls.alfa == 0);
}

TEST(LineSearch, NoImprovementReturnsToTheStart) {
  // The direction points uphill although the slope given says otherwise (and
  // every trial's slope is steeper than that): no trial improves, and the
  // search ends where it began.
  LineSearch ls;
  ls.c = {-1, -2};
  ls.run(false, 0.9Q, -1);
  EXPECT_EQ(ls.inform, 6);
  EXPECT_TRUE(ls.alfa == 0);
  EXPECT_TRUE(ls.x[0] == 0 && ls.x[1] == 0);
  EXPECT_TRUE(ls.objf == 5 && ls.objalf == 5);
  EXPECT_GT(ls.nfun, 1);
}

}  // namespace
