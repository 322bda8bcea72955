// The core loop on small problems with known answers: the feasible-point
// problem and QPs (and LPs) from cold and warm starts, checked against the
// optimality conditions and a brute-force solution over all active sets.
#include <gtest/gtest.h>

#include "optimiser/sqp_qp_loop.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using namespace qptest;
using Rows = std::vector<Vec>;

const real INF = 1e10Q;  // beyond the infinite bound size: the bound is absent

Problem make(std::string name, int64 n, const Rows& rows, Vec bl, Vec bu, Vec c, const Rows& r0, Vec x0) {
  Problem p;
  p.name = std::move(name);
  p.n = n;
  p.nclin = static_cast<int64>(rows.size());
  const int64 lda = fort::max(int64{1}, p.nclin);
  p.A.assign(static_cast<std::size_t>(lda * n), 0.0Q);
  for (int64 i = 1; i <= p.nclin; ++i)
    for (int64 j = 1; j <= n; ++j)
      p.A[static_cast<std::size_t>((i - 1) + (j - 1) * lda)] = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  p.bl = std::move(bl);
  p.bu = std::move(bu);
  p.c = std::move(c);
  p.R0.assign(static_cast<std::size_t>(n * n), 0.0Q);
  for (int64 i = 1; i <= static_cast<int64>(r0.size()); ++i)
    for (int64 j = i; j <= n; ++j)
      p.R0[static_cast<std::size_t>((i - 1) + (j - 1) * n)] = r0[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  p.x0 = std::move(x0);
  return p;
}

Rows identity(int64 n) {
  Rows r(static_cast<std::size_t>(n), Vec(static_cast<std::size_t>(n), 0.0Q));
  for (int64 i = 0; i < n; ++i) r[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1;
  return r;
}

struct QPCase {
  Problem p;
  int64 inform;   // expected result of the QP
  int64 nrank;    // rows of R in the QP (0: no quadratic term)
};

std::vector<QPCase> qp_cases() {
  const Rows upper3 = {{2, 1, 0}, {0, 1, 0.5Q}, {0, 0, 1.5Q}};
  return {
      {make("bounds only, feasible start", 3, {}, {0, 0, 0}, {1, 1, 1}, {-2, 1, -0.5Q}, identity(3), {0.5Q, 0.5Q, 0.5Q}),
       0, 3},
      {make("infeasible start becomes feasible", 3, {{1, 1, 1}, {1, -1, 0}}, {-2, -2, -2, 1, -INF},
            {2, 2, 2, INF, 0.5Q}, {1, 1, 1}, upper3, {-3, 3, -3}),
       0, 3},
      // Three rows meet at the optimum (1, 1): the one the working set has no
      // room for leaves a zero multiplier behind, a weak minimum.
      {make("degenerate vertex", 2, {{1, 1}, {1, -1}, {2, 1}}, {0, 0, -INF, -INF, -INF}, {5, 5, 2, 0, 3}, {-3, -3},
            {{0.3Q, 0}, {0, 0.3Q}}, {4, 0.5Q}),
       1, 2},
      {make("tied rows", 2, {{1, 1}, {1, 1}, {2, 2}}, {-3, -3, -INF, -INF, -INF}, {3, 3, 1, 1, 2}, {-1, -1}, identity(2),
            {0, 0}),
       0, 2},
      {make("equality rows", 4, {{1, 1, 1, 1}, {1, 0, -1, 0}}, {0, 0, 0, 0, 2, 0.5Q}, {3, 3, 3, 3, 2, 0.5Q},
            {-1, 0, 1, 0}, {{1, 0, 0, 0}, {0, 1.5Q, 0, 0}, {0, 0, 1.7Q, 0}, {0, 0, 0, 2}}, {3, 3, 3, 3}),
       0, 4},
      {make("six variables, two rows", 6, {{1, 2, 0, -1, 0, 1}, {0, 1, 1, 1, -1, 0}},
            {-1, -1, 0, -2, -1, -1, -INF, 0.5Q}, {1, 2, 1, 2, INF, 1, 1, INF}, {3, -2, 1, 0.5Q, -4, 2},
            {{1.5Q, 0.2Q, 0, 0, 0.1Q, 0},
             {0, 1.2Q, 0.3Q, 0, 0, 0},
             {0, 0, 1, 0.4Q, 0, 0},
             {0, 0, 0, 2, 0, 0.5Q},
             {0, 0, 0, 0, 0.8Q, 0},
             {0, 0, 0, 0, 0, 1.1Q}},
            {0, 0, 0.5Q, 0, 0, 0}),
       0, 6},
      {make("linear program", 2, {{1, 1}, {1, -1}}, {0, 0, -INF, -2}, {3, 3, 4, INF}, {-1, -2}, {}, {0, 0}), 0, 0},
      {make("unbounded along a direction without curvature", 2, {}, {-1, 0}, {1, INF}, {0, -1}, {{1, 0}, {0, 0}},
            {0, 0}),
       2, 2},
      {make("unbounded linear program", 2, {{1, -1}}, {0, 0, -1}, {INF, 2, INF}, {-1, 0}, {}, {0, 0}), 2, 0},
  };
}

class QPLoopCases : public ::testing::TestWithParam<int> {};

// Checks a QP result against the brute-force optimum and its KKT conditions.
void check_qp(const QPCase& c, Solve& s) {
  SCOPED_TRACE(c.p.name);
  ASSERT_EQ(s.INFORM, c.inform);
  EXPECT_TRUE(s.guard_intact());
  EXPECT_TRUE(factors_consistent(factors_of(s, 0, 0)));
  if (c.inform > 1) return;
  EXPECT_LE(max_violation(c.p, s.X), 10 * c.p.featol);
  const Reference ref = brute_force_qp(c.p);
  ASSERT_TRUE(ref.feasible);
  for (int64 j = 1; j <= c.p.n; ++j)
    EXPECT_TRUE(fort::abs(s.X[static_cast<std::size_t>(j - 1)] - ref.x[static_cast<std::size_t>(j - 1)]) < 1e-24Q)
        << "x(" << j << ") = " << fort::to_string(s.X[static_cast<std::size_t>(j - 1)]) << ", reference "
        << fort::to_string(ref.x[static_cast<std::size_t>(j - 1)]);
  EXPECT_TRUE(kkt_holds(c.p, s, 1e-24Q));
  // The objective the loop reports is the problem's objective at x.
  EXPECT_TRUE(fort::abs(s.CTX + s.SSQ - objective(c.p, s.X)) < 1e-24Q);
}

TEST_P(QPLoopCases, ColdStartWithTheFactorCarried) {
  const QPCase c = qp_cases()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(c.p.name);
  reset_optimiser_settings(c.p.n, c.p.nclin);
  Solve s(c.p);
  start(s, true, c.p.n);
  run_fp(s);
  ASSERT_EQ(s.INFORM, 0);
  EXPECT_LE(max_violation(c.p, s.X), 10 * c.p.featol);
  run_qp(s, c.p.c, c.nrank);
  check_qp(c, s);
}

class QPLoopWarmCases : public ::testing::TestWithParam<int> {};

TEST_P(QPLoopWarmCases, WarmStartFromTheStatesOfASolution) {
  // The states of a first solve start a second one from another point, with
  // R of full rank entering the feasible-point problem (the road of every
  // call after the first of a try).
  const QPCase c = qp_cases()[static_cast<std::size_t>(GetParam())];
  reset_optimiser_settings(c.p.n, c.p.nclin);
  Solve first(c.p);
  start(first, true, c.p.n);
  run_fp(first);
  run_qp(first, c.p.c, c.nrank);
  ASSERT_EQ(first.INFORM, c.inform);

  Problem q = c.p;
  for (int64 j = 1; j <= q.n; ++j) q.x0[static_cast<std::size_t>(j - 1)] += 0.25Q * static_cast<real>(j % 3) - 0.2Q;
  Solve s(q);
  s.ISTATE = first.ISTATE;
  start(s, false, c.p.n);
  EXPECT_TRUE(factors_consistent(factors_of(s, 0, 0)));
  run_fp(s);
  ASSERT_EQ(s.INFORM, 0);
  run_qp(s, c.p.c, c.nrank);
  check_qp(c, s);
}

INSTANTIATE_TEST_SUITE_P(Problems, QPLoopCases, ::testing::Range(0, static_cast<int>(qp_cases().size())));

std::vector<int> solved_cases() {
  std::vector<int> k;
  for (std::size_t i = 0; i < qp_cases().size(); ++i)
    if (qp_cases()[i].inform <= 1) k.push_back(static_cast<int>(i));
  return k;
}
INSTANTIATE_TEST_SUITE_P(Problems, QPLoopWarmCases, ::testing::ValuesIn(solved_cases()));

TEST(QPLoop, ColdStartWithoutAFactorThenTheIdentity) {
  // The first call of a try: R takes no part in the feasible-point problem
  // and is the identity afterwards.
  for (const QPCase& c : qp_cases()) {
    if (c.nrank == 0 || c.inform > 1) continue;
    bool unit = true;
    for (int64 i = 1; i <= c.p.n; ++i)
      for (int64 j = i; j <= c.p.n; ++j) unit = unit && c.p.R0[static_cast<std::size_t>((i - 1) + (j - 1) * c.p.n)] == (i == j ? 1 : 0);
    if (!unit) continue;
    reset_optimiser_settings(c.p.n, c.p.nclin);
    Solve s(c.p);
    start(s, true, 0);
    run_fp(s);
    ASSERT_EQ(s.INFORM, 0) << c.p.name;
    for (int64 i = 1; i <= c.p.n; ++i) s.R[static_cast<std::size_t>((i - 1) + (i - 1) * c.p.n)] = 1;
    run_qp(s, c.p.c, c.p.n);
    check_qp(c, s);
  }
}

// ------------------------------------------------------------------ FP problem
TEST(QPLoopFeasiblePoint, FeasibleStartTakesNoIteration) {
  // x1 starts on its bound and is fixed there by the crash.
  const Problem p = make("feasible", 3, {{1, 1, 1}}, {0, 0, 0, 0.5Q}, {1, 1, 1, 2}, {}, {}, {0, 0.3Q, 0.4Q});
  reset_optimiser_settings(3, 1);
  Solve s(p);
  start(s, true, 0);
  ASSERT_EQ(s.NFREE, 2);
  for (int64 k = 0; k < 3; ++k) s.RLAMDA()[k] = 99;
  run_fp(s);
  EXPECT_EQ(s.INFORM, 0);
  EXPECT_EQ(s.ITER, 0);
  EXPECT_EQ(s.NUMINF, 0);
  EXPECT_TRUE(s.RLAMDA()[0] == 0);
  for (real l : s.CLAMDA) EXPECT_TRUE(l == 0);
}

TEST(QPLoopFeasiblePoint, InfeasibleStartOrInfeasibleProblem) {
  struct Case {
    Problem p;
    int64 inform;
  };
  const std::vector<Case> cases = {
      {make("bounds and rows violated at the start", 3, {{1, 1, 1}, {1, -1, 0}, {0, 1, -2}},
            {-1, -1, -1, 1, -INF, -0.5Q}, {1, 1, 1, 2, 0.25Q, 0.5Q}, {}, {}, {5, -5, 3}),
       0},
      {make("equality rows", 4, {{1, 1, 0, 0}, {0, 0, 1, 1}}, {0, 0, 0, 0, 1.5Q, 0.5Q}, {1, 1, 1, 1, 1.5Q, 0.5Q}, {}, {},
            {0, 0, 0, 0}),
       0},
      {make("rows that cannot hold together", 2, {{1, 1}, {1, -1}}, {0, 0, 3, -INF}, {1, 1, INF, INF}, {}, {}, {0, 0}),
       3},
      {make("contradicting rows", 3, {{1, 1, 0}, {1, 1, 0}}, {-5, -5, -5, 2, -INF}, {5, 5, 5, INF, 1}, {}, {},
            {0, 0, 0}),
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.name);
    for (bool with_r : {false, true}) {
      reset_optimiser_settings(c.p.n, c.p.nclin);
      Solve s(c.p);
      if (with_r)
        for (int64 i = 1; i <= c.p.n; ++i) s.R[static_cast<std::size_t>((i - 1) + (i - 1) * c.p.n)] = 1.0Q + static_cast<real>(i);
      start(s, true, with_r ? c.p.n : 0);
      run_fp(s);
      EXPECT_EQ(s.INFORM, c.inform);
      EXPECT_TRUE(factors_consistent(factors_of(s, 0, 0)));
      if (c.inform == 0) {
        EXPECT_LE(max_violation(c.p, s.X), 10 * c.p.featol);
        EXPECT_EQ(s.NUMINF, 0);
      } else {
        // A minimum of the sum of infeasibilities (all weights 1 here).
        EXPECT_GT(s.NUMINF, 0);
        EXPECT_TRUE(fort::abs(s.SUMINF - brute_force_suminf(c.p)) < 1e-24Q)
            << fort::to_string(s.SUMINF) << " against " << fort::to_string(brute_force_suminf(c.p));
      }
    }
  }
}

// ------------------------------------------------------------------ limits
TEST(QPLoopLimits, IterationLimitOfThePhase) {
  const QPCase c = qp_cases()[5];
  reset_optimiser_settings(c.p.n, c.p.nclin);
  Solve s(c.p);
  start(s, true, c.p.n);
  run_fp(s);
  ASSERT_EQ(s.INFORM, 0);
  SQP::MINITLIM = 1;
  run_qp(s, c.p.c, c.nrank);
  EXPECT_EQ(s.INFORM, 4);
  EXPECT_EQ(s.ITER, 1);
  EXPECT_TRUE(factors_consistent(factors_of(s, 0, 0)));

  // The feasibility phase has its own limit.
  const Problem p = make("far", 3, {{1, 1, 1}}, {-1, -1, -1, 2}, {1, 1, 1, INF}, {}, {}, {9, -9, 9});
  reset_optimiser_settings(3, 1);
  Solve f(p);
  start(f, false, 0);
  SQP::QPFPLIM = 0;
  run_fp(f);
  EXPECT_EQ(f.INFORM, 4);
  EXPECT_EQ(f.ITER, 0);
}

TEST(QPLoopLimits, ARefusedRowStaysOutOfTheWorkingSet) {
  // A row whose condition estimate overflows is refused when the step meets
  // it: the loop must not count it into the working set it did not enter. It
  // is met again at every step, so the loop stalls until it reports cycling.
  const Problem p = make("refused row", 2, {{0.1Q, 0.1Q}}, {-5, -5, -INF}, {5, 5, 0.1Q}, {-1, -1}, identity(2), {0, 0});
  reset_optimiser_settings(2, 1);
  Solve s(p);
  start(s, true, 2);
  run_fp(s);
  ASSERT_EQ(s.INFORM, 0);
  SQP::ASIZE = 4e307Q;
  SQP::MINITLIM = 200;
  run_qp(s, p.c, 2);
  EXPECT_EQ(s.INFORM, 5);
  EXPECT_EQ(s.NACTIV, 0);
  EXPECT_EQ(s.ISTATE[2], 0);
  EXPECT_TRUE(factors_consistent(factors_of(s, 0, 0)));
}

}  // namespace
