// The objective evaluated on a hand-made set of variables: the fixture of the
// objective tests, its user arrays and scale factors, and the comparison of
// its gradient with differences of its value.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "common/controlanddiagnostics.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "solver/optroutine.h"
#include "solver_test_support.h"
#include "thermo/scalefactors_data.h"

namespace objective_test {

struct Var {
  int64 t, s;
  real n;  // amount at the test point, mol
};

// Every species type, each with the amount of the test point. Solids carry
// water (H2SO4.6.5H2O), OH- carries one water, both liquid phases hold water.
const std::vector<Var> kEveryType = {
    {1, 1, 2.0e-3Q},  {1, 2, 1.5e-3Q},  {2, 1, 4.0e-4Q},  {2, 2, 7.0e-4Q},  {2, 3, 3.0e-4Q}, {2, 6, 2.0e-5Q},
    {3, 1, 0.8Q},     {3, 2, 5.0e-5Q},  {4, 10, 1.0e-3Q}, {4, 7, 2.0e-4Q},  {5, 2, 3.0e-4Q}, {5, 4, 6.0e-5Q},
    {6, 1, 1.0e-4Q},  {6, 2, 2.0e-4Q},  {7, 2, 1.0e-4Q},  {7, 3, 1.0e-4Q},  {8, 1, 0.3Q},    {8, 2, 2.0e-5Q},
    {9, 10, 4.0e-4Q}, {9, 13, 6.0e-4Q},
};

class Objective : public solver_test::SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    INPUT_ROUTINES::SET_PRIMARY_LINKS();
  }

  // The variables in the order of the list (type by type); the user arrays
  // for water option `option` (RH used when it is 1); scale factors dscale and
  // offsets vscale; temperature T.
  void prepare(const std::vector<Var>& vars, int64 option, real dscale = 1, real vscale = 0, real T = 290.0Q) {
    LIST.fill(0);
    ordered.clear();
    for (int64 t = 1; t <= 9; ++t)
      for (const Var& v : vars)
        if (v.t == t) {
          LIST(t, ++LIST(t, 0)) = v.s;
          ordered.push_back(v);
        }
    N = static_cast<int64>(ordered.size());
    SCALEFACTORS_DATA::DSCALE.allocate(N);
    SCALEFACTORS_DATA::VSCALE.allocate(N);
    SCALEFACTORS_DATA::DSCALE.fill(dscale);
    SCALEFACTORS_DATA::VSCALE.fill(vscale);
    const real RH = option == 1 ? 0.85Q : 0;
    SOLVE_ROUTINES::OPTROUTINE::FILL_USER_ARRAYS(RH, T, 0.9Q, 1.5Q, 1.0e-28Q, option, LIST, USER, IUSER);
    x.assign(static_cast<std::size_t>(N), 0);
    for (int64 k = 0; k < N; ++k) x[static_cast<std::size_t>(k)] = ordered[static_cast<std::size_t>(k)].n * dscale + vscale;
    CONTROLANDDIAGNOSTICS::nCall = 0;
  }

  real value(const std::vector<real>& at) {
    int64 mode = 0;
    real f = 0;
    std::vector<real> g(static_cast<std::size_t>(N), 0);
    OBJFUN::OBJFUN(mode, N, at.data(), f, g.data(), 0, IUSER, USER);
    return f;
  }
  std::vector<real> gradient(int64 mode = 2) {
    real f = 0;
    std::vector<real> g(static_cast<std::size_t>(N), 0);
    OBJFUN::OBJFUN(mode, N, x.data(), f, g.data(), 0, IUSER, USER);
    return g;
  }

  // Compares the analytic gradient with differences of the value: the
  // fourth-order central formula, a step of 1e-6 of the amount.
  void expect_gradient_matches_differences(real tolerance = 1.0e-18Q) {
    const std::vector<real> g = gradient();
    for (int64 k = 0; k < N; ++k) {
      const std::size_t kk = static_cast<std::size_t>(k);
      const real h = 1.0e-6Q * ordered[kk].n * SCALEFACTORS_DATA::DSCALE(k + 1);
      auto at = [&](real d) {
        std::vector<real> y = x;
        y[kk] += d;
        return value(y);
      };
      const real diff = (8 * (at(h) - at(-h)) - (at(2 * h) - at(-2 * h))) / (12 * h);
      EXPECT_LT(fort::abs(diff - g[kk]), tolerance * fort::abs(g[kk]))
          << "variable (" << ordered[kk].t << ", " << ordered[kk].s << "): gradient "
          << fort::format("(ES42.34)", g[kk]) << " differences " << fort::format("(ES42.34)", diff);
    }
  }

  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  std::vector<Var> ordered;
  int64 N = 0;
  real USER[OBJFUN::kUserSize] = {};
  int64 IUSER[OBJFUN::kIUserSize] = {};
  std::vector<real> x;
};

}  // namespace objective_test
