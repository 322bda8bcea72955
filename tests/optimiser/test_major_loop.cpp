// The major iterations on small problems with known solutions, started as the
// optimiser's driver starts them (cold crash, feasible point, R = I).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_major_loop.h"
#include "optimiser/sqp_settings.h"
#include "test_major_support.h"
#include "test_qp_support.h"

namespace {

using majortest::Problem;
using majortest::Result;
using majortest::Vec;

// ------------------------------------------------------------------ problems
// A convex quadratic: f = (1/2)|R0 x|^2 + c'x (USER holds R0 by columns, then c).
constexpr int64 kQ = 3;
void quadratic(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real* USER) {
  const real* R0 = USER;
  const real* c = USER + N * N;
  Vec rx(static_cast<std::size_t>(N), 0);
  for (int64 i = 0; i < N; ++i)
    for (int64 j = i; j < N; ++j) rx[i] += R0[i + j * N] * X[j];
  OBJF = 0;
  for (int64 i = 0; i < N; ++i) OBJF += 0.5Q * rx[i] * rx[i] + c[i] * X[i];
  if (MODE > 0)
    for (int64 j = 0; j < N; ++j) {
      real g = c[j];
      for (int64 i = 0; i <= j; ++i) g += R0[i + j * N] * rx[i];
      OBJGRD[j] = g;
    }
}

// A Gibbs-like energy f = sum x_i (mu_i + ln x_i) (USER holds mu). IUSER(1)
// counts the calls; IUSER(2) > 0 asks to stop at that call; IUSER(3) = 1
// leaves the gradient to differences.
void gibbs(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRD, int64, int64* IUSER, real* USER) {
  ++IUSER[0];
  if (IUSER[1] > 0 && IUSER[0] == IUSER[1]) {
    MODE = -1;
    return;
  }
  OBJF = 0;
  for (int64 i = 0; i < N; ++i) OBJF += X[i] * (USER[i] + fort::log(X[i]));
  if (MODE > 0 && IUSER[2] == 0)
    for (int64 i = 0; i < N; ++i) OBJGRD[i] = USER[i] + fort::log(X[i]) + 1;
}

Problem gibbs_problem() {
  Problem p;
  p.n = 4;
  p.nclin = 1;
  p.A = {1, 1, 1, 1};
  p.bl = {1e-12Q, 1e-12Q, 1e-12Q, 1e-12Q, 1};
  p.bu = {10, 10, 10, 10, 1};
  p.x0 = {0.7Q, 0.1Q, 0.1Q, 0.1Q};
  p.objfun = gibbs;
  p.iuser = {0, 0, 0};
  p.user = {0, 1, 2, 0.5Q};
  return p;
}
// Its solution: x_i proportional to exp(-mu_i).
Vec gibbs_solution(const Problem& p) {
  Vec x(4);
  real s = 0;
  for (int64 i = 0; i < 4; ++i) s += x[i] = fort::exp(-p.user[i]);
  for (real& v : x) v /= s;
  return x;
}

real max_error(const Vec& a, const Vec& b) {
  real e = 0;
  for (std::size_t i = 0; i < a.size(); ++i) e = fort::max(e, fort::abs(a[i] - b[i]));
  return e;
}

// ------------------------------------------------------------------ tests
TEST(MajorIterations, ConvexQuadraticAgainstBruteForce) {
  qptest::Problem q;
  q.n = kQ;
  q.nclin = 1;
  q.A = {1, 1, 1};
  q.bl = {-1, 0.2Q, -5, -100};
  q.bu = {2, 5, 0.1Q, 1.5Q};
  q.c = {-3, 1, -2};
  q.R0 = {2, 0, 0, 1, 1.5Q, 0, -0.5Q, 0.25Q, 1};
  q.x0 = {0, 0, 0};
  const qptest::Reference ref = qptest::brute_force_qp(q);
  ASSERT_TRUE(ref.feasible);

  majortest::defaults(kQ, 1, 0);
  Problem p;
  p.n = kQ;
  p.nclin = 1;
  p.A = q.A;
  p.bl = q.bl;
  p.bu = q.bu;
  p.x0 = q.x0;
  p.objfun = quadratic;
  p.user = q.R0;
  p.user.insert(p.user.end(), q.c.begin(), q.c.end());
  const Result r = majortest::solve(p);
  EXPECT_EQ(r.inform, SQP::NP_OPTIMAL);
  EXPECT_LE(max_error(r.x, ref.x), 1e-24Q);
  EXPECT_TRUE(r.guard_intact);
  // The multipliers are those of the last subproblem, by constraint number:
  // with an exact point they satisfy the conditions of optimality.
  qptest::Solve s(q);
  s.X = r.x;
  s.CLAMDA = r.clamda;
  s.ISTATE = r.istate;
  EXPECT_TRUE(qptest::kkt_holds(q, s, 1e-20Q));
}

TEST(MajorIterations, GibbsEnergyUnderAMassBalance) {
  majortest::defaults(4, 1, 0);
  const Problem p = gibbs_problem();
  const Result r = majortest::solve(p);
  EXPECT_EQ(r.inform, SQP::NP_OPTIMAL);
  const Vec xs = gibbs_solution(p);
  // The iterations stop once the reduced gradient is below about
  // OPTMTOL**(1/2) ~ 1e-12 relative and the last step as small.
  EXPECT_LE(max_error(r.x, xs), 1e-14Q) << fort::to_string(max_error(r.x, xs));
  // Each trial of the line search evaluates value and gradient.
  EXPECT_EQ(r.nfun, r.ngrad);
  EXPECT_GT(r.majits, 2);
  // The multiplier of the balance is the common value of the gradient.
  EXPECT_LE(fort::abs(r.clamda[4] - (p.user[0] + fort::log(xs[0]) + 1)), 1e-12Q);
}

TEST(MajorIterations, GradientByDifferences) {
  // The same problem with the gradient left to differences: forward
  // differences with an interval so short that their rounding errors soon
  // swamp the gradient of the Lagrangian, then central ones.
  majortest::defaults(4, 1, 0);
  SQP::DERLEVEL = 0;
  SQP::DIFINT = 1e-25Q;
  Problem p = gibbs_problem();
  p.iuser[2] = 1;
  const Result r = majortest::solve(p);
  EXPECT_GE(r.inform, 0);
  EXPECT_LE(r.inform, 1);
  EXPECT_LE(max_error(r.x, gibbs_solution(p)), 1e-9Q) << fort::to_string(max_error(r.x, gibbs_solution(p)));
  EXPECT_LT(r.ngrad, r.nfun);
  EXPECT_EQ(SQP::LSUMRY[2], 'C');
  EXPECT_EQ(SQP::DIFLEV, 2);
}

TEST(MajorIterations, NonlinearConstraint) {
  majortest::defaults(2, 0, 1);
  const Result r = majortest::solve(majortest::circle_problem());
  EXPECT_EQ(r.inform, SQP::NP_OPTIMAL);
  EXPECT_LE(max_error(r.x, {-1, -1}), 1e-10Q);
  EXPECT_LE(fort::abs(r.clamda[2] + 0.5Q), 1e-10Q);
  EXPECT_EQ(r.istate[2], 2);
}

struct LimitCase {
  std::string name;
  int64 limit;
  Vec x0;
  int64 inform, majits;
};

TEST(MajorIterations, IterationLimit) {
  const Problem base = gibbs_problem();
  const Vec xs = gibbs_solution(base);
  const std::vector<LimitCase> cases = {
      {"no iteration allowed", 0, base.x0, SQP::NP_ITERLIMIT, 0},
      {"two iterations allowed", 2, base.x0, SQP::NP_ITERLIMIT, 2},
      {"a start at the solution needs none", 0, xs, SQP::NP_OPTIMAL, 0},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    majortest::defaults(4, 1, 0);
    SQP::MAJITLIM = c.limit;
    Problem p = base;
    p.x0 = c.x0;
    const Result r = majortest::solve(p);
    EXPECT_EQ(r.inform, c.inform);
    EXPECT_EQ(r.majits, c.majits);
  }
}

TEST(MajorIterations, StopAskedForByTheObjective) {
  majortest::defaults(4, 1, 0);
  SQP::MAJPRINT = 3;
  SQP::MINPRINT = 2;
  SQP::MAJDBGIT = 5;  // a debug start pending: output reduced meanwhile
  Problem p = gibbs_problem();
  p.iuser[1] = 4;
  const Result r = majortest::solve(p);
  EXPECT_EQ(r.inform, -1);
  // The print levels are back as they were.
  EXPECT_EQ(SQP::MAJPRINT, 3);
  EXPECT_EQ(SQP::MINPRINT, 2);
}

TEST(MajorIterations, LogAndExitLines) {
  majortest::defaults(4, 1, 0);
  SQP::MAJPRINT = 5;
  std::vector<std::string> lines;
  Result r;
  lines = qptest::capture_output([&] { r = majortest::solve(gibbs_problem()); });
  ASSERT_EQ(r.inform, SQP::NP_OPTIMAL);
  ASSERT_GE(lines.size(), 5U);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], " ");
  EXPECT_EQ(lines[2],
            "  Itn ItQP     Step Nfun   Objective Bnd Lin  Nz  Norm Gf  Norm Gz  Cond H Cond Hz  Cond T Conv");
  // One line per iteration, iteration 0 first, without the heading again.
  const std::size_t nlog = static_cast<std::size_t>(r.majits) + 1;
  ASSERT_EQ(lines.size(), 3 + nlog + 2);
  for (std::size_t k = 0; k < nlog; ++k) {
    const std::string& l = lines[3 + k];
    EXPECT_LE(l.size(), 98U);
    EXPECT_EQ(std::stoll(l.substr(1, 4)), static_cast<long long>(k)) << l;
  }
  EXPECT_EQ(lines[3].substr(10, 9), "  0.0D+00") << lines[3];
  EXPECT_EQ(lines[3 + nlog], " ");
  const std::string exit = lines[4 + nlog];
  EXPECT_EQ(exit.substr(0, 39), " Exit  NP phase.  INFORM =  0 MAJITS = ") << exit;
}

}  // namespace
