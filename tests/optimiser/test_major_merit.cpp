// The merit function of the major iterations and its penalty parameters, on a
// small problem with two nonlinear constraints:
//
//   minimise f(x) = x1 + x2   subject to   c1(x) = x1^2 + x2^2 <= 2,
//                                          c2(x) = x1 - x2 >= 0.
#include <gtest/gtest.h>

#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_major_linesearch.h"
#include "optimiser/sqp_major_merit.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using Vec = std::vector<real>;

real f(const Vec& x) { return x[0] + x[1]; }
Vec cons(const Vec& x) { return {x[0] * x[0] + x[1] * x[1], x[0] - x[1]}; }

void objfun(int64& MODE, int64, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real*) {
  OBJF = X[0] + X[1];
  if (MODE > 0) {
    OBJGRD[0] = 1;
    OBJGRD[1] = 1;
  }
}
void confun(int64& MODE, int64, int64, int64 LDCJ, const int64*, const real* X, real* C, real* CJAC, int64, int64*,
            real*) {
  C[0] = X[0] * X[0] + X[1] * X[1];
  C[1] = X[0] - X[1];
  if (MODE > 0) {
    CJAC[0] = 2 * X[0];
    CJAC[LDCJ] = 2 * X[1];
    CJAC[1] = 1;
    CJAC[1 + LDCJ] = -1;
  }
}

// One point of the major iterations with the quantities the subproblem leaves
// for the merit function: slacks, residuals CS = c - slack, the slack step
// DSLK = CJAC dx + CS, a multiplier step.
struct Point {
  Vec x{0.5Q, 1.5Q}, dx{-1, -2};
  Vec cmul{0.3Q, 0.1Q}, dlam{0.2Q, -0.05Q};
  Vec slk, cs, cjdx, dslk, rho{0, 0}, violn{0, 0};
  std::vector<int64> istate{0, 0, 0, 0};
  Point() {
    const Vec c = cons(x);
    slk = {2, 0};  // both constraints at their bounds
    cs = {c[0] - slk[0], c[1] - slk[1]};
    cjdx = {2 * x[0] * dx[0] + 2 * x[1] * dx[1], dx[0] - dx[1]};
    dslk = {cjdx[0] + cs[0], cjdx[1] + cs[1]};
  }
  // The merit function along the direction, multipliers and slacks moving
  // with the step.
  real merit(real a) const {
    Vec xa{x[0] + a * dx[0], x[1] + a * dx[1]};
    const Vec c = cons(xa);
    real v = f(xa);
    for (int i = 0; i < 2; ++i) {
      const real csa = c[i] - (slk[i] + a * dslk[i]);
      v += -(cmul[i] + a * dlam[i]) * csa + 0.5Q * SQP::SCALE * rho[i] * csa * csa;
    }
    return v;
  }
  real gdx() const { return dx[0] + dx[1]; }
};

void settings() {
  qptest::reset_optimiser_settings(2, 0);
  SQP::SCALE = 1;
  SQP::RHONRM = 0;
  SQP::RHOFAC = 1;
  SQP::RHOUP = true;
}

void merit(Point& p, bool feasqp, real qpcurv, real& objalf, real& grdalf) {
  Vec w1(2), w2(2);
  objalf = f(p.x);
  grdalf = p.gdx();
  SQP::SQMERT(feasqp, 2, 0, 2, objalf, grdalf, qpcurv, p.istate.data(), p.cjdx.data(), p.cmul.data(), p.cs.data(),
              p.dlam.data(), p.rho.data(), p.violn.data(), w1.data(), w2.data());
}

TEST(MeritFunction, ValueAndSlopeOfTheAugmentedLagrangian) {
  settings();
  Point p;
  p.rho = {3, 0.5Q};
  real objalf = 0, grdalf = 0;
  merit(p, true, 0, objalf, grdalf);  // no curvature to provide for: the penalties need not rise
  EXPECT_LE(fort::abs(objalf - p.merit(0)), 1e-30Q);
  const real h = 1e-9Q;
  const real slope = (p.merit(h) - p.merit(-h)) / (2 * h);
  EXPECT_LE(fort::abs(grdalf - slope), 1e-15Q) << fort::to_string(grdalf) << " " << fort::to_string(slope);
}

TEST(MeritFunction, PenaltiesRiseJustEnoughForSufficientDescent) {
  settings();
  Point p;
  const real qpcurv = 200;
  real objalf = 0, grdalf = 0;
  merit(p, true, qpcurv, objalf, grdalf);
  // From zero each parameter rises to its least value, which makes the slope
  // exactly -QPCURV/2.
  EXPECT_GT(p.rho[0], 4);
  EXPECT_GT(p.rho[1], 4);
  EXPECT_LE(fort::abs(grdalf + qpcurv / 2), 1e-30Q) << fort::to_string(grdalf);
  EXPECT_TRUE(SQP::SCALE == 1);
  EXPECT_LE(fort::abs(SQP::RHONRM - fort::sqrt(p.rho[0] * p.rho[0] + p.rho[1] * p.rho[1])), 1e-30Q);
  EXPECT_TRUE(SQP::RHOUP);
  EXPECT_TRUE(SQP::RHOFAC == 1);

  // With nothing more to provide for (the least values are 0), a parameter
  // above 4 falls to the root of itself times the damping factor, and the
  // fall of the norm after a rise doubles that factor.
  const Vec before = p.rho;
  merit(p, true, 0, objalf, grdalf);

  EXPECT_LT(p.rho[0], before[0]);
  EXPECT_TRUE(p.rho[0] == fort::sqrt(before[0] * 1));
  EXPECT_FALSE(SQP::RHOUP);
  EXPECT_TRUE(SQP::RHOFAC == 2);
  // A parameter falls only when the new value is below half the old.
  const Vec now = p.rho;
  merit(p, true, 0, objalf, grdalf);
  for (int i = 0; i < 2; ++i) {
    const real rhonew = fort::sqrt(now[i] * 2);
    EXPECT_TRUE(p.rho[i] == (rhonew < now[i] / 2 ? rhonew : now[i]));
  }
}

TEST(MeritFunction, InfeasibleSubproblemWeighsThePenaltyByTheReciprocalPrecision) {
  settings();
  Point p;
  p.rho = {3, 0.5Q};
  p.violn = {0.5Q, 0};
  real objalf = 0, grdalf = 0;
  merit(p, false, 10, objalf, grdalf);
  EXPECT_TRUE(p.rho[0] == 3 && p.rho[1] == 0.5Q);
  EXPECT_TRUE(SQP::SCALE == SQP::RECIPEPS);
  EXPECT_LE(fort::abs(objalf - p.merit(0)) / SQP::RECIPEPS, 1e-30Q);
  // The violated constraint expects its full linearised change.
  const real expect = p.gdx() - (p.dlam[0] * p.cs[0] + p.dlam[1] * p.cs[1]) +
                      (-p.cjdx[0] * p.cmul[0] + p.cs[1] * p.cmul[1]) -
                      SQP::RECIPEPS * (p.rho[0] * -p.cjdx[0] * p.cs[0] + p.rho[1] * p.cs[1] * p.cs[1]);
  EXPECT_LE(fort::abs(grdalf - expect) / SQP::RECIPEPS, 1e-30Q);
}

TEST(MeritFunction, NothingToDo) {
  // Without nonlinear constraints the objective is the merit function; with
  // residuals below the safe range the penalties are left alone.
  settings();
  Point p;
  real objalf = 7, grdalf = -3;
  SQP::SQMERT(true, 2, 0, 0, objalf, grdalf, 10, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr);
  EXPECT_TRUE(objalf == 7 && grdalf == -3);
  EXPECT_TRUE(SQP::RHOFAC == 1 && SQP::SCALE == 1 && SQP::RHONRM == 0);

  p.cs = {1e-200Q, -1e-200Q};
  p.rho = {3, 0.5Q};
  SQP::SCALE = 4;
  merit(p, true, 10, objalf, grdalf);
  EXPECT_TRUE(p.rho[0] == 3 && p.rho[1] == 0.5Q);
  EXPECT_TRUE(SQP::SCALE == 4 && SQP::RHONRM == 0);
}

TEST(MeritFunction, LineSearchValueIsTheMeritFunctionAtTheStepTaken) {
  settings();
  SQP::FUNPREC = fort::pow(SQP::MCHEPS(), 0.9Q);
  SQP::LOCQPW(14) = 1;
  SQP::LOCSQPW(12) = 3;
  SQP::LOCSQPW(21) = 5;
  Point p;
  const real qpcurv = 10;
  real objalf = 0, grdalf = 0;
  merit(p, true, qpcurv, objalf, grdalf);
  const real phi0 = p.merit(0);

  Vec x = p.x, x1 = p.x, c = cons(p.x), cjac(4), cjacu(4), grad(2), gradu(2), cmul = p.cmul, cs2(2), slk = p.slk;
  Vec cjdx2 = p.cjdx, qpmul{0.3Q, 0.1Q}, w(6);
  std::vector<int64> needc(2);
  int64 nfun = 0, ngrad = 0, inform = -99;
  real alfa = 1, alfbnd = 1, alfmax = 1, gdx = 0, glf2 = 0, objf = f(p.x);
  const real glf1 = p.gdx() - (p.cjdx[0] * qpmul[0] + p.cjdx[1] * qpmul[1]);
  const real dxnorm = fort::sqrt(5.0Q);
  SQP::SQLSRC(false, inform, 2, 2, 2, 2, nfun, ngrad, needc.data(), confun, objfun, alfa, alfbnd, alfmax, 0, dxnorm,
              SQP::FUNPREC, 0.9Q, gdx, grdalf, glf1, glf2, objf, objalf, qpcurv, 0, c.data(), cjac.data(),
              cjacu.data(), cjdx2.data(), p.cmul.data(), cmul.data(), p.cs.data(), cs2.data(), p.dx.data(),
              p.dlam.data(), p.dslk.data(), grad.data(), gradu.data(), qpmul.data(), p.rho.data(), p.slk.data(),
              slk.data(), x1.data(), x.data(), w.data(), 6, nullptr, nullptr);
  ASSERT_GE(inform, 1);
  ASSERT_LE(inform, 3);
  EXPECT_LT(objalf, phi0);
  EXPECT_LE(fort::abs(objalf - p.merit(alfa)), 1e-30Q);
  // The multipliers, slacks and residuals moved with the step.
  for (int i = 0; i < 2; ++i) {
    EXPECT_LE(fort::abs(cmul[i] - (p.cmul[i] + alfa * p.dlam[i])), 1e-32Q);
    EXPECT_LE(fort::abs(slk[i] - (p.slk[i] + alfa * p.dslk[i])), 1e-32Q);
    EXPECT_LE(fort::abs(cs2[i] - (cons(x)[i] - slk[i])), 1e-32Q);
  }
}

}  // namespace
