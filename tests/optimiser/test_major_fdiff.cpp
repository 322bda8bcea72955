// Finite-difference estimates of the derivatives a caller's routine leaves
// unset: forward differences exact for linear functions, the one-sided
// second-order difference exact for quadratics, steps that turn away from the
// nearer bound, and a stop asked for by the caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_major_fdiff.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using Vec = std::vector<real>;
constexpr int64 n = 3;

// Objective 3 x1 - x2 + 2 x3 + q * (x1^2 + x1 x2 + 4 x3^2), gradient supplied
// only for the variables flagged in USER(1..3); IUSER(1) counts the calls,
// IUSER(2) > 0 asks to stop at that call, IUSER(3) is q (0 or 1).
void objfun(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRD, int64 NSTATE, int64* IUSER, real* USER) {
  EXPECT_EQ(MODE, 0);
  EXPECT_EQ(NSTATE, 0);
  ++IUSER[0];
  if (IUSER[1] > 0 && IUSER[0] == IUSER[1]) {
    MODE = -1;
    return;
  }
  const real q = static_cast<real>(IUSER[2]);
  OBJF = 3 * X[0] - X[1] + 2 * X[2] + q * (X[0] * X[0] + X[0] * X[1] + 4 * X[2] * X[2]);
  (void)N;
  (void)OBJGRD;
  (void)USER;
}
Vec gradient(const Vec& x, real q) {
  return {3 + q * (2 * x[0] + x[1]), -1 + q * x[0], 2 + q * 8 * x[2]};
}

// Two constraints: c1 = x1 x3 + x2 (Jacobian row (x3, 1, x1)), c2 = x2^2.
void confun(int64& MODE, int64, int64, int64, const int64* NEEDC, const real* X, real* C, real*, int64, int64* IUSER,
            real*) {
  EXPECT_EQ(MODE, 0);
  ++IUSER[3];
  if (NEEDC[0] > 0) C[0] = X[0] * X[2] + X[1];
  if (NEEDC[1] > 0) C[1] = X[1] * X[1];
}

struct Differences {
  Vec x{0.5Q, -2, 1.25Q}, bl{-10, -10, -10}, bu{10, 10, 10};
  Vec grad{9, 9, 9}, gradu{SQP::MISSING, 5, SQP::MISSING};
  Vec cjac = Vec(2 * n, 8), cjacu = Vec(2 * n, 7);
  Vec c{0, 0}, c1{0, 0}, c2{0, 0};
  Vec hforwd{1e-10Q, 1e-10Q, 1e-10Q}, hcntrl{1e-6Q, 1e-6Q, 1e-6Q};
  std::vector<int64> iuser{0, 0, 1, 0}, needc{0, 0};
  int64 ncnln = 0, inform = -99;
  real fdnorm = -1;

  real f(const Vec& p) const {
    const real q = static_cast<real>(iuser[2]);
    return 3 * p[0] - p[1] + 2 * p[2] + q * (p[0] * p[0] + p[0] * p[1] + 4 * p[2] * p[2]);
  }
  void run(bool centrl) {
    c = {x[0] * x[2] + x[1], x[1] * x[1]};
    SQP::SQFDDR(centrl, inform, 2, 2, n, ncnln, SQP::INFBND, 0, 0, fdnorm, f(x), confun, objfun, needc.data(),
                bl.data(), bu.data(), c.data(), c1.data(), c2.data(), cjac.data(), cjacu.data(), grad.data(),
                gradu.data(), hforwd.data(), hcntrl.data(), x.data(), nullptr, 0, iuser.data(), nullptr);
  }
};

void settings() {
  qptest::reset_optimiser_settings(n, 0);
  SQP::DIFMODE = 0;  // intervals per variable
  SQP::NJMISS = 0;
}

TEST(FiniteDifferences, ForwardExactForLinearSecondOrderExactForQuadratic) {
  struct Case {
    std::string name;
    bool centrl;
    int64 q;
    real tol;
  };
  for (const Case& c : {Case{"forward, linear", false, 0, 1e-23Q}, Case{"second order, quadratic", true, 1, 1e-22Q},
                        Case{"second order, linear", true, 0, 1e-22Q}}) {
    SCOPED_TRACE(c.name);
    settings();
    Differences d;
    d.iuser[2] = c.q;
    const Vec x0 = d.x;
    d.run(c.centrl);
    const Vec g = gradient(x0, static_cast<real>(c.q));
    EXPECT_EQ(d.inform, 0);
    EXPECT_LE(fort::abs(d.grad[0] - g[0]), c.tol) << fort::to_string(d.grad[0]);
    EXPECT_TRUE(d.grad[1] == 9);  // supplied: not estimated
    EXPECT_LE(fort::abs(d.grad[2] - g[2]), c.tol) << fort::to_string(d.grad[2]);
    EXPECT_TRUE(d.x == x0);
    EXPECT_EQ(d.iuser[0], c.centrl ? 4 : 2);
    // The largest step: h (1 + |x_j|) over the variables differenced.
    const real h = c.centrl ? 1e-6Q : 1e-10Q;
    EXPECT_TRUE(d.fdnorm == h * (1 + 1.25Q));
    // The caller's array keeps its markers.
    EXPECT_TRUE(d.gradu[0] == SQP::MISSING && d.gradu[2] == SQP::MISSING);
  }
}

TEST(FiniteDifferences, OneIntervalForAllVariablesWhenTheCallerGaveOne) {
  settings();
  SQP::DIFMODE = 1;
  Differences d;
  d.hforwd = {1, 1, 1};  // would be far too coarse
  SQP::SQFDDR(false, d.inform, 2, 2, n, 0, SQP::INFBND, 0, 1e-12Q, d.fdnorm, d.f(d.x), confun, objfun, nullptr,
              d.bl.data(), d.bu.data(), nullptr, nullptr, nullptr, nullptr, nullptr, d.grad.data(), d.gradu.data(),
              d.hforwd.data(), d.hcntrl.data(), d.x.data(), nullptr, 0, d.iuser.data(), nullptr);
  EXPECT_TRUE(d.fdnorm == 1e-12Q * (1 + 1.25Q));
  EXPECT_LE(fort::abs(d.grad[0] - gradient({0.5Q, -2, 1.25Q}, 1)[0]), 1e-10Q);
}

TEST(FiniteDifferences, StepTurnsAwayFromTheNearerBound) {
  // Objective evaluated only at displaced points: record where.
  static std::vector<real> seen;
  auto record = [](int64&, int64, const real* X, real& OBJF, real*, int64, int64*, real*) {
    seen.push_back(X[0]);
    OBJF = X[0];
  };
  struct Case {
    std::string name;
    real bl, bu;
    bool positive;
  };
  const real big = 9999900000.0Q;
  for (const Case& c : {Case{"midway between the bounds", -1, 1, true}, Case{"upper bound nearer", -5, 0.5Q, false},
                        Case{"only an upper bound", -big, 3, false}, Case{"no bounds", -big, big, true}}) {
    SCOPED_TRACE(c.name);
    settings();
    seen.clear();
    Vec x{0}, bl{c.bl}, bu{c.bu}, grad{0}, gradu{SQP::MISSING}, h{1e-8Q};
    int64 inform = -99;
    real fdnorm = 0;
    SQP::SQFDDR(false, inform, 1, 1, 1, 0, big, 0, 0, fdnorm, 0, confun, record, nullptr, bl.data(), bu.data(),
                nullptr, nullptr, nullptr, nullptr, nullptr, grad.data(), gradu.data(), h.data(), h.data(), x.data(),
                nullptr, 0, nullptr, nullptr);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0] > 0, c.positive);
    EXPECT_LE(fort::abs(grad[0] - 1), 1e-20Q);
  }
}

TEST(FiniteDifferences, NothingMissingCallsNothing) {
  settings();
  Differences d;
  d.gradu = {1, 2, 3};
  d.cjacu.assign(2 * n, 4);
  d.ncnln = 2;
  SQP::NJMISS = 0;
  d.run(true);
  EXPECT_EQ(d.inform, 0);
  EXPECT_EQ(d.iuser[0], 0);
  EXPECT_EQ(d.iuser[3], 0);
  EXPECT_TRUE(d.fdnorm == 0);
  EXPECT_TRUE(d.grad == Vec({9, 9, 9}));
}

TEST(FiniteDifferences, JacobianElementsMissingPerColumn) {
  // Row 1 is missing in column 1, row 2 in column 2, nothing in column 3:
  // one constraint call per column with a missing element, asking only for
  // the rows missing there; the objective gradient is complete.
  settings();
  Differences d;
  d.ncnln = 2;
  SQP::NJMISS = 2;
  d.gradu = {1, 2, 3};
  d.cjacu[0] = SQP::MISSING;      // (1,1)
  d.cjacu[1 + 2] = SQP::MISSING;  // (2,2)
  const Vec x0 = d.x;
  d.run(true);
  EXPECT_EQ(d.iuser[0], 0);
  EXPECT_EQ(d.iuser[3], 4);
  EXPECT_LE(fort::abs(d.cjac[0] - x0[2]), 1e-22Q);         // d c1 / d x1 = x3
  EXPECT_LE(fort::abs(d.cjac[3] - 2 * x0[1]), 1e-22Q);     // d c2 / d x2 = 2 x2
  EXPECT_TRUE(d.cjac[1] == 8 && d.cjac[2] == 8 && d.cjac[4] == 8 && d.cjac[5] == 8);
}

TEST(FiniteDifferences, StopAskedForByTheObjectiveLeavesThePointAsFound) {
  // The call for the second variable asks to stop: the first estimate is
  // kept and x is not left displaced.
  settings();
  Differences d;
  d.gradu = {SQP::MISSING, SQP::MISSING, SQP::MISSING};
  d.iuser[1] = 2;
  const Vec x0 = d.x;
  d.run(false);
  EXPECT_EQ(d.inform, -1);
  EXPECT_LE(fort::abs(d.grad[0] - gradient(x0, 1)[0]), 1e-8Q);
  EXPECT_TRUE(d.grad[1] == 9 && d.grad[2] == 9);
  EXPECT_TRUE(d.x == x0);
}

}  // namespace
