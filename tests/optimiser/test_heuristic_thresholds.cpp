// The fixed thresholds of the optimiser's heuristics (the factor reset, the
// zero bands and the unit-step rounding of the maximum step, the self-scaling
// of the update, the step searches and the line search's curvature test, the
// convergence tests, the count of infeasible subproblems, the
// difference-interval search and the derivative checks), each tried just
// inside and just outside its limit. A solve sees them only blurred: a limit
// ten times off or a strict comparison turned inclusive still converges,
// through other iterations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_major_bfgs.h"
#include "optimiser/sqp_major_linesearch.h"
#include "optimiser/sqp_major_loop.h"
#include "optimiser/sqp_major_reset.h"
#include "optimiser/sqp_major_stepsearch.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_verify.h"
#include "test_major_support.h"
#include "test_qp_support.h"

namespace {

using Vec = std::vector<real>;

// ------------------------------------------------------------- factor reset
// R is rebuilt when its condition DRMAX/DRMIN exceeds RCNDBD, or when its norm
// RFROBN exceeds 100*sqrt(N)*DRMAX.
struct ResetCase {
  std::string name;
  real rcndbd, rfrobn;
  bool reset;
};

TEST(HeuristicThresholds, FactorResetOnEachSideOfItsTwoLimits) {
  // N = 4, so 100*sqrt(N)*DRMAX = 200*8 = 1600; the condition is 8/2 = 4.
  constexpr int64 n = 4, ldr = 5;
  Vec r(ldr * n, 0);
  const real diag[n] = {-8, 4, 2, -2};  // magnitudes count
  for (int64 j = 0; j < n; ++j) r[static_cast<std::size_t>(j * (ldr + 1))] = diag[j];
  r[static_cast<std::size_t>(3 * ldr)] = 1e6Q;  // off the diagonal: only RFROBN speaks for it
  const real above = 1 + 1e-30Q;
  const std::vector<ResetCase> cases = {
      {"well conditioned, small norm", 100, 10, false},
      {"condition exactly the bound", 4, 10, false},
      {"condition just above the bound", 4 / above, 10, true},
      {"norm ten times the diagonal scale", 100, 160, false},
      {"norm exactly 100 sqrt(N) DRMAX", 100, 1600, false},
      {"norm just above 100 sqrt(N) DRMAX", 100, 1600 * above, true},
      {"norm ten times the limit", 100, 16000, true},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    qptest::reset_optimiser_settings(n, 0);
    SQP::RCNDBD = c.rcndbd;
    SQP::RFROBN = c.rfrobn;
    real cond = -1;
    EXPECT_EQ(SQP::detail::r_too_ill_conditioned(n, r.data(), ldr, cond), c.reset);
    EXPECT_TRUE(cond == 4);
    EXPECT_TRUE(SQP::DRMAX == 8 && SQP::DRMIN == 2);
  }
  // The norm limit grows with sqrt(N), not with N: one variable, limit 100.
  qptest::reset_optimiser_settings(1, 0);
  SQP::RCNDBD = 100;
  real cond = -1;
  const real one = 1;
  for (auto [rfrobn, reset] : {std::pair<real, bool>{100, false}, {100 * above, true}}) {
    SQP::RFROBN = rfrobn;
    EXPECT_EQ(SQP::detail::r_too_ill_conditioned(1, &one, 1, cond), reset) << fort::to_string(rfrobn);
  }
}

// ------------------------------------------------------------- maximum step
// A rate of change counts as zero when it lies within EPS90*(row scale)*DXNORM
// of zero, on either side and at its edge; the row scale is 1 for a variable
// and a nonlinear slack, 1 + ANORM(i) for linear row i. Each case has one
// constraint with a bound 1e-40 away, which limits the step unless its rate
// counts as zero.
struct BandCase {
  std::string name;
  int64 nclin, ncnln;
  real anorm, rate_in_bands;  // rate as a multiple of EPS90 * DXNORM
  bool limits;
};

TEST(HeuristicThresholds, MaximumStepZeroBandOfEachKindOfRow) {
  const real dxnorm = 4;
  const std::vector<BandCase> cases = {
      {"variable: a rising rate at the band's edge is zero", 0, 0, 0, 1, false},
      {"variable: just outside the band", 0, 0, 0, 1 + 1e-30Q, true},
      {"variable: a falling rate at the band's edge counts", 0, 0, 0, -1, true},
      {"linear row of norm 0: the band is still EPS90 wide", 1, 0, 0, 0.5Q, false},
      {"linear row of norm 3: band 4 EPS90", 1, 0, 3, 4, false},
      {"linear row of norm 3: just outside", 1, 0, 3, 4 * (1 + 1e-30Q), true},
      {"linear row of norm 3: falling at the edge", 1, 0, 3, -4, true},
      {"nonlinear slack: band EPS90", 0, 1, 0, 0.5Q, false},
      {"nonlinear slack: just outside", 0, 1, 0, 1 + 1e-30Q, true},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    qptest::reset_optimiser_settings(1, c.nclin);
    const real rate = c.rate_in_bands * SQP::EPS90 * dxnorm;
    // One variable; the constraint under test is the last row.
    Vec x{0}, dx{0}, ax(1, 0), adx(1, 0), slk(1, 0), dslk(1, 0), anorm{c.anorm};
    if (c.nclin == 0 && c.ncnln == 0) dx[0] = rate;
    if (c.nclin == 1) adx[0] = rate;
    if (c.ncnln == 1) dslk[0] = rate;
    const int64 rows = 1 + c.nclin + c.ncnln;
    Vec bl(rows, -SQP::INFBND), bu(rows, SQP::INFBND);
    bl.back() = -1e-40Q;
    bu.back() = 1e-40Q;
    real alfa = -99;
    int64 inform = -99;
    SQP::SQMXST(inform, 1, c.nclin, c.ncnln, alfa, 0, 1e60Q, SQP::INFBND, dxnorm, anorm.data(), adx.data(),
                ax.data(), bl.data(), bu.data(), dslk.data(), dx.data(), slk.data(), x.data());
    EXPECT_EQ(inform, c.limits ? 0 : 1);
    if (c.limits) {
      EXPECT_TRUE(alfa == 1e-40Q / fort::abs(rate)) << fort::to_string(alfa);
    }
  }
}

// ------------------------------------------------------------- BFGS update
// The update is self-scaled when the curvature along the step, CURVL, is at
// most ALFA times the least acceptable, TINYCL = QPCURV/10: the old part of
// the Hessian is scaled by eta^2 = CURVL/(ALFA*QPCURV). Hbar = R'R after the
// update must be eta^2 (H - Hp p'H/p'Hp) + y y'/(ALFA*CURVL).
TEST(HeuristicThresholds, SelfScaledUpdateUpToAlfaTimesTheLeastCurvature) {
  constexpr int64 n = 2;
  const real alfa = 2;
  for (auto [factor, scaled] : {std::pair<real, bool>{1, true}, {1 + 1e-30Q, false}, {0.5Q, true}}) {
    SCOPED_TRACE(fort::to_string(factor));
    qptest::reset_optimiser_settings(n, 0);
    Vec r{2, 0, 0.5Q, 1};  // upper triangular, by columns
    const Vec pq{1, -1};
    const Vec rpq0{2 * pq[0] + 0.5Q * pq[1], pq[1]};
    const Vec hpq0{2 * rpq0[0], 0.5Q * rpq0[0] + rpq0[1]};  // R'(R p)
    const real qpcurv = rpq0[0] * rpq0[0] + rpq0[1] * rpq0[1];
    Vec rpq = rpq0, hpq = hpq0;
    Vec gq1{0.3Q, -0.2Q};
    const Vec gq2{1.1Q, 0.4Q};
    // CURVL = GLF2 - GLF1 = factor * ALFA * TINYCL
    const real curvl = (alfa * (0.1Q * qpcurv)) * factor;
    const real glf1 = 0, glf2 = curvl;
    SQP::RFROBN = 3;
    char lsumry[5] = {' ', ' ', ' ', ' ', ' '};
    const std::vector<int64> kx{1, 2};
    Vec zy(1), wrk1(n), wrk2(n), omega(1);
    SQP::SQBFGS(lsumry, true, n, 0, n, n, 1, 1, 1, n, kx.data(), alfa, glf1, glf2, qpcurv, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, gq1.data(), gq2.data(), hpq.data(), rpq.data(), nullptr, r.data(),
                omega.data(), zy.data(), wrk1.data(), wrk2.data());
    EXPECT_EQ(lsumry[0], ' ');  // never below the least curvature here

    const real eta2 = scaled ? curvl / (alfa * qpcurv) : 1.0Q;
    const real h0[n][n] = {{4, 1}, {1, 1.25Q}};
    const Vec y{gq2[0] - 0.3Q, gq2[1] + 0.2Q};
    for (int64 i = 0; i < n; ++i)
      for (int64 j = 0; j < n; ++j) {
        real hbar = 0;  // column i of R times column j
        for (int64 k = 0; k <= std::min(i, j); ++k)
          hbar += r[static_cast<std::size_t>(k + i * n)] * r[static_cast<std::size_t>(k + j * n)];
        const real expected = eta2 * (h0[i][j] - hpq0[i] * hpq0[j] / qpcurv) + y[i] * y[j] / (alfa * curvl);
        EXPECT_LE(fort::abs(hbar - expected), 1e-30Q * fort::abs(expected)) << i << "," << j;
      }
  }
}

// ------------------------------------------------------------- step search
using Fn = std::function<real(real)>;

struct SearchEnd {
  int64 inform = -99;
  real alfbst = 0, tolabs = 0;
  std::vector<real> trials;
};

// One search with slopes (or with values only) from step 0 along f, as the
// line search drives it; TOLREL and TOLTNY are `tol` like the first TOLABS.
SearchEnd search(bool values_only, const Fn& f, const Fn& g, real alfa, real epsaf, real tol) {
  SQP::reset_state();
  SQP::MCHSET();
  SearchEnd e;
  bool done = false, first = true, imprvd = false;
  real xtry = 0, ftry = 0, gtry = 0, fbest = 0, gbest = 0;
  const real alfmax = 10, lstol = 0.9Q, oldf = f(0), oldg = g(0);
  e.tolabs = tol;
  for (int k = 0; k < 100 && !done; ++k) {
    if (values_only)
      SQP::SQSTPF(false, done, first, imprvd, e.inform, alfmax, 0, epsaf, lstol, xtry, ftry, oldf, oldg, e.tolabs, tol,
                  tol, alfa, e.alfbst, fbest);
    else
      SQP::SQSTPD(false, done, first, imprvd, e.inform, alfmax, epsaf, lstol, xtry, ftry, gtry, oldf, oldg, e.tolabs,
                  tol, tol, alfa, e.alfbst, fbest, gbest);
    if (done) break;
    e.trials.push_back(alfa);
    ftry = f(alfa);
    gtry = g(alfa);
  }
  return e;
}

TEST(HeuristicThresholds, SufficientDecreaseIsATenThousandthOfTheSlope) {
  // f(a) = -a + (2 - 3d) a^2 + (2d - 1) a^3 has slope -1 at 0, a stationary
  // point at 1 and falls there by d: the first trial, a = 1, ends the search
  // when d exceeds 1e-4 and not when it falls short of it.
  for (bool values_only : {false, true}) {
    for (auto [d, taken] : {std::pair<real, bool>{2e-4Q, true}, {5e-5Q, false}}) {
      SCOPED_TRACE(std::string(values_only ? "values only, " : "slopes, ") + fort::to_string(d));
      const real b = 2 - 3 * d, c = 2 * d - 1;
      const SearchEnd e = search(
          values_only, [&](real a) { return a * (-1 + a * (b + a * c)); },
          [&](real a) { return -1 + a * (2 * b + a * 3 * c); }, 1, 1e-30Q, 1e-20Q);
      ASSERT_FALSE(e.trials.empty());
      EXPECT_TRUE(e.trials[0] == 1);
      if (taken && !values_only) {
        EXPECT_EQ(e.trials.size(), 1U);
        EXPECT_EQ(e.inform, 1);
      }
      if (taken) {
        EXPECT_TRUE(e.alfbst == 1) << fort::to_string(e.alfbst);
      } else {
        EXPECT_GT(e.trials.size(), 1U);
        EXPECT_FALSE(e.trials[1] == 1);
      }
    }
  }
}

TEST(HeuristicThresholds, StepsTooShortForTheDecreaseTestOnlyMustNotRise) {
  // With EPSAF = 1e-6 and slope -1 the decrease term 1e-4 * a exceeds 2 EPSAF
  // only beyond a = 0.02. A trial up to there that rises by less than EPSAF,
  // with a flat slope, is accepted; beyond it the same rise is not.
  const Fn f = [](real a) { return a == 0 ? 0.0Q : 5e-7Q; };
  const Fn g = [](real a) { return a == 0 ? -1.0Q : 0.0Q; };
  for (auto [alfa, taken] : {std::pair<real, bool>{0.015Q, true}, {0.025Q, false}}) {
    SCOPED_TRACE(fort::to_string(alfa));
    const SearchEnd e = search(false, f, g, alfa, 1e-6Q, 1e-20Q);
    ASSERT_FALSE(e.trials.empty());
    EXPECT_TRUE(e.trials[0] == alfa);
    if (taken) {
      EXPECT_EQ(e.trials.size(), 1U);
      EXPECT_EQ(e.inform, 1);
      EXPECT_TRUE(e.alfbst == alfa);
    } else {
      EXPECT_GT(e.trials.size(), 1U);
    }
  }
}

TEST(HeuristicThresholds, UnmovedSearchRetriesWithATenthOfTheTolerance) {
  // A function that only rises although its slope at 0 says it falls: when
  // the interval has shrunk around step 0 the search cuts its spacing
  // tolerance by exactly 10 before it gives up (here at once, the tolerance
  // being down to TOLTNY).
  const real tol = 1e-20Q;
  const SearchEnd e =
      search(false, [](real a) { return a * a * 1e6Q + a * 1e-3Q; }, [](real) { return -1.0Q; }, 1, 1e-30Q, tol);
  EXPECT_EQ(e.inform, 6);
  EXPECT_TRUE(e.alfbst == 0);
  EXPECT_TRUE(e.tolabs == tol / 10) << fort::to_string(e.tolabs);
}

// Scripted responses (value, slope) to the trials of a search with slopes:
// returns the trial steps.
std::vector<real> scripted(const std::vector<std::pair<real, real>>& answers) {
  SQP::reset_state();
  SQP::MCHSET();
  bool done = false, first = true, imprvd = false;
  int64 inform = -99;
  real xtry = 0, fbest = 0, gbest = 0, alfbst = 0, alfa = 1, tolabs = 1e-20Q;
  real ftry = 0, gtry = 0;
  std::vector<real> trials;
  for (std::size_t k = 0; k <= answers.size(); ++k) {
    SQP::SQSTPD(false, done, first, imprvd, inform, 10, 1e-30Q, 0.9Q, xtry, ftry, gtry, 0, -1, tolabs, 1e-20Q, 1e-20Q,
                alfa, alfbst, fbest, gbest);
    if (done) break;
    trials.push_back(alfa);
    if (k < answers.size()) std::tie(ftry, gtry) = answers[k];
  }
  return trials;
}

TEST(HeuristicThresholds, GeometricBisectionOnEachSideOfTheBestPoint) {
  // The best point keeps falling steeply (slope -0.95 against -1 at step 0)
  // and the cubic through it and step 0 has no minimiser, so the trial comes
  // from the geometric bisection between the best point and the far end B
  // of the interval, with DAUX the distance back to the old point W:
  //   DAUX >= B: B (5/11) (0.1 + B/DAUX);  DAUX < B: sqrt(DAUX B)/2.
  {
    SCOPED_TRACE("far end first found no better, then the point halfway is");
    // 1 is as good as 0 and as steep (a parabola without curvature:
    // bisection to 0.5); 0.5 falls; then DAUX = B = 0.5.
    const auto t = scripted({{0, -1}, {-0.25Q, -0.95Q}, {1, 1}});
    ASSERT_EQ(t.size(), 4U);
    EXPECT_TRUE(t[1] == 0.5Q);
    const real step = 0.5Q * (5.0Q / 11) * (0.1Q + 1);
    EXPECT_LE(fort::abs(t[2] - (0.5Q + step)), 1e-32Q) << fort::to_string(t[2]);
    // Worse at the trial: B shrinks to the step just tried, W stays at 0.
    const real b = step, daux = 0.5Q;
    EXPECT_LE(fort::abs(t[3] - (0.5Q + b * (5.0Q / 11) * (0.1Q + b / daux))), 1e-32Q) << fort::to_string(t[3]);
  }
  {
    SCOPED_TRACE("extrapolated past the best point, then the far end is worse");
    // 1 falls: extrapolation to 1 + 5; 6 is worse: DAUX = 1 < B = 5.
    const auto t = scripted({{-0.5Q, -0.95Q}, {1, 1}});
    ASSERT_EQ(t.size(), 3U);
    EXPECT_TRUE(t[1] == 6);
    EXPECT_LE(fort::abs(t[2] - (1 + fort::sqrt(5.0Q) / 2)), 1e-32Q) << fort::to_string(t[2]);
  }
}

TEST(HeuristicThresholds, FitsAreDampedFivefoldOnceAnEndHasStoodForThreeTrials) {
  // Every trial x is as good as step 0 with slope +1: the parabola through
  // the two slopes puts the next trial at x/2. Step 0 stays the left end;
  // from the third trial on, the fit is shortened by a further factor of 5
  // at each trial: 1, 1/2, 1/4, then (1/4)(1/2)(1/5), then that (1/2)(1/25).
  {
    SCOPED_TRACE("the left end stands");
    const auto t = scripted({{0, 1}, {0, 1}, {0, 1}, {0, 1}});
    ASSERT_EQ(t.size(), 5U);
    EXPECT_TRUE(t[0] == 1 && t[1] == 0.5Q && t[2] == 0.25Q);
    EXPECT_LE(fort::abs(t[3] - 0.025Q), 1e-33Q) << fort::to_string(t[3]);
    EXPECT_LE(fort::abs(t[4] - 0.0005Q), 1e-34Q) << fort::to_string(t[4]);
  }
  {
    // The mirror image: 1 falls and turns up (slope +1), so it is the best
    // point and the right end. Every trial x to its left is as good with
    // slope -3: the next trial is x/4 from the best point, damped from the
    // third on (x/4, x/16, then x/64/5, then x/320/4/25).
    SCOPED_TRACE("the right end stands");
    const auto t = scripted({{-1, 1}, {-1, -3}, {-1, -3}, {-1, -3}, {-1, -3}});
    ASSERT_EQ(t.size(), 6U);
    const real x = t[1] - 1;
    EXPECT_LT(x, 0);
    const real ratios[] = {4, 16, 320, 32000};
    for (int k = 0; k < 4; ++k)
      EXPECT_LE(fort::abs((t[2 + k] - 1) * ratios[k] - x), 1e-30Q) << k << ": " << fort::to_string(t[2 + k]);
  }
}

// ------------------------------------------------------------- major loop
// A constraint that no step can satisfy: c(x) = 1 <= 0, with no slope.
void unreachable(int64& MODE, int64, int64, int64 LDCJ, const int64*, const real*, real* C, real* CJAC, int64, int64*,
                 real*) {
  C[0] = 1;
  if (MODE > 0) CJAC[0] = CJAC[LDCJ] = 0;
}
// A slope that never ends: f = -x1 - x2/2.
void downhill(int64& MODE, int64, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real*) {
  OBJF = -X[0] - X[1] / 2;
  if (MODE > 0) {
    OBJGRD[0] = -1;
    OBJGRD[1] = -0.5Q;
  }
}

TEST(HeuristicThresholds, EightInfeasibleSubproblemsInARowEndTheSolve) {
  majortest::Problem p;
  p.n = 2;
  p.ncnln = 1;
  p.bl = {-1e9Q, -1e9Q, -1e20Q};
  p.bu = {1e9Q, 1e9Q, 0};
  p.x0 = {0, 0};
  p.objfun = downhill;
  p.confun = unreachable;
  majortest::defaults(2, 0, 1);
  const majortest::Result r = majortest::solve(p);
  EXPECT_EQ(r.inform, SQP::NP_INFEASIBLE);
  EXPECT_EQ(r.majits, 7);
}


// f = USER(1) + USER(2) x + USER(3) x^2 / 2.
void poly2(int64& MODE, int64, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real* USER) {
  OBJF = USER[0] + X[0] * (USER[1] + X[0] * USER[2] / 2);
  if (MODE > 0) OBJGRD[0] = USER[1] + X[0] * USER[2];
}

majortest::Problem one_variable(real f0, real g0, real h) {
  majortest::Problem p;
  p.n = 1;
  p.bl = {-1};
  p.bu = {2};
  p.x0 = {0};
  p.objfun = poly2;
  p.user = {f0, g0, h};
  return p;
}

// f = USER(1) (x1 + x2) + USER(2) (x1 - x2).
void sum_and_difference(int64& MODE, int64, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real* USER) {
  OBJF = USER[0] * (X[0] + X[1]) + USER[1] * (X[0] - X[1]);
  if (MODE > 0) {
    OBJGRD[0] = USER[0] + USER[1];
    OBJGRD[1] = USER[0] - USER[1];
  }
}

// The flags CONVRG, CONVTS(1), CONVTS(2) at the end of the log line of
// iteration k.
std::string convergence_flags(const std::vector<std::string>& lines, int64 k) {
  const std::string& l = lines.at(static_cast<std::size_t>(3 + k));
  return l.substr(l.size() - 4);
}

TEST(HeuristicThresholds, ConvergenceTestsAtTheirLimits) {
  const real above = 1 + 1e-30Q;
  {
    // The reduced gradient is small against the objective's size when it is
    // below sqrt(OPTMTOL) (1 + |f|), here 2^-20 * 2, strictly: iteration 0
    // shows the test.
    SCOPED_TRACE("reduced gradient against sqrt(OPTMTOL) (1 + |f|)");
    const real dinky = fort::ipow(0.5Q, 19);
    for (auto [g, flag] : {std::pair<real, char>{dinky, 'F'}, {dinky / above, 'T'}}) {
      majortest::defaults(1, 0, 0);
      SQP::OPTMTOL = fort::ipow(0.5Q, 40);
      SQP::MAJPRINT = 5;
      majortest::Result r;
      const auto lines = qptest::capture_output([&] { r = majortest::solve(one_variable(1, -g, 0)); });
      EXPECT_EQ(convergence_flags(lines, 0)[2], flag) << fort::to_string(g);
    }
  }
  {
    // A reduced gradient of at most EPS80 (1 + |f|) is optimal at once.
    SCOPED_TRACE("reduced gradient against EPS80 (1 + |f|)");
    const real tiny = 2 * SQP::EPS80;
    for (auto [g, majits] : {std::pair<real, int64>{tiny, 0}, {tiny * above, 1}}) {
      majortest::defaults(1, 0, 0);
      const majortest::Result r = majortest::solve(one_variable(1, -g, 0));
      EXPECT_EQ(r.inform, SQP::NP_OPTIMAL);
      EXPECT_EQ(r.majits == 0, majits == 0) << fort::to_string(g);
    }
  }
  {
    // Against a gradient larger than 1 + |f|, its size: on x1 + x2 = 1 the
    // objective 1000 (x1 + x2) + c (x1 - x2) has f = 1000 and |g| = 1414,
    // and a reduced gradient of 1.2e-3 lies between 2^-20 * 1001 and
    // 2^-20 * 1414.
    SCOPED_TRACE("reduced gradient against sqrt(OPTMTOL) |g|");
    majortest::defaults(2, 1, 0);
    SQP::OPTMTOL = fort::ipow(0.5Q, 40);
    SQP::MAJPRINT = 5;
    majortest::Problem p;
    p.n = 2;
    p.nclin = 1;
    p.A = {1, 1};
    p.bl = {-10, -10, 1};
    p.bu = {10, 10, 1};
    p.x0 = {0.5Q, 0.5Q};
    p.objfun = sum_and_difference;
    p.user = {1000, 1.2e-3Q / fort::sqrt(2.0Q)};
    majortest::Result r;
    const auto lines = qptest::capture_output([&] { r = majortest::solve(p); });
    EXPECT_EQ(convergence_flags(lines, 0)[2], 'T') << lines.at(3);
  }
  {
    // The step has converged when it is at most sqrt(OPTMTOL) (1 + |x|):
    // with OPTMTOL = 1/4 the unit step from 0 to the minimiser 1 is exactly
    // that; to a minimiser a little beyond, it is more.
    SCOPED_TRACE("step against sqrt(OPTMTOL) (1 + |x|)");
    for (auto [m, flag] : {std::pair<real, char>{1, 'T'}, {above, 'F'}}) {
      majortest::defaults(1, 0, 0);
      SQP::OPTMTOL = 0.25Q;
      SQP::MAJPRINT = 5;
      majortest::Result r;
      const auto lines = qptest::capture_output([&] { r = majortest::solve(one_variable(0, -m, 1)); });
      ASSERT_EQ(r.majits, 1);
      EXPECT_EQ(convergence_flags(lines, 1)[0], flag) << fort::to_string(m);
    }
  }
}


// ------------------------------------------------------------- difference interval
// One search for a difference interval of f at 0 from H = 1 with EPSA, fed
// with scripted F1 = f(H) and F2 = f(2H) (f(0) = 0); at most three intervals.
struct IntervalEnd {
  int64 inform = -99, calls = 0;
  real errbnd = 0, fdest = 0;
};

IntervalEnd interval_search(real epsa, const std::vector<std::pair<real, real>>& answers) {
  IntervalEnd e;
  bool done = false, first = true;
  int64 iter = 0;
  real cdest = 0, sdest = 0, h = 1, hopt = 1, hphi = 0;
  for (auto [f1, f2] : answers) {
    ++e.calls;
    SQP::FDHOPT(false, done, first, epsa, 1e-30Q, 0, 0, e.inform, iter, 3, cdest, e.fdest, sdest, e.errbnd, f1,
                f2, h, hopt, hphi);
    if (done) break;
  }
  return e;
}

TEST(HeuristicThresholds, DifferenceIntervalFlagsAnErrorBoundOfHalfTheDerivative) {
  // f = b h + h^2 with EPSA = 0.005: the second difference is good at once
  // (its cancellation error is 0.01) and the error bound is |forward -
  // central difference| = 1, against half the forward difference (b + 1)/2:
  // with b = 1 exactly half, not more.
  for (auto [b, inform] : {std::pair<real, int64>{1, 0}, {1 - 1e-30Q, 4}}) {
    const IntervalEnd e = interval_search(0.005Q, {{b + 1, 2 * b + 4}});
    EXPECT_EQ(e.calls, 1);
    EXPECT_TRUE(e.errbnd == 1) << fort::to_string(e.errbnd);
    EXPECT_EQ(e.inform, inform) << fort::to_string(b);
  }
}

TEST(HeuristicThresholds, DifferenceIntervalCallsAFunctionConstantWhenItsFirstDifferenceDrowns) {
  // f(H) = d and f(2H) = 2d at each interval tried: no second difference,
  // and a change 0.5*H*|f'| = d/2 against the error EPSA = 0.05 of f. When
  // EPSA is more than a tenth of it at every interval the function looks
  // constant; once it is at most a tenth (at the first interval exactly a
  // tenth, d = 1) the first difference counts and is kept, and the function
  // is only "linear or odd?".
  const std::pair<real, real> drowned{0.5Q, 1}, tenth{1, 2}, clear{2, 4};
  const std::vector<std::pair<std::vector<std::pair<real, real>>, int64>> cases = {
      {{drowned, drowned, drowned}, 1},
      {{tenth, drowned, drowned}, 2},
      {{drowned, drowned, clear}, 2},
  };
  for (const auto& [answers, inform] : cases) {
    const IntervalEnd e = interval_search(0.05Q, answers);
    EXPECT_EQ(e.calls, 3);
    EXPECT_EQ(e.inform, inform) << fort::to_string(answers[0].first) << " " << fort::to_string(answers[2].first);
  }
}


TEST(HeuristicThresholds, MaximumStepJustAboveOneBecomesOne) {
  // f = (x - 64)^2 / 32 from 0: the first subproblem (Hessian guess 1, 16
  // times the true one) steps to 4, where f still falls too steeply for the
  // line search to stop. A bound at 4 (1 + d) lets the search go on to it,
  // unless d < EPS33: then the maximum step is 1 and the search ends at its
  // first trial, one function value.
  for (auto [d_in_eps33, nfun] : {std::pair<real, int64>{0.5Q, 2}, {2, 3}}) {
    majortest::defaults(1, 0, 0);
    const real d = d_in_eps33 * SQP::EPS33;
    majortest::Problem p = one_variable(128, -4, 0.0625Q);
    p.bl = {-10};
    p.bu = {4 * (1 + d)};
    SQP::STEPLIM = 100;  // no step limit below the unit step
    SQP::MAJPRINT = 5;
    majortest::Result r;
    const auto lines = qptest::capture_output([&] { r = majortest::solve(p); });
    const std::string& l = lines.at(4);  // iteration 1
    EXPECT_EQ(l.substr(10, 9), "  1.0D+00") << l;
    EXPECT_EQ(std::stoll(l.substr(19, 5)), nfun) << l;
  }
}


// ------------------------------------------------------------- curvature test
// f = (k/2)(x - 1)^2 (k in USER) and c(x) = x with a slack that moves with
// it, so the constraint term of the merit function stays 0 and its slope
// does not change along the step.
void unit_parabola(int64& MODE, int64, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real* USER) {
  OBJF = USER[0] / 2 * (X[0] - 1) * (X[0] - 1);
  if (MODE > 0) OBJGRD[0] = USER[0] * (X[0] - 1);
}
void identity_constraint(int64&, int64, int64, int64, const int64*, const real* X, real* C, real* CJAC, int64, int64*,
                         real*) {
  C[0] = X[0];
  CJAC[0] = 1;
}

TEST(HeuristicThresholds, StepBeyondTheBoundIsCappedOnceTheCurvatureIsATenthOfTheSubproblems) {
  // With nonlinear constraints a trial at or beyond ALFBND (here the unit
  // step) becomes the largest step once the Lagrangian's curvature along the
  // step, k from 0 to 1, reaches a tenth of the subproblem's (QPCURV = 1);
  // below that the search may go on (ALFBND doubles, ALFMAX stays).
  for (auto [k, capped] : {std::pair<real, bool>{0.05Q, false}, {0.1Q, true}, {0.2Q, true}}) {
    SCOPED_TRACE(fort::to_string(k));
    qptest::reset_optimiser_settings(1, 1);
    SQP::LOCQPW(14) = 1;
    SQP::LOCSQPW(12) = 2;
    SQP::LOCSQPW(21) = 3;
    Vec w(3, 0), user{k};
    const Vec x1{0}, dx{1}, dlam{0}, dslk{1}, slk1{0}, qpmul{0}, rho{0}, c1mul{0}, cs1{0};
    Vec x{0}, slk{0}, cmul{0}, cs2{0}, c{0}, cjac{1}, cjacu{1}, cjdx2{1}, grad{-k}, gradu{0};
    std::vector<int64> needc{1}, iuser{0};
    int64 inform = -99, nfun = 0, ngrad = 0;
    real alfa = 1, alfbnd = 1, alfmax = 10, gdx = 0, glf2 = 0;
    real objf = k / 2, objalf = k / 2;
    SQP::SQLSRC(false, inform, 1, 1, 1, 1, nfun, ngrad, needc.data(), identity_constraint, unit_parabola, alfa,
                alfbnd, alfmax, 0, 1, 1e-30Q, 0.9Q, gdx, -k, -k, glf2, objf, objalf, 1, 0, c.data(), cjac.data(),
                cjacu.data(), cjdx2.data(), c1mul.data(), cmul.data(), cs1.data(), cs2.data(), dx.data(), dlam.data(),
                dslk.data(), grad.data(), gradu.data(), qpmul.data(), rho.data(), slk1.data(), slk.data(), x1.data(),
                x.data(), w.data(), 3, iuser.data(), user.data());
    EXPECT_EQ(inform, capped ? 2 : 1);
    EXPECT_TRUE(alfa == 1);
    EXPECT_TRUE(alfmax == (capped ? 1 : 10)) << fort::to_string(alfmax);
    EXPECT_TRUE(alfbnd == (capped ? 1 : 2)) << fort::to_string(alfbnd);
  }
}


// f = a x and c = a x with a in USER.
void sloped(int64&, int64, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real* USER) {
  OBJF = USER[0] * X[0];
  OBJGRD[0] = USER[0];
}
void sloped_constraint(int64&, int64, int64, int64, const int64*, const real* X, real* C, real* CJAC, int64, int64*,
                       real* USER) {
  C[0] = USER[0] * X[0];
  CJAC[0] = USER[0];
}

TEST(HeuristicThresholds, DerivativeChecksFailFromARelativeErrorOfNineTenths) {
  // The caller claims a derivative of 0 for f = a x (and c = a x): the
  // directional difference a (exact, the interval being a power of 2) has
  // the relative error a/(0 + 1), which fails the check from 0.9 on.
  for (auto [a, inform] : {std::pair<real, int64>{0.9Q, 1}, {0.9Q * (1 - 1e-30Q), 0}}) {
    SCOPED_TRACE(fort::to_string(a));
    qptest::reset_optimiser_settings(1, 1);
    SQP::VFYCUR = 0;  // the directional tests only
    Vec x{0}, bl{-1, -1}, bu{1, 1}, grad{0}, gradu{0}, dx{0}, wrk{0}, user{a};
    std::vector<int64> iuser{0}, needc{1};
    int64 result = -99;
    SQP::FDCHKG(result, 0, 1, SQP::INFBND, 1e-30Q, SQP::EPS33, 1.0Q / 1024, 0, 0, sloped, bl.data(), bu.data(),
                grad.data(), gradu.data(), dx.data(), x.data(), wrk.data(), iuser.data(), user.data());
    EXPECT_EQ(result, inform);
    EXPECT_TRUE(dx[0] == 1);
    Vec c{0}, c1{0}, cjac{0}, cjacu{0}, cjdx{0}, err{0};
    result = -99;
    SQP::FDCHKJ(result, 3, 0, 0, 1, 1, 1, 1, SQP::INFBND, 1e-30Q, SQP::EPS33, 1.0Q / 1024, 0, sloped_constraint,
                needc.data(), bl.data(), bu.data(), c.data(), c1.data(), cjac.data(), cjacu.data(), cjdx.data(),
                dx.data(), err.data(), x.data(), wrk.data(), iuser.data(), user.data());
    EXPECT_EQ(result, inform);
  }
}

}  // namespace
