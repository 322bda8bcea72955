// The violation measures of the major iterations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_major_violations.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using Vec = std::vector<real>;

// The value goes into x, ax or cc according to kind. res is the residual expected in work at that
// position, and nviol is the expected count of violations.
struct Case {
  std::string name;
  int64 kind;  // 0 variable, 1 linear row, 2 nonlinear row
  real value, bl, bu;
  int64 istate;
  real res;
  int64 nviol;
};

TEST(Violations, ResidualAndCountOfOneConstraint) {
  qptest::reset_optimiser_settings(1, 1);
  const real big = SQP::INFBND, tol = 1e-6Q;
  const std::vector<Case> cases = {
      {"variable below its bound beyond tolerance, whatever its state", 0, -1, 0, 5, 2, 1, 1},
      {"variable within tolerance of its lower bound, free", 0, -tol / 2, 0, 5, 0, 0, 0},
      {"variable within tolerance of its lower bound, held there", 0, -tol / 2, 0, 5, 1, tol / 2, 0},
      {"variable above its upper bound beyond tolerance", 0, 6, 0, 5, 0, -1, 1},
      {"variable held at its upper bound, moved inside", 0, 4, 0, 5, 2, 1, 1},
      {"state 3 and 4 measure against the upper bound", 0, 4.5Q, 0, 5, 4, 0.5Q, 1},
      {"bounds at the infinite size are absent", 0, -1e20Q, -big, big, 0, 0, 0},
      {"linear row below its bound", 1, -1, 0, 5, 0, 1, 1},
      {"nonlinear row short of its bound within tolerance: shortfall, no count", 2, -tol / 2, 0, 5, 0, tol / 2, 0},
      {"nonlinear row over its bound beyond tolerance", 2, 5.5Q, 0, 5, 0, -0.5Q, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One variable, one linear row, one nonlinear row; the two others sit
    // inside their bounds and outside the working set.
    Vec x{1}, ax{1}, cc{1}, bl{0, 0, 0}, bu{5, 5, 5}, featol{tol, tol, tol}, work(3, 99);
    std::vector<int64> istate{0, 0, 0};
    const auto k = static_cast<std::size_t>(c.kind);
    (c.kind == 0 ? x : c.kind == 1 ? ax : cc)[0] = c.value;
    bl[k] = c.bl;
    bu[k] = c.bu;
    istate[k] = c.istate;
    real cvnorm = -1, errmax = -1;
    int64 jmax = -1, nviol = -1;
    SQP::SQVIOL(1, 1, 1, istate.data(), big, cvnorm, errmax, jmax, nviol, ax.data(), bl.data(), bu.data(), cc.data(),
                featol.data(), x.data(), work.data());
    EXPECT_TRUE(work[k] == c.res) << fort::to_string(work[k]);
    EXPECT_EQ(nviol, c.nviol);
    for (std::size_t j = 0; j < 3; ++j) {
      if (j != k) {
        EXPECT_TRUE(work[j] == 0);
      }
    }
    EXPECT_TRUE(errmax == fort::abs(c.res));
    // When every residual is zero the expected index is the first constraint; otherwise it is the
    // one-based position kind + 1.
    EXPECT_EQ(jmax, c.res == 0 ? 1 : c.kind + 1);
    // With a single nonzero residual, the norm equals its magnitude.
    EXPECT_TRUE(cvnorm == fort::abs(c.res));
  }
}

// x = -3 lies 3 below 0 and x = 7 lies 3 above 4, while 2 is inside. That gives two violations and
// a norm of sqrt(9 + 9) = sqrt(18).
TEST(Violations, LargestResidualAndNorm) {
  qptest::reset_optimiser_settings(3, 0);
  Vec x{-3, 7, 2}, bl{0, 0, 0}, bu{4, 4, 4}, featol(3, 1e-6Q), work(3);
  std::vector<int64> istate{0, 0, 0};
  real cvnorm = 0, errmax = 0;
  int64 jmax = 0, nviol = 0;
  SQP::SQVIOL(3, 0, 0, istate.data(), SQP::INFBND, cvnorm, errmax, jmax, nviol, nullptr, bl.data(), bu.data(),
              nullptr, featol.data(), x.data(), work.data());
  EXPECT_EQ(nviol, 2);
  EXPECT_EQ(jmax, 1);  // |3| against |-3|: the first
  EXPECT_TRUE(errmax == 3);
  EXPECT_LE(fort::abs(cvnorm - fort::sqrt(18.0Q)), 1e-32Q);
}

}  // namespace
