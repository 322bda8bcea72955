// Every way out of the optimiser: the result codes, their exit messages and
// final-value lines, what the caller's arrays hold afterwards, and the option
// store given back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "optimiser/sqp_options.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqpmin.h"
#include "test_sqpmin_problems.h"
#include "test_sqpmin_support.h"

namespace {

using namespace sqpdrv_test;
using std::string;
using std::vector;

// The objective of these tests: f = (x1 - 1)^2 + (x2 - 2)^2 + x1 x2, with a
// count of the calls, an optional stop and an optional gradient error.
struct Calls {
  // Incremented before the stop test, so the call that asks to stop is itself counted; with
  // stop_at 0 no call ever matches, because the first call already makes the count 1.
  int64 count = 0;
  int64 stop_at = 0;     // the call that asks to stop (0: none)
  real wrong = 0;        // added to df/dx2
  bool leave_unset = false;  // df/dx2 is not supplied
};
// objfun has a fixed signature and keeps its test state here; SetUp and each looped case reset it
// with Calls{}.
Calls g_calls;

// MODE 1 skips the value, MODE 0 skips the gradient, and any other mode computes both. A stop sets
// MODE to -3 and returns before writing OBJF or G. At the start point (3, 4): a = 2, b = 2, f = 4
// + 4 + 12 = 20, G = (8, 7).
void objfun(int64& MODE, int64, const real* X, real& OBJF, real* G, int64, int64*, real*) {
  if (++g_calls.count == g_calls.stop_at) {
    MODE = -3;
    return;
  }
  const real a = X[0] - 1.0Q, b = X[1] - 2.0Q;
  if (MODE != 1) OBJF = a * a + b * b + X[0] * X[1];
  if (MODE != 0) {
    G[0] = 2.0Q * a + X[1];
    // With leave_unset, G[1] keeps whatever the caller's array held on entry.
    if (!g_calls.leave_unset) G[1] = 2.0Q * b + X[0] + g_calls.wrong;
  }
}

// Each test starts from freshly reset call counts and a quiet, tightly toleranced option set,
// added on top of what the advisory fixture sets up.
class Exit : public AdvisoryFixture {
 protected:
  void SetUp() override {
    AdvisoryFixture::SetUp();
    g_calls = Calls{};
    SQP::SQPOPT("Nolist");
    SQP::SQPOPT("Minor Print Level 0");
    SQP::SQPOPT("Function Precision 1E-31");
    SQP::SQPOPT("Optimality Tolerance 1E-30");
  }
  // Two variables with 0 <= x <= 10 and the rows of `rows` (bounds rl, ru).
  int64 solve(const vector<vector<real>>& rows = {}, vector<real> rl = {}, vector<real> ru = {}, int64 lwork_less = 0) {
    // lda stays at least 1 even with no linear rows.
    const int64 n = 2, nclin = static_cast<int64>(rows.size()), lda = nclin > 0 ? nclin : 1;
    a_.assign(static_cast<std::size_t>(lda * n), 0.0Q);
    // A is stored column-major: row i, column j goes to j*lda + i.
    for (int64 i = 0; i < nclin; ++i)
      for (int64 j = 0; j < n; ++j)
        a_[static_cast<std::size_t>(j * lda + i)] = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    // The first n bounds belong to the variables; the rows' bounds follow in row order.
    bl_ = {0.0Q, 0.0Q};
    bu_ = {10.0Q, 10.0Q};
    bl_.insert(bl_.end(), rl.begin(), rl.end());
    bu_.insert(bu_.end(), ru.begin(), ru.end());
    // Every solve starts from (3, 4), which the input-error test relies on to see that x is left
    // unchanged.
    x_ = {3.0Q, 4.0Q};
    istate_.assign(static_cast<std::size_t>(n + nclin), 0);
    clamda_.assign(static_cast<std::size_t>(n + nclin), 0.0Q);
    r_.assign(4, 0.0Q);
    iwork_.assign(static_cast<std::size_t>(3 * n + nclin), 0);
    // With nclin = 1 and n = 2 this gives 8 + 40 + 11 = 59 words, and iwork gets 3n + nclin = 7;
    // lwork_less shortens only the real workspace.
    work_.assign(static_cast<std::size_t>((nclin > 0 ? 2 * n * n : 0) + 20 * n + 11 * nclin - lwork_less), 0.0Q);
    real c = 0, cjac = 0;
    ifail_ = 1;
    // The third argument, 0, gives no nonlinear constraints, so the constraint function and the
    // last two user arrays are passed as null.
    SQP::SQPMIN(n, nclin, 0, lda, 1, n, a_.data(), bl_.data(), bu_.data(), nullptr, objfun, iter_, istate_.data(), &c,
                &cjac, clamda_.data(), objf_, grad_.data(), r_.data(), x_.data(), iwork_.data(),
                static_cast<int64>(iwork_.size()), work_.data(), static_cast<int64>(work_.size()), nullptr, nullptr,
                ifail_);
    return ifail_;
  }
  // The last n lines of the advisory unit.
  vector<string> tail(std::size_t n) {
    const vector<string> all = lines();
    // The min guards against asking for more lines than were printed.
    return vector<string>(all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end());
  }

  // grad_ and objf_ start at -7 and -5 so a test can tell whether the exit wrote them.
  vector<real> a_, bl_, bu_, x_, clamda_, r_, work_, grad_ = {-7.0Q, -7.0Q};
  vector<int64> istate_, iwork_;
  real objf_ = -5;
  // iter_ starts at -1 for the same reason.
  int64 iter_ = -1, ifail_ = -99;
};

TEST_F(Exit, OptimalWithItsFinalValue) {
  // Print level 1 is needed for the exit message and the final-value line to appear.
  SQP::SQPOPT("Major Print Level 1");
  // The minimum is at (0, 2), f = 1.
  EXPECT_EQ(solve(), 0);
  // The last four lines are blank, message, blank, final value.
  EXPECT_EQ(tail(4), (vector<string>{" ", " Exit SQPMIN - Optimal solution found.", " ",
                                     " Final nonlinear objective value =    1.000000"}));
  // This is df/dx2 of objfun without any added error, evaluated at the returned x.
  EXPECT_EQ(grad_[1], 2.0Q * (x_[1] - 2.0Q) + x_[0]) << "the gradient at the final point";
}

TEST_F(Exit, ResultCodesAndTheirMessages) {
  struct Case {
    const char* what;
    // setup runs after the options are reset, so each case sees only its own changes.
    std::function<void()> setup;
    int64 code;
    vector<string> last;
  } cases[] = {
      {"iteration limit", [] { SQP::SQPOPT("Major Iterations 1"); }, 4,
       {" ", " Exit SQPMIN - Too many major iterations.", " "}},
      {"user stop in the line search", [] { g_calls.stop_at = 3; }, -3,
       {" ", " Exit SQPMIN - User requested termination."}},
      {"user stop at the first call", [] { g_calls.stop_at = 1; }, -3,
       {" ", " Exit SQPMIN - User requested termination."}},
      {"gradient error found by the check", [] {
         // The supplied df/dx2 is off by 100, enough for the derivative check to reject it.
         g_calls.wrong = 100;
         SQP::SQPOPT("Verify Level 1");
       },
       7, {" ", " Exit SQPMIN - Large errors found in the derivatives."}},
      {"gradient error found at the caller's point", [] {
         g_calls.wrong = 100;
         SQP::SQPOPT("Verify Level 11");
       },
       7, {" ", " Exit SQPMIN - Large errors found in the derivatives."}},
  };
  for (const Case& c : cases) {
    // Resetting to defaults each time keeps an earlier case's Major Iterations or Verify Level
    // from leaking into the next.
    SQP::SQPOPT("Defaults");
    SQP::SQPOPT("Nolist");
    SQP::SQPOPT("Major Print Level 1");
    SQP::SQPOPT("Minor Print Level 0");
    g_calls = Calls{};
    c.setup();
    // Called before solving, so the call after the solve returns only this solve's output.
    fresh_lines();
    EXPECT_EQ(solve(), c.code) << c.what;
    const vector<string> got = fresh_lines();
    const auto it = std::find(got.begin(), got.end(), c.last[1]);
    ASSERT_NE(it, got.end()) << c.what;
    ASSERT_GE(it - got.begin(), 1);
    // The message follows an empty line; codes 0 to 6 add the final value.
    EXPECT_EQ(*(it - 1), " ") << c.what;
    // For codes 0 to 6 the message is followed by a blank line and then the final-value line at it
    // + 2.
    if (c.code >= 0 && c.code < 7) {
      ASSERT_GE(got.end() - it, 3) << c.what;
      EXPECT_EQ((it + 2)->substr(0, 34), " Final nonlinear objective value =") << c.what;
    } else {
      EXPECT_EQ(it + 1, got.end()) << c.what << ": nothing after the message";
    }
  }
}

TEST_F(Exit, NoFeasiblePointLeavesTheGradientAlone) {
  // x1 + x2 >= 25 cannot be met within 0 <= x <= 10.
  SQP::SQPOPT("Major Print Level 1");
  // x1 + x2 can reach at most 20 within the bounds, so the shortfall of 5 is the reported minimum
  // sum of infeasibilities.
  EXPECT_EQ(solve({{1.0Q, 1.0Q}}, {25.0Q}, {kNone}), 2);
  EXPECT_EQ(g_calls.count, 0) << "no evaluation before a feasible point";
  // The caller's gradient is not overwritten with what the workspace held.
  EXPECT_EQ(grad_, (vector<real>{-7.0Q, -7.0Q}));
  const vector<string> t = tail(4);
  EXPECT_EQ(t[1], " Exit SQPMIN - No feasible point for the linear constraints.");
  EXPECT_EQ(t[3], " Minimum sum of infeasibilities =    5.000000");
}

TEST_F(Exit, InputErrorsChangeNothing) {
  struct Case {
    const char* what;
    vector<vector<real>> rows;
    vector<real> rl, ru;
    int64 short_by;
    const char* nerror;  // the count, right-aligned in 7 columns
  } cases[] = {
      {"workspace one word short", {{1.0Q, 1.0Q}}, {1.0Q}, {kNone}, 1, "      1"},
      {"crossed bounds", {{1.0Q, 1.0Q}, {1.0Q, -1.0Q}}, {3.0Q, 2.0Q}, {2.0Q, 1.0Q}, 0, "      2"},
  };
  for (const Case& c : cases) {
    SQP::SQPOPT("Major Print Level 1");
    g_calls = Calls{};
    fresh_lines();
    // Code 9 is returned before any evaluation; the checks below confirm that x, the gradient, the
    // objective and the iteration count keep their preset values.
    EXPECT_EQ(solve(c.rows, c.rl, c.ru, c.short_by), 9) << c.what;
    EXPECT_EQ(g_calls.count, 0) << c.what;
    EXPECT_EQ(iter_, 0);
    EXPECT_EQ(x_, (vector<real>{3.0Q, 4.0Q})) << c.what;
    EXPECT_EQ(grad_, (vector<real>{-7.0Q, -7.0Q})) << c.what;
    EXPECT_EQ(objf_, -5.0Q) << c.what;
    const vector<string> got = fresh_lines();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.back(), string(" Exit SQPMIN - ") + c.nerror +
                              " errors found in the input parameters.  Problem abandoned.")
        << c.what;
  }
  // The shortage is reported even at print level 0.
  SQP::SQPOPT("Major Print Level 0");
  fresh_lines();
  // One linear row and one word short: IW needs 3*2 + 1 = 7, and W needs 2*2*2 + 20*2 + 11 = 59
  // but is given 58, which the lines below report.
  EXPECT_EQ(solve({{1.0Q, 1.0Q}}, {1.0Q}, {kNone}, 1), 9);
  const vector<string> got = fresh_lines();
  EXPECT_NE(std::find(got.begin(), got.end(), " Workspace provided is     IW(     7),  W(    58)."), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), " To solve problem we need  IW(     7),  W(    59)."), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), " XXX  Not enough workspace to solve problem."), got.end());
}

TEST_F(Exit, HotStartNeedsAPreviousCallOfTheSameSize) {
  // Asked for before this test has run any solve of this size, a hot start is refused with code 9
  // and no evaluation.
  SQP::SQPOPT("Hot");
  SQP::SQPOPT("Major Print Level 1");
  EXPECT_EQ(solve(), 9);
  EXPECT_EQ(g_calls.count, 0);
  SQP::SQPOPT("Cold");
  // A cold solve with one linear constraint records the size n = 2, nclin = 1.
  EXPECT_EQ(solve({{1.0Q, 1.0Q}}, {1.0Q}, {kNone}), 0);
  SQP::SQPOPT("Hot");
  // The size recorded is now nclin = 1, so a hot start with nclin = 0 is refused and counted as
  // one input error.
  EXPECT_EQ(solve(), 9) << "the last call had a linear constraint";
  const vector<string> t = tail(4);
  EXPECT_EQ(t[1], " XXX  Hot start without a previous call of the same size.");
  EXPECT_EQ(t[3], " Exit SQPMIN -       1 errors found in the input parameters.  Problem abandoned.");
}

TEST_F(Exit, OptionsComeBackAsTheCallerLeftThem) {
  SQP::SQPOPT("Major Print Level 0");
  SQP::SQPOPT("Step Limit 0.5");
  // Snapshots of the option arrays, compared entry by entry for k = 1 to 30 after the solve.
  const auto i0 = SQP::IPRMLS, n0 = SQP::IPRMNP;
  const auto r0 = SQP::RPRMLS, p0 = SQP::RPRMNP;
  EXPECT_EQ(solve(), 0);
  for (int64 k = 1; k <= 30; ++k) {
    EXPECT_EQ(SQP::IPRMLS(k), i0(k)) << k;
    EXPECT_EQ(SQP::IPRMNP(k), n0(k)) << k;
    EXPECT_EQ(SQP::RPRMLS(k), r0(k)) << k;
    EXPECT_EQ(SQP::RPRMNP(k), p0(k)) << k;
  }
  // Limits the caller never set still read UNSET after the solve, while the caller's step limit
  // keeps its 0.5.
  EXPECT_EQ(SQP::MAJITLIM, SQP::UNSET);
  EXPECT_EQ(SQP::QPFPLIM, SQP::UNSET);
  EXPECT_EQ(SQP::STEPLIM, 0.5Q);
}

TEST_F(Exit, MissingGradientElementsAreDifferenced) {
  SQP::SQPOPT("Derivative Level 0");
  SQP::SQPOPT("Major Print Level 1");
  // Only df/dx1 is supplied, so one of the two gradient elements has to be estimated.
  g_calls.leave_unset = true;
  const int64 code = solve();
  // Either result code is accepted here.
  EXPECT_TRUE(code == 0 || code == 1) << code;
  EXPECT_LE(fort::abs(x_[1] - 2.0Q), 1.0E-12Q);
  // The minimiser lies on the bound x1 = 0, which is reached exactly.
  EXPECT_EQ(x_[0], 0.0Q);
  const vector<string> got = lines();
  EXPECT_NE(std::find(got.begin(), got.end(), " The user sets      1   out of     2   objective gradient elements."),
            got.end());
  EXPECT_NE(std::find(got.begin(), got.end(),
                      " Each iteration,      1   gradient elements will be estimated numerically."),
            got.end());
}

TEST_F(Exit, FullySuppliedGradientRaisesTheLevel) {
  SQP::SQPOPT("Derivative Level 0");
  SQP::SQPOPT("Major Print Level 1");
  EXPECT_EQ(solve(), 0);
  const vector<string> got = lines();
  const auto it = std::find(got.begin(), got.end(), " All objective gradient elements have been set.");
  ASSERT_NE(it, got.end());
  // At derivative level 0 a fully set gradient raises the level for the current call, while the
  // stored DERLEVEL option stays 0.
  EXPECT_EQ(*(it + 1), " Derivative level increased to    1");
  EXPECT_EQ(SQP::DERLEVEL, 0) << "for this call only";
}

// ------------------------------------------------------------ nonlinear working set

TEST(NonlinearWorkingSet, CrashAndWarmStart) {
  // SQNLWS is called directly here, so the solver state is reset first.
  SQP::reset_state();
  // N = 3 free variables, no linear constraints, four nonlinear constraints.
  struct Case {
    const char* what;
    bool cold;
    int64 nfree;
    vector<real> bl, bu, c;
    vector<int64> state_in, state_out, kactiv;
    int64 nz;
  } cases[] = {
      {"equalities first, in order", true, 3, {1, 2, 0, 0}, {1, 2, 5, 5}, {1, 2, 3, 4}, {0, 0, 0, 0}, {3, 3, 0, 0},
       {1, 2}, 1},
      {"more equalities than room", true, 3, {1, 2, 3, 4}, {1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 3, 3, 0},
       {1, 2, 3}, 0},
      {"closest inequality first, then the next", true, 3, {0, 0, -kNone, 0}, {10, 10, 5, kNone},
       {0.005Q, 9.99Q, 4.999Q, 3}, {0, 0, 0, 0}, {1, 2, 2, 0}, {3, 2, 1}, 0},
      {"a residual equal to the tolerance stays out", true, 3, {0, 0, 0, 0}, {kNone, kNone, kNone, kNone},
       {0.01Q, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {}, 3},
      {"equal residuals take the lower bound, ties the lower index", true, 2, {-0.001Q, 0, 0, 0},
       {0.001Q, kNone, kNone, kNone}, {0, 0.001Q, 0.001Q, 1}, {0, 0, 0, 0}, {1, 1, 0, 0}, {1, 2}, 0},
      {"warm start keeps positive states while there is room", false, 2, {0, 0, 0, 0}, {1, 1, 1, 1}, {9, 9, 9, 9},
       {2, 0, 3, 1}, {2, 0, 3, 0}, {1, 3}, 0},
  };
  for (const Case& c : cases) {
    // NCTOTL counts 3 variables, 0 linear rows and 4 nonlinear constraints; the variables have
    // infinite bounds, so only the nonlinear entries can become active.
    const int64 N = 3, NCNLN = 4, NCTOTL = 7;
    vector<real> bl = {-kNone, -kNone, -kNone}, bu = {kNone, kNone, kNone};
    bl.insert(bl.end(), c.bl.begin(), c.bl.end());
    bu.insert(bu.end(), c.bu.begin(), c.bu.end());
    vector<int64> istate = {0, 0, 0};
    istate.insert(istate.end(), c.state_in.begin(), c.state_in.end());
    vector<int64> kactiv(N, 0);
    // NZ starts at -1 so an unwritten result would show.
    int64 NACTIV = 0, NZ = -1;
    // 0.01 is the residual tolerance the cases are built around: a residual of exactly 0.01 stays
    // inactive.
    SQP::SQNLWS(c.cold, N, 0, NCNLN, NCTOTL, NACTIV, c.nfree, NZ, istate.data(), kactiv.data(), 1.0E10Q, 0.01Q,
                bl.data(), bu.data(), c.c.data());
    EXPECT_EQ(vector<int64>(istate.begin() + 3, istate.end()), c.state_out) << c.what;
    EXPECT_EQ(vector<int64>(kactiv.begin(), kactiv.begin() + NACTIV), c.kactiv) << c.what;
    // In every case NZ equals nfree minus the number of active entries; for example, the first
    // case has 3 free variables and two equalities, giving 1.
    EXPECT_EQ(NZ, c.nz) << c.what;
  }
}

}  // namespace
