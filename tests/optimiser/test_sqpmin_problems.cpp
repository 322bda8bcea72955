// The optimiser end to end: the classic test problems solved from their
// standard start points, warm and hot starts from the result, and the
// conversion of the Hessian factor that a warm start takes up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_workspace.h"
#include "platform/funits.h"
#include "sqp_test_util.h"
#include "test_sqpmin_problems.h"

namespace {

using namespace sqpdrv_test;
using std::vector;

class Problems : public ::testing::Test {
 protected:
  void SetUp() override {
    fort::units::reset_state();
    SQP::reset_state();
  }
  void TearDown() override { SQP::reset_state(); }
};

real rel_error(real v, real ref) { return fort::abs(v - ref) / fort::max(1.0Q, fort::abs(ref)); }
real max_rel_error(const vector<real>& x, const vector<real>& ref) {
  real d = 0;
  for (std::size_t i = 0; i < ref.size(); ++i) d = fort::max(d, rel_error(x[i], ref[i]));
  return d;
}

// Major iterations from the standard start; a change here changes the path
// the optimiser takes, which the equilibrium results would show.
const std::map<std::string, int64> kIterations = {
    {"HS1", 22}, {"HS4", 1},   {"HS5", 11},   {"HS38", 30}, {"HS45", 4},  {"HS110", 7}, {"HS21", 1},
    {"HS28", 3}, {"HS35", 5},  {"HS48", 3},   {"HS51", 2},  {"HS76", 10}, {"HS118", 4}, {"Gibbs", 17},
    {"HS6", 16}, {"HS7", 14},  {"HS39", 17},  {"HS40", 9},  {"HS43", 13},
};

TEST_F(Problems, KnownOptimaFromTheStandardStarts) {
  ASSERT_EQ(problems().size(), kIterations.size());
  // The whole table twice in one run: the second pass must repeat the first
  // bit for bit, whatever state the first left behind.
  vector<vector<real>> first;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k < problems().size(); ++k) {
      const Problem& p = problems()[k];
      SCOPED_TRACE(p.name + (pass ? " (second pass)" : ""));
      Solve s(p, static_cast<int64>(k));
      s.run();
      EXPECT_EQ(s.ifail, 0);
      EXPECT_LE(rel_error(s.objf, p.fstar), 1.0E-20Q) << sqp_test::str(s.objf);
      EXPECT_LE(max_rel_error(s.x, p.xstar), 1.0E-15Q);
      EXPECT_EQ(s.iter, kIterations.at(p.name));
      if (pass == 0) {
        first.push_back(s.x);
      } else {
        for (std::size_t i = 0; i < s.x.size(); ++i)
          EXPECT_TRUE(sqp_test::same_bits(s.x[i], first[k][i])) << i;
      }
    }
  }
}

TEST_F(Problems, WarmAndHotStartsFromTheResultEndAtOnce) {
  // The second call starts at the solution with its working set, multipliers
  // and Hessian factor: it ends at once, or after the one step that confirms
  // convergence (the test on the step needs a step), at the same point.
  for (std::size_t k = 0; k < problems().size(); ++k) {
    const Problem& p = problems()[k];
    Solve s(p, static_cast<int64>(k));
    s.run();
    ASSERT_EQ(s.ifail, 0) << p.name;
    const vector<real> x1 = s.x;
    const real f1 = s.objf;
    const vector<int64> state1 = s.istate;
    for (const char* start : {"Warm Start", "Hot"}) {
      SCOPED_TRACE(p.name + " " + start);
      s.run(start);
      EXPECT_EQ(s.ifail, 0);
      EXPECT_LE(s.iter, 1);
      EXPECT_LE(rel_error(s.objf, f1), 1.0E-20Q);
      EXPECT_LE(max_rel_error(s.x, x1), 1.0E-15Q);
      EXPECT_EQ(s.istate, state1);
    }
  }
}

TEST_F(Problems, HessianFactorComesBackInTheNaturalOrder) {
  // HS21 ends with x1 on its bound and x2 free, so the variables are ordered
  // (x2, x1) inside the optimiser. Asked for, the factor R is returned for the
  // natural order: R'R equals the internal R_w'R_w with rows and columns put
  // back in place.
  const std::size_t k = 6;
  ASSERT_EQ(problems()[k].name, "HS21");
  // One call with Hessian No and one with Yes, both from a clean optimiser.
  auto solve = [&](bool natural) {
    SQP::reset_state();
    Solve s(problems()[k], static_cast<int64>(k));
    SQP::SQPOPT("Nolist");
    SQP::SQPOPT(natural ? "Hessian Yes" : "Hessian No");
    SQP::SQPOPT("Major Print Level 0");
    SQP::SQPOPT("Minor Print Level 0");
    s.call();
    EXPECT_EQ(s.ifail, 0);
    return s;
  };
  const Solve w = solve(false);
  const Solve nat = solve(true);
  const int64* KX = w.iwork.data() + (SQP::LOCSQPW(SQP::loc::LKX) - 1);
  ASSERT_EQ(KX[0], 2);
  ASSERT_EQ(KX[1], 1);
  auto hess = [](const Solve& s, int64 i, int64 j) {  // (R'R)(i, j), upper triangle of R only
    real h = 0;
    for (int64 m = 1; m <= std::min(i, j); ++m)
      h = h +
          s.r[static_cast<std::size_t>((i - 1) * s.n + m - 1)] * s.r[static_cast<std::size_t>((j - 1) * s.n + m - 1)];
    return h;
  };
  for (int64 i = 1; i <= 2; ++i)
    for (int64 j = 1; j <= 2; ++j) {
      const real hn = hess(nat, KX[i - 1], KX[j - 1]), hw = hess(w, i, j);
      EXPECT_LE(fort::abs(hn - hw), 1.0E-30Q * fort::max(1.0Q, fort::abs(hw))) << i << " " << j;
    }
}

}  // namespace
