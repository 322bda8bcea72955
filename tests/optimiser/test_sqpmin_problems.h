// Smooth test problems with known optima from the classic nonlinear
// programming test collection (Hock and Schittkowski), and an ideal-mixture
// Gibbs energy whose minimum is known in closed form; with a small harness that
// solves one of them through the optimiser's entry. Shared by the tests and
// the benchmark, so free of any test framework.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "optimiser/sqp_options.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqpmin.h"
#include "platform/real.h"

namespace sqpdrv_test {

using std::int64_t;

// A bound of this size counts as absent (the default infinite bound is 1E10).
inline const real kNone = 1.0E20Q;

// One problem as the harness passes it to the optimiser: bl and bu run over the n variables, then
// the nclin linear rows, then the ncnln nonlinear constraints, so each has n + nclin + ncnln
// entries, and rows holds nclin rows of n coefficients each. A lower bound equal to its upper
// bound makes an equality.
struct Problem {
  std::string name;
  int64_t n = 0, nclin = 0, ncnln = 0;
  std::vector<std::vector<real>> rows;  // the linear constraints, one row each
  std::vector<real> bl, bu;             // variables, then linear, then nonlinear constraints
  std::vector<real> x0;
  // Called for every evaluation with both outputs; problem_objfun keeps only the parts that MODE
  // asks for.
  void (*obj)(const real* x, real& f, real* g) = nullptr;
  // Values and Jacobian rows (leading dimension ldcj) of the nonlinear constraints.
  void (*con)(const real* x, real* c, real* cjac, int64_t ldcj) = nullptr;
  // The known optimum, which the tests compare with the returned objective and x; xstar has n
  // entries.
  real fstar = 0;
  std::vector<real> xstar;
};

namespace problems_detail {

inline real sq(real v) { return v * v; }

// ------------------------------------------------------------ bounds only
inline void hs1(const real* x, real& f, real* g) {
  // The gradient is the chain rule through the square: d/dx0 of 100(x1 - x0^2)^2 is 200(x1 -
  // x0^2)(-2 x0) = -400 x0 (x1 - x0^2).
  f = 100.0Q * sq(x[1] - x[0] * x[0]) + sq(1.0Q - x[0]);
  g[0] = -400.0Q * x[0] * (x[1] - x[0] * x[0]) - 2.0Q * (1.0Q - x[0]);
  g[1] = 200.0Q * (x[1] - x[0] * x[0]);
}
inline void hs4(const real* x, real& f, real* g) {
  // d/dx0 of (x0 + 1)^3 / 3 is (x0 + 1)^2, and x1 enters linearly, so its derivative is 1.
  f = fort::ipow(x[0] + 1.0Q, 3) / 3.0Q + x[1];
  g[0] = sq(x[0] + 1.0Q);
  g[1] = 1.0Q;
}
inline void hs5(const real* x, real& f, real* g) {
  f = fort::sin(x[0] + x[1]) + sq(x[0] - x[1]) - 1.5Q * x[0] + 2.5Q * x[1] + 1.0Q;
  // The sine term adds the same cos(x0 + x1) to both partial derivatives; the square term adds
  // +2(x0 - x1) to one and -2(x0 - x1) to the other.
  const real c = fort::cos(x[0] + x[1]);
  g[0] = c + 2.0Q * (x[0] - x[1]) - 1.5Q;
  g[1] = c - 2.0Q * (x[0] - x[1]) + 2.5Q;
}
inline void hs38(const real* x, real& f, real* g) {
  // a and b are the two Rosenbrock residuals; b carries weight 90, so its derivatives are 180 b
  // and -360 x2 b. The 19.8 cross term couples x1 and x3 in g[1] and g[3].
  const real a = x[1] - x[0] * x[0], b = x[3] - x[2] * x[2];
  f = 100.0Q * a * a + sq(1.0Q - x[0]) + 90.0Q * b * b + sq(1.0Q - x[2]) +
      10.1Q * (sq(x[1] - 1.0Q) + sq(x[3] - 1.0Q)) + 19.8Q * (x[1] - 1.0Q) * (x[3] - 1.0Q);
  g[0] = -400.0Q * x[0] * a - 2.0Q * (1.0Q - x[0]);
  g[1] = 200.0Q * a + 20.2Q * (x[1] - 1.0Q) + 19.8Q * (x[3] - 1.0Q);
  g[2] = -360.0Q * x[2] * b - 2.0Q * (1.0Q - x[2]);
  g[3] = 180.0Q * b + 20.2Q * (x[3] - 1.0Q) + 19.8Q * (x[1] - 1.0Q);
}
inline void hs45(const real* x, real& f, real* g) {
  // Each derivative is rebuilt as the product of the other four factors rather than p / x[i],
  // because the lower bounds of 0 let x[i] be exactly zero.
  real p = 1.0Q;
  for (int i = 0; i < 5; ++i) p = p * x[i];
  f = 2.0Q - p / 120.0Q;
  for (int i = 0; i < 5; ++i) {
    real q = 1.0Q;
    for (int k = 0; k < 5; ++k)
      if (k != i) q = q * x[k];
    g[i] = -q / 120.0Q;
  }
}
inline void hs110(const real* x, real& f, real* g) {
  // The logarithms need 2 < x_i < 10, which the bounds 2.001 and 9.999 keep. Since d(p^0.2)/dx_i =
  // 0.2 p^0.2 / x_i, the second loop can finish the gradient only once p2 is known.
  real p = 1.0Q, s = 0.0Q;
  for (int i = 0; i < 10; ++i) {
    const real l1 = fort::log(x[i] - 2.0Q), l2 = fort::log(10.0Q - x[i]);
    s = s + l1 * l1 + l2 * l2;
    g[i] = 2.0Q * l1 / (x[i] - 2.0Q) - 2.0Q * l2 / (10.0Q - x[i]);
    p = p * x[i];
  }
  const real p2 = fort::pow(p, 0.2Q);
  f = s - p2;
  for (int i = 0; i < 10; ++i) g[i] = g[i] - 0.2Q * p2 / x[i];
}
// The optimum of HS110 lies on the diagonal x_i = t: t is the root in (9, 10)
// of 10 d/dt[ln(t-2)^2 + ln(10-t)^2] = 2t, found by bisection.
inline real hs110_t() {
  // On the diagonal p = t^10, so p^0.2 = t^2 and f = 10(ln^2(t-2) + ln^2(10-t)) - t^2; dphi is
  // df/dt, whose root is the optimum.
  auto dphi = [](real t) {
    return 10.0Q * (2.0Q * fort::log(t - 2.0Q) / (t - 2.0Q) - 2.0Q * fort::log(10.0Q - t) / (10.0Q - t)) - 2.0Q * t;
  };
  // lo moves up while dphi(mid) is negative and hi moves down otherwise, so a sign change stays
  // inside [lo, hi]. The loop stops once the midpoint rounds to one of the ends, when no
  // representable value lies between them, or after 200 halvings.
  real lo = 9.0Q, hi = 9.999Q;
  for (int k = 0; k < 200; ++k) {
    const real mid = 0.5Q * (lo + hi);
    if (mid == lo || mid == hi) break;
    (dphi(mid) < 0.0Q ? lo : hi) = mid;
  }
  return lo;
}

// ------------------------------------------------------------ linear constraints
inline void hs21(const real* x, real& f, real* g) {
  // At the optimum x0 sits on its lower bound 2 and x1 = 0, so f = 0.01 * 4 - 100 = -99.96, the
  // fstar given in the table.
  f = 0.01Q * x[0] * x[0] + x[1] * x[1] - 100.0Q;
  g[0] = 0.02Q * x[0];
  g[1] = 2.0Q * x[1];
}
inline void hs28(const real* x, real& f, real* g) {
  // Each square's derivative appears in the components of the variables it contains, so x1, which
  // is in both squares, gets both terms.
  f = sq(x[0] + x[1]) + sq(x[1] + x[2]);
  g[0] = 2.0Q * (x[0] + x[1]);
  g[1] = 2.0Q * (x[0] + x[1]) + 2.0Q * (x[1] + x[2]);
  g[2] = 2.0Q * (x[1] + x[2]);
}
inline void hs35(const real* x, real& f, real* g) {
  // A convex quadratic; the gradient doubles each diagonal coefficient and gives each cross term 2
  // x_i x_j a derivative of 2 x_j in component i.
  f = 9.0Q - 8.0Q * x[0] - 6.0Q * x[1] - 4.0Q * x[2] + 2.0Q * x[0] * x[0] + 2.0Q * x[1] * x[1] + x[2] * x[2] +
      2.0Q * x[0] * x[1] + 2.0Q * x[0] * x[2];
  g[0] = -8.0Q + 4.0Q * x[0] + 2.0Q * x[1] + 2.0Q * x[2];
  g[1] = -6.0Q + 4.0Q * x[1] + 2.0Q * x[0];
  g[2] = -4.0Q + 2.0Q * x[2] + 2.0Q * x[0];
}
inline void hs48(const real* x, real& f, real* g) {
  // The two difference squares give equal and opposite derivatives to their pairs of variables.
  f = sq(x[0] - 1.0Q) + sq(x[1] - x[2]) + sq(x[3] - x[4]);
  g[0] = 2.0Q * (x[0] - 1.0Q);
  g[1] = 2.0Q * (x[1] - x[2]);
  g[2] = -2.0Q * (x[1] - x[2]);
  g[3] = 2.0Q * (x[3] - x[4]);
  g[4] = -2.0Q * (x[3] - x[4]);
}
inline void hs51(const real* x, real& f, real* g) {
  f = sq(x[0] - x[1]) + sq(x[1] + x[2] - 2.0Q) + sq(x[3] - 1.0Q) + sq(x[4] - 1.0Q);
  g[0] = 2.0Q * (x[0] - x[1]);
  g[1] = -2.0Q * (x[0] - x[1]) + 2.0Q * (x[1] + x[2] - 2.0Q);
  g[2] = 2.0Q * (x[1] + x[2] - 2.0Q);
  g[3] = 2.0Q * (x[3] - 1.0Q);
  g[4] = 2.0Q * (x[4] - 1.0Q);
}
inline void hs76(const real* x, real& f, real* g) {
  // A quadratic; the 0.5 weights make the derivatives of x1 and x3 come out with coefficient 1.
  f = x[0] * x[0] + 0.5Q * x[1] * x[1] + x[2] * x[2] + 0.5Q * x[3] * x[3] - x[0] * x[2] + x[2] * x[3] - x[0] -
      3.0Q * x[1] + x[2] - x[3];
  g[0] = 2.0Q * x[0] - x[2] - 1.0Q;
  g[1] = x[1] - 3.0Q;
  g[2] = 2.0Q * x[2] - x[0] + x[3] + 1.0Q;
  g[3] = x[3] + x[2] - 1.0Q;
}
inline void hs118(const real* x, real& f, real* g) {
  // Five blocks of three variables, each with a separable quadratic cost; squaring doubles the
  // coefficients in the gradient, e.g. 0.00015 c^2 gives 0.0003 c.
  f = 0.0Q;
  for (int k = 0; k < 5; ++k) {
    const real a = x[3 * k], b = x[3 * k + 1], c = x[3 * k + 2];
    f = f + (2.3Q * a + 0.0001Q * a * a + 1.7Q * b + 0.0001Q * b * b + 2.2Q * c + 0.00015Q * c * c);
    g[3 * k] = 2.3Q + 0.0002Q * a;
    g[3 * k + 1] = 1.7Q + 0.0002Q * b;
    g[3 * k + 2] = 2.2Q + 0.0003Q * c;
  }
}

// An ideal two-phase mixture of the species of two elements: species i of
// phase p has the standard value mu(i), and the Gibbs energy is
//     G(n) = sum_p sum_{i in p} n_i (mu_i + ln(n_i / N_p)),  N_p = sum_{i in p} n_i,
// to be minimised under the mass balances of the two elements. Phase 1 holds
// species 1-4, phase 2 species 5-8; element 1 is in species 1, 2, 5, 6,
// element 2 in 3, 4, 7, 8.
inline const real kMu[8] = {0.1Q, 0.5Q, 1.5Q, 2.0Q, 1.8Q, 2.2Q, 0.2Q, 0.4Q};
// The element amounts; they become both bounds of the two mass-balance rows, which makes those
// rows equalities.
inline const real kTotals[2] = {1.0Q, 0.8Q};
// The logarithm needs every x_i > 0, which the lower bound 1E-12 keeps. Each phase total np is
// summed first because every species of that phase depends on it.
inline void gibbs(const real* x, real& f, real* g) {
  f = 0.0Q;
  for (int p = 0; p < 2; ++p) {
    real np = 0.0Q;
    for (int i = 4 * p; i < 4 * p + 4; ++i) np = np + x[i];
    for (int i = 4 * p; i < 4 * p + 4; ++i) {
      const real t = kMu[i] + fort::log(x[i] / np);
      f = f + x[i] * t;
      g[i] = t;  // the terms of d ln N_p cancel: sum_i n_i / N_p = 1
    }
  }
}
// The minimum in closed form. At the optimum mu_i + ln x_i = lambda_e for the
// element e of species i, so x_i = u_e exp(-mu_i) with u_e = exp(lambda_e);
// each phase's mole fractions add up to 1, which is linear in u, and the mass
// balances are then linear in the phase amounts.
inline void gibbs_optimum(real& fstar, std::vector<real>& xstar) {
  // Species 4p + 2e and 4p + 2e + 1 are the two species of element e in phase p, matching the
  // layout described above.
  real Z[2][2];  // Z[e][p]: sum of exp(-mu) over the species of element e in phase p
  for (int e = 0; e < 2; ++e)
    for (int p = 0; p < 2; ++p)
      Z[e][p] = fort::exp(-kMu[4 * p + 2 * e]) + fort::exp(-kMu[4 * p + 2 * e + 1]);
  // Z[0][p] u0 + Z[1][p] u1 = 1 for p = 1, 2.
  const real det = Z[0][0] * Z[1][1] - Z[1][0] * Z[0][1];
  // Cramer's rule on the 2 x 2 system whose rows are the phases and whose right side is (1, 1): u0
  // = (1 * Z[1][1] - Z[1][0] * 1) / det, and u1 in the same way.
  const real u[2] = {(Z[1][1] - Z[1][0]) / det, (Z[0][0] - Z[0][1]) / det};
  // b_e = u_e (Z[e][0] N_1 + Z[e][1] N_2).
  const real r0 = kTotals[0] / u[0], r1 = kTotals[1] / u[1];
  // Cramer's rule once more, this time on the mass balances Z[0][0] N1 + Z[0][1] N2 = r0 and
  // Z[1][0] N1 + Z[1][1] N2 = r1.
  const real d2 = Z[0][0] * Z[1][1] - Z[0][1] * Z[1][0];
  const real N[2] = {(r0 * Z[1][1] - r1 * Z[0][1]) / d2, (Z[0][0] * r1 - Z[1][0] * r0) / d2};
  xstar.assign(8, 0.0Q);
  for (int p = 0; p < 2; ++p)
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 2; ++k) {
        const int i = 4 * p + 2 * e + k;
        // u_e exp(-mu_i) is the mole fraction of species i within its phase, so multiplying by the
        // phase amount gives the amount of the species.
        xstar[static_cast<std::size_t>(i)] = N[p] * u[e] * fort::exp(-kMu[i]);
      }
  // At the optimum each term n_i t_i equals n_i lambda_e, and the amounts of element e add up to
  // b_e, so G = sum_e b_e lambda_e = sum_e b_e ln u_e.
  fstar = kTotals[0] * fort::log(u[0]) + kTotals[1] * fort::log(u[1]);
}

// ------------------------------------------------------------ nonlinear constraints
inline void hs6(const real* x, real& f, real* g) {
  f = sq(1.0Q - x[0]);
  g[0] = -2.0Q * (1.0Q - x[0]);
  g[1] = 0.0Q;
}
// With a single constraint, column k of the Jacobian sits at j[k] whatever the leading dimension,
// so the ld argument is left unused.
inline void hs6c(const real* x, real* c, real* j, int64_t) {
  c[0] = 10.0Q * (x[1] - x[0] * x[0]);
  j[0] = -20.0Q * x[0];
  j[1] = 10.0Q;
}
inline void hs7(const real* x, real& f, real* g) {
  f = fort::log(1.0Q + x[0] * x[0]) - x[1];
  g[0] = 2.0Q * x[0] / (1.0Q + x[0] * x[0]);
  g[1] = -1.0Q;
}
inline void hs7c(const real* x, real* c, real* j, int64_t) {
  const real a = 1.0Q + x[0] * x[0];
  c[0] = a * a + x[1] * x[1] - 4.0Q;
  j[0] = 4.0Q * a * x[0];
  j[1] = 2.0Q * x[1];
}
inline void hs39(const real* x, real& f, real* g) {
  f = -x[0];
  g[0] = -1.0Q;
  g[1] = g[2] = g[3] = 0.0Q;
}
inline void hs39c(const real* x, real* c, real* j, int64_t ld) {
  c[0] = x[1] - x[0] * x[0] * x[0] - x[2] * x[2];
  c[1] = x[0] * x[0] - x[1] - x[3] * x[3];
  // J(r, k) addresses a column-major Jacobian: row r, column k, leading dimension ld, which
  // problem_confun passes as NCNLN.
  auto J = [&](int r, int k) -> real& { return j[k * ld + r]; };
  J(0, 0) = -3.0Q * x[0] * x[0], J(0, 1) = 1.0Q, J(0, 2) = -2.0Q * x[2], J(0, 3) = 0.0Q;
  J(1, 0) = 2.0Q * x[0], J(1, 1) = -1.0Q, J(1, 2) = 0.0Q, J(1, 3) = -2.0Q * x[3];
}
inline void hs40(const real* x, real& f, real* g) {
  f = -x[0] * x[1] * x[2] * x[3];
  g[0] = -x[1] * x[2] * x[3];
  g[1] = -x[0] * x[2] * x[3];
  g[2] = -x[0] * x[1] * x[3];
  g[3] = -x[0] * x[1] * x[2];
}
inline void hs40c(const real* x, real* c, real* j, int64_t ld) {
  c[0] = x[0] * x[0] * x[0] + x[1] * x[1] - 1.0Q;
  c[1] = x[0] * x[0] * x[3] - x[2];
  c[2] = x[3] * x[3] - x[1];
  auto J = [&](int r, int k) -> real& { return j[k * ld + r]; };
  J(0, 0) = 3.0Q * x[0] * x[0], J(0, 1) = 2.0Q * x[1], J(0, 2) = 0.0Q, J(0, 3) = 0.0Q;
  J(1, 0) = 2.0Q * x[0] * x[3], J(1, 1) = 0.0Q, J(1, 2) = -1.0Q, J(1, 3) = x[0] * x[0];
  J(2, 0) = 0.0Q, J(2, 1) = -1.0Q, J(2, 2) = 0.0Q, J(2, 3) = 2.0Q * x[3];
}
inline void hs43(const real* x, real& f, real* g) {
  f = x[0] * x[0] + x[1] * x[1] + 2.0Q * x[2] * x[2] + x[3] * x[3] - 5.0Q * x[0] - 5.0Q * x[1] - 21.0Q * x[2] +
      7.0Q * x[3];
  g[0] = 2.0Q * x[0] - 5.0Q;
  g[1] = 2.0Q * x[1] - 5.0Q;
  g[2] = 4.0Q * x[2] - 21.0Q;
  g[3] = 2.0Q * x[3] + 7.0Q;
}
inline void hs43c(const real* x, real* c, real* j, int64_t ld) {
  // The constraints are written as c >= 0; the table gives them a lower bound of 0 and an upper
  // bound of kNone.
  c[0] = 8.0Q - x[0] * x[0] - x[1] * x[1] - x[2] * x[2] - x[3] * x[3] - x[0] + x[1] - x[2] + x[3];
  c[1] = 10.0Q - x[0] * x[0] - 2.0Q * x[1] * x[1] - x[2] * x[2] - 2.0Q * x[3] * x[3] + x[0] + x[3];
  c[2] = 5.0Q - 2.0Q * x[0] * x[0] - x[1] * x[1] - x[2] * x[2] - 2.0Q * x[0] + x[1] + x[3];
  auto J = [&](int r, int k) -> real& { return j[k * ld + r]; };
  J(0, 0) = -2.0Q * x[0] - 1.0Q, J(0, 1) = -2.0Q * x[1] + 1.0Q, J(0, 2) = -2.0Q * x[2] - 1.0Q,
  J(0, 3) = -2.0Q * x[3] + 1.0Q;
  J(1, 0) = -2.0Q * x[0] + 1.0Q, J(1, 1) = -4.0Q * x[1], J(1, 2) = -2.0Q * x[2], J(1, 3) = -4.0Q * x[3] + 1.0Q;
  J(2, 0) = -4.0Q * x[0] - 2.0Q, J(2, 1) = -2.0Q * x[1] + 1.0Q, J(2, 2) = -2.0Q * x[2], J(2, 3) = 1.0Q;
}

// cat takes its first argument by value, so it can append to the copy and return it, which lets
// bound vectors be built in one expression.
inline std::vector<real> fill(int64_t n, real v) { return std::vector<real>(static_cast<std::size_t>(n), v); }
inline std::vector<real> cat(std::vector<real> a, const std::vector<real>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace problems_detail

// The table is built once, on the first call, and its order fixes the index that Solve passes in
// IUSER(1); tests that pick a problem by position rely on this order.
inline const std::vector<Problem>& problems() {
  using namespace problems_detail;
  static const std::vector<Problem> all = [] {
    std::vector<Problem> v;
    const real N = kNone;
    // Aggregate order: name, n, nclin, ncnln, rows, bl, bu, x0, obj, con, fstar, xstar. Only x1
    // has a real lower bound, -1.5.
    v.push_back({"HS1", 2, 0, 0, {}, {-N, -1.5Q}, {N, N}, {-2.0Q, 1.0Q}, hs1, nullptr, 0.0Q, {1.0Q, 1.0Q}});
    v.push_back({"HS4", 2, 0, 0, {}, {1.0Q, 0.0Q}, {N, N}, {1.125Q, 0.125Q}, hs4, nullptr, 8.0Q / 3.0Q, {1.0Q, 0.0Q}});
    {
      // atan(1) is pi/4, so pi3 = pi/3, which appears in both the optimal point and the optimal
      // value.
      const real pi3 = 4.0Q * fort::atan(1.0Q) / 3.0Q;
      v.push_back({"HS5", 2, 0, 0, {}, {-1.5Q, -3.0Q}, {4.0Q, 3.0Q}, {0.0Q, 0.0Q}, hs5, nullptr,
                   -fort::sqrt(3.0Q) / 2.0Q - pi3, {0.5Q - pi3, -0.5Q - pi3}});
    }
    v.push_back({"HS38", 4, 0, 0, {}, fill(4, -10.0Q), fill(4, 10.0Q), {-3.0Q, -1.0Q, -3.0Q, -1.0Q}, hs38, nullptr,
                 0.0Q, fill(4, 1.0Q)});
    v.push_back({"HS45", 5, 0, 0, {}, fill(5, 0.0Q), {1.0Q, 2.0Q, 3.0Q, 4.0Q, 5.0Q}, fill(5, 2.0Q), hs45, nullptr,
                 1.0Q, {1.0Q, 2.0Q, 3.0Q, 4.0Q, 5.0Q}});
    {
      // From the diagonal form f = 10(l1^2 + l2^2) - t^2 at x_i = t.
      const real t = hs110_t();
      const real l1 = fort::log(t - 2.0Q), l2 = fort::log(10.0Q - t);
      v.push_back({"HS110", 10, 0, 0, {}, fill(10, 2.001Q), fill(10, 9.999Q), fill(10, 9.0Q), hs110, nullptr,
                   10.0Q * (l1 * l1 + l2 * l2) - t * t, fill(10, t)});
    }
    // The linear row 10 x0 - x1 >= 10 is inactive at (2, 0), where it equals 20; only the bound on
    // x0 holds there.
    v.push_back({"HS21", 2, 1, 0, {{10.0Q, -1.0Q}}, {2.0Q, -50.0Q, 10.0Q}, {50.0Q, 50.0Q, N}, {-1.0Q, -1.0Q}, hs21,
                 nullptr, -99.96Q, {2.0Q, 0.0Q}});
    // Bounds of 1 and 1 turn the single row x0 + 2 x1 + 3 x2 into an equality.
    v.push_back({"HS28", 3, 1, 0, {{1.0Q, 2.0Q, 3.0Q}}, {-N, -N, -N, 1.0Q}, {N, N, N, 1.0Q}, {-4.0Q, 1.0Q, 1.0Q}, hs28,
                 nullptr, 0.0Q, {0.5Q, -0.5Q, 0.5Q}});
    v.push_back({"HS35", 3, 1, 0, {{1.0Q, 1.0Q, 2.0Q}}, {0.0Q, 0.0Q, 0.0Q, -N}, {N, N, N, 3.0Q}, fill(3, 0.5Q), hs35,
                 nullptr, 1.0Q / 9.0Q, {4.0Q / 3.0Q, 7.0Q / 9.0Q, 4.0Q / 9.0Q}});
    // Both rows are equalities; at xstar all ones they give 5 and 1 - 2 - 2 = -3.
    v.push_back({"HS48", 5, 2, 0, {{1.0Q, 1.0Q, 1.0Q, 1.0Q, 1.0Q}, {0.0Q, 0.0Q, 1.0Q, -2.0Q, -2.0Q}},
                 cat(fill(5, -N), {5.0Q, -3.0Q}), cat(fill(5, N), {5.0Q, -3.0Q}), {3.0Q, 5.0Q, -3.0Q, 2.0Q, -2.0Q},
                 hs48, nullptr, 0.0Q, fill(5, 1.0Q)});
    // Three equality rows; at all ones they evaluate to 1 + 3 = 4, 1 + 1 - 2 = 0 and 1 - 1 = 0.
    v.push_back({"HS51", 5, 3, 0,
                 {{1.0Q, 3.0Q, 0.0Q, 0.0Q, 0.0Q}, {0.0Q, 0.0Q, 1.0Q, 1.0Q, -2.0Q}, {0.0Q, 1.0Q, 0.0Q, 0.0Q, -1.0Q}},
                 cat(fill(5, -N), {4.0Q, 0.0Q, 0.0Q}), cat(fill(5, N), {4.0Q, 0.0Q, 0.0Q}),
                 {2.5Q, 0.5Q, 2.0Q, -1.0Q, 0.5Q}, hs51, nullptr, 0.0Q, fill(5, 1.0Q)});
    // Two rows with upper bounds only (5 and 4) and one with a lower bound only (1.5).
    v.push_back({"HS76", 4, 3, 0,
                 {{1.0Q, 2.0Q, 1.0Q, 1.0Q}, {3.0Q, 1.0Q, 2.0Q, -1.0Q}, {0.0Q, 1.0Q, 4.0Q, 0.0Q}},
                 cat(fill(4, 0.0Q), {-N, -N, 1.5Q}), cat(fill(4, N), {5.0Q, 4.0Q, N}), fill(4, 0.5Q), hs76, nullptr,
                 -103.0Q / 22.0Q, {3.0Q / 11.0Q, 23.0Q / 11.0Q, 0.0Q, 6.0Q / 11.0Q}});
    {
      // rows, bounds and x0 are filled in below; the integer optimum converts to real in the
      // initializer.
      Problem p{"HS118", 15, 17, 0, {}, {}, {}, {}, hs118, nullptr, 664.82045Q,
                {8, 49, 3, 1, 56, 0, 1, 63, 6, 3, 70, 12, 5, 77, 18}};
      p.bl = {8.0Q, 43.0Q, 3.0Q};
      p.bu = {21.0Q, 57.0Q, 16.0Q};
      for (int k = 1; k <= 4; ++k) {
        p.bl.insert(p.bl.end(), {0.0Q, 0.0Q, 0.0Q});
        p.bu.insert(p.bu.end(), {90.0Q, 120.0Q, 60.0Q});
      }
      // 0 <= x(3j+m) - x(3j-3+m) + 7 <= 13, 14, 13 for m = 1, 2, 3.
      const real upper[3] = {13.0Q, 14.0Q, 13.0Q};
      // The 12 ramp rows, ordered by m and then j. For m = 0, j = 1 the row is x3 - x0 with bounds
      // [-7, 6], i.e. 0 <= x3 - x0 + 7 <= 13. With the five sum rows below this gives nclin = 17.
      for (int m = 0; m < 3; ++m)
        for (int j = 1; j <= 4; ++j) {
          std::vector<real> row(15, 0.0Q);
          row[static_cast<std::size_t>(3 * j + m)] = 1.0Q;
          row[static_cast<std::size_t>(3 * j - 3 + m)] = -1.0Q;
          p.rows.push_back(row);
          p.bl.push_back(-7.0Q);
          p.bu.push_back(upper[m] - 7.0Q);
        }
      const real sums[5] = {60.0Q, 50.0Q, 70.0Q, 85.0Q, 100.0Q};
      // Each block's three variables must add up to at least the given amount; the upper bound is
      // absent.
      for (int k = 0; k < 5; ++k) {
        std::vector<real> row(15, 0.0Q);
        for (int m = 0; m < 3; ++m) row[static_cast<std::size_t>(3 * k + m)] = 1.0Q;
        p.rows.push_back(row);
        p.bl.push_back(sums[k]);
        p.bu.push_back(N);
      }
      p.x0 = {20, 55, 15, 20, 60, 20, 20, 60, 20, 20, 60, 20, 20, 60, 20};
      v.push_back(p);
    }
    {
      // The rows give element membership per species; fstar and xstar are placeholders until
      // gibbs_optimum fills them in below.
      Problem p{"Gibbs", 8, 2, 0, {{1, 1, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 1, 1}}, {}, {}, {}, gibbs, nullptr,
                0.0Q, {}};
      p.bl = cat(fill(8, 1.0E-12Q), {kTotals[0], kTotals[1]});
      p.bu = cat(fill(8, 10.0Q), {kTotals[0], kTotals[1]});
      p.x0 = {0.3Q, 0.3Q, 0.2Q, 0.2Q, 0.2Q, 0.2Q, 0.2Q, 0.2Q};
      gibbs_optimum(p.fstar, p.xstar);
      v.push_back(p);
    }
    // The nonlinear bounds come after the variables, and 0 and 0 make the constraint an equality.
    v.push_back({"HS6", 2, 0, 1, {}, {-N, -N, 0.0Q}, {N, N, 0.0Q}, {-1.2Q, 1.0Q}, hs6, hs6c, 0.0Q, {1.0Q, 1.0Q}});
    v.push_back({"HS7", 2, 0, 1, {}, {-N, -N, 0.0Q}, {N, N, 0.0Q}, {2.0Q, 2.0Q}, hs7, hs7c, -fort::sqrt(3.0Q),
                 {0.0Q, fort::sqrt(3.0Q)}});
    v.push_back({"HS39", 4, 0, 2, {}, cat(fill(4, -N), {0.0Q, 0.0Q}), cat(fill(4, N), {0.0Q, 0.0Q}), fill(4, 2.0Q),
                 hs39, hs39c, -1.0Q, {1.0Q, 1.0Q, 0.0Q, 0.0Q}});
    v.push_back({"HS40", 4, 0, 3, {}, cat(fill(4, -N), fill(3, 0.0Q)), cat(fill(4, N), fill(3, 0.0Q)), fill(4, 0.8Q),
                 hs40, hs40c, -0.25Q,
                 {fort::pow(2.0Q, -1.0Q / 3.0Q), fort::pow(2.0Q, -0.5Q), fort::pow(2.0Q, -11.0Q / 12.0Q),
                  fort::pow(2.0Q, -0.25Q)}});
    v.push_back({"HS43", 4, 0, 3, {}, cat(fill(4, -N), fill(3, 0.0Q)), cat(fill(4, N), fill(3, N)), fill(4, 0.0Q),
                 hs43, hs43c, -44.0Q, {0.0Q, 1.0Q, 2.0Q, -1.0Q}});
    return v;
  }();
  return all;
}

// The caller's routines of the optimiser: IUSER(1) is the index of the problem.
inline void problem_objfun(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRD, int64, int64* IUSER,
                           real*) {
  // The objective and the full gradient are always computed; MODE 0 keeps only the value, MODE 1
  // only the gradient and MODE 2 both.
  std::vector<real> g(static_cast<std::size_t>(N));
  real f = 0;
  problems()[static_cast<std::size_t>(IUSER[0])].obj(X, f, g.data());
  if (MODE == 0 || MODE == 2) OBJF = f;
  if (MODE == 1 || MODE == 2)
    for (int64 i = 0; i < N; ++i) OBJGRD[i] = g[static_cast<std::size_t>(i)];
}
// The constraints are computed into local buffers with leading dimension NCNLN and then copied
// into the optimiser's CJAC with its own LDCJ.
inline void problem_confun(int64& MODE, int64 NCNLN, int64 N, int64 LDCJ, const int64* NEEDC, const real* X, real* C,
                           real* CJAC, int64, int64* IUSER, real*) {
  std::vector<real> c(static_cast<std::size_t>(NCNLN)), j(static_cast<std::size_t>(NCNLN * N));
  problems()[static_cast<std::size_t>(IUSER[0])].con(X, c.data(), j.data(), NCNLN);
  for (int64 i = 0; i < NCNLN; ++i) {
    // Only constraints with a positive NEEDC entry are written, and their Jacobian rows are
    // written only when MODE is 2.
    if (NEEDC[i] <= 0) continue;
    C[i] = c[static_cast<std::size_t>(i)];
    if (MODE == 2)
      for (int64 k = 0; k < N; ++k) CJAC[k * LDCJ + i] = j[static_cast<std::size_t>(k * NCNLN + i)];
  }
}

// The arrays of one problem's optimiser calls.
struct Solve {
  // Refers into the static table of problems(), so the reference stays valid for the whole run.
  const Problem& p;
  int64 n, nclin, ncnln, nctotl, lda, ldcj;
  std::vector<real> a, bl, bu, x, c, cjac, clamda, objgrd, r, work;
  std::vector<int64> istate, iwork, iuser;
  // A single word, so that user.data() always points at storage.
  std::vector<real> user{0.0Q};
  real objf = 0;
  // Values that no call can leave behind, so a missing call is noticed.
  int64 iter = -1, ifail = -99;

  Solve(const Problem& prob, int64 index)
      : p(prob), n(prob.n), nclin(prob.nclin), ncnln(prob.ncnln), nctotl(prob.n + prob.nclin + prob.ncnln) {
    // Leading dimensions are at least 1, so the arrays are non-empty even when the problem has no
    // constraints of that kind.
    lda = nclin > 0 ? nclin : 1;
    ldcj = ncnln > 0 ? ncnln : 1;
    a.assign(static_cast<std::size_t>(lda * n), 0.0Q);
    // Column-major layout: entry (i, j) of the constraint matrix goes to j * lda + i.
    for (int64 i = 0; i < nclin; ++i)
      for (int64 j = 0; j < n; ++j)
        a[static_cast<std::size_t>(j * lda + i)] = prob.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    bl = prob.bl;
    bu = prob.bu;
    x = prob.x0;
    c.assign(static_cast<std::size_t>(ldcj), 0.0Q);
    cjac.assign(static_cast<std::size_t>(ldcj * n), 0.0Q);
    clamda.assign(static_cast<std::size_t>(nctotl), 0.0Q);
    objgrd.assign(static_cast<std::size_t>(n), 0.0Q);
    // The n x n Hessian factor with leading dimension n, which is also the LDR passed in call().
    r.assign(static_cast<std::size_t>(n * n), 0.0Q);
    istate.assign(static_cast<std::size_t>(nctotl), 0);
    // 3n + nclin + 2 ncnln words, the integer need for these sizes.
    iwork.assign(static_cast<std::size_t>(3 * n + nclin + 2 * ncnln), 0);
    // The factor space of 2 n^2 exists only with general constraints. For n = 2, nclin = 1, ncnln
    // = 1 this gives 8 + 2 + 4 + 40 + 11 + 21 = 86 words, and for n = 3 with no constraints it
    // gives 60.
    const int64 general = nclin + ncnln > 0 ? 2 * n * n : 0;
    work.assign(static_cast<std::size_t>(general + n * nclin + 2 * n * ncnln + 20 * n + 11 * nclin + 21 * ncnln),
                0.0Q);
    // Read back by problem_objfun and problem_confun as IUSER(1), so they can find the problem.
    iuser = {index};
  }
  // One call of the optimiser with the options the equilibrium solver sends,
  // then the given start line.
  void run(const char* start = "Cold Start") {
    // Every option is set again before each call; the start line comes last, after all the others.
    SQP::SQPOPT("Nolist");
    SQP::SQPOPT(" Fe =  0.1000D-31        ");
    SQP::SQPOPT(" Fu =  0.1000D-30        ");
    SQP::SQPOPT(" Op =  0.1000D-29        ");
    SQP::SQPOPT("Derivative Level   = 3");
    SQP::SQPOPT("Verify Level       = -1");
    SQP::SQPOPT("Major Print Level  = 0");
    SQP::SQPOPT("Minor Print Level  = 0");
    // With Hessian Yes the factor R comes back in the natural order of the variables rather than
    // the optimiser's internal order.
    SQP::SQPOPT("Hessian = Yes");
    SQP::SQPOPT(start);
    call();
  }
  // One call of the optimiser with the options as they stand, IFAIL 1.
  void call() {
    // Set again before every call, since the call replaces it with its result, which the tests
    // check.
    ifail = 1;
    // All arrays persist between calls, so a Warm or Hot start line reuses the istate, clamda, r
    // and x left by the previous call.
    SQP::SQPMIN(n, nclin, ncnln, lda, ldcj, n, a.data(), bl.data(), bu.data(), problem_confun, problem_objfun, iter,
                istate.data(), c.data(), cjac.data(), clamda.data(), objf, objgrd.data(), r.data(), x.data(),
                iwork.data(), static_cast<int64>(iwork.size()), work.data(), static_cast<int64>(work.size()),
                iuser.data(), user.data(), ifail);
  }
};

}  // namespace sqpdrv_test
