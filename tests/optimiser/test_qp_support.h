// Test support for the QP solver: the arrays of one solve laid out as the
// optimiser's driver lays them out, a checker of the working-set factorisation,
// and brute-force references for small problems.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/real.h"

namespace qptest {

using Vec = std::vector<real>;
using IVec = std::vector<int64>;

// Dense column-major matrix for reference computations.
struct Dense {
  int64 m = 0, n = 0;
  Vec a;
  Dense() = default;
  Dense(int64 rows, int64 cols) : m(rows), n(cols), a(static_cast<std::size_t>(rows * cols), 0.0Q) {}
  real& operator()(int64 i, int64 j) { return a[static_cast<std::size_t>((i - 1) + (j - 1) * m)]; }
  real operator()(int64 i, int64 j) const { return a[static_cast<std::size_t>((i - 1) + (j - 1) * m)]; }
};

// Settings as the optimiser's driver leaves them for a solve: powers of the
// machine precision, infinite bound and step, iteration limits, print level 0,
// no debug output, NOUT < 0 (silent) unless a test asks for a unit.
void reset_optimiser_settings(int64 n, int64 nclin);

// A problem: bounds and rows, and the objective c'x + (1/2)|R0 x|^2 (R0 upper
// triangular in the natural order of the variables; empty for none).
struct Problem {
  std::string name;
  int64 n = 0, nclin = 0;
  Vec A;  // nclin x n, column-major, leading dimension max(1, nclin)
  Vec bl, bu;
  Vec c;
  Vec R0;  // n x n, column-major
  Vec x0;
  real featol = 1e-28Q;
};

// The arrays of one solve.
struct Solve {
  int64 N = 0, NCLIN = 0, NCTOTL = 0, LDA = 1, LDR = 1;
  Vec A, BL, BU, FEATOL, X, AX, CLAMDA, R, W, WRK2, C;
  IVec ISTATE, KACTIV, KX;
  int64 NACTIV = 0, NFREE = 0, NZ = 0, NRZ = 0, NARTIF = 0, NRANK = 0;
  bool UNITQ = true;
  real CTX = 0, SSQ = 0, SUMINF = 0, XNORM = 0;
  int64 NUMINF = 0, ITER = 0, INFORM = -99;

  int64 LOC[15] = {};  // start of each partition of W, by its slot of the location table
  int64 NQ = 1, NTROWS = 1, NTCOLS = 1;

  explicit Solve(const Problem& p);
  // Makes this solve's layout the one the optimiser's routines read.
  void apply_layout() const;
  real* part(int64 k) { return W.data() + (LOC[k] - 1); }
  // The guard words behind the last partition are still untouched.
  bool guard_intact() const;
  real* ANORMS() { return part(2); }
  real* P() { return part(4); }
  real* RES() { return part(5); }
  real* RES0() { return part(6); }
  real* GQ() { return part(8); }
  real* CQ() { return part(9); }
  real* RLAMDA() { return part(10); }
  real* T() { return part(11); }
  real* ZY() { return part(12); }
  real* WTINF() { return part(13); }
  real* WRK() { return part(14); }
};

// The arrays and counts a start works on; the partitions of W lie where LOCQPW
// puts them, and NQ and NTROWS are the shared settings.
struct StartArrays {
  int64 N, NCLIN, LDA, LDR;
  const real *A, *BL, *BU, *FEATOL;
  real *X, *AX, *R, *W, *WRK2;
  int64 *ISTATE, *KACTIV, *KX;
  int64 &NACTIV, &NFREE, &NZ, &NARTIF;
  bool& UNITQ;
  real &CTX, &XNORM;
};
// The start of a solve as the driver makes it: row norms and weights, crash
// (cold, or warm from ISTATE), free/fixed order, general rows, point moved onto
// the working set; with NRANK rows of R carried (0, or N with R0 as R).
void start_working_set(const StartArrays& s, bool cold, int64 nrank);
// The same on the arrays of a solve.
void start(Solve& s, bool cold, int64 nrank);
// The feasible-point problem from the current working set.
void run_fp(Solve& s);
// The QP from the current working set and point: linear term c, Hessian
// Q R'R Q' (R as the solve left it, NRANK rows of it), weights 1.
void run_qp(Solve& s, const Vec& c, int64 nrank);

// A view of the factorisation for the checker.
struct Factors {
  int64 N = 0, LDA = 1, LDQ = 1, LDT = 1, LDR = 1, NRANK = 0, NACTIV = 0, NFREE = 0, NZ = 0;
  bool UNITQ = true;
  const real *A = nullptr, *T = nullptr, *ZY = nullptr, *R = nullptr;
  const int64 *KX = nullptr, *KACTIV = nullptr, *ISTATE = nullptr;
  const real* GQ = nullptr;
  int64 NGQ = 0;
  const real* RES = nullptr;
  int64 NRES = 0;
};
Factors factors_of(Solve& s, int64 ngq, int64 nres);

// The Hessian Q R'R Q' in the variables, the gradients Q*GQ and the vectors
// Q*R'*RES: what an update of the factors must leave unchanged.
struct Snapshot {
  Dense H;
  std::vector<Vec> g, rtres;
};
Snapshot snapshot(const Factors& f);
::testing::AssertionResult same_snapshot(const Snapshot& a, const Snapshot& b, real tol);

// Q_F orthogonal, A_w Q_F = (0 T) with T reverse-triangular, R upper
// triangular (nothing stored below its diagonal), counts and states consistent.
::testing::AssertionResult factors_consistent(const Factors& f, real tol = 1e-28Q);

// Natural-order Q (free block from ZY or the identity, unit columns for the
// fixed variables).
Dense qnat(const Factors& f);

// Reference optimum of a small strictly convex QP (or an LP when R0 is empty)
// over all active sets; feasible = false when no candidate is feasible.
struct Reference {
  bool feasible = false;
  Vec x;
  real f = 0;
};
Reference brute_force_qp(const Problem& p);
// Smallest weighted sum of infeasibilities over the vertices of the
// arrangement of bound hyperplanes (weights FEATOL/min FEATOL = 1 here).
real brute_force_suminf(const Problem& p);

// Objective value of the problem at x.
real objective(const Problem& p, const Vec& x);
// Largest violation of any bound or row at x.
real max_violation(const Problem& p, const Vec& x);
// KKT check at a solution: g = sum CLAMDA_j a_j and multiplier signs by state.
::testing::AssertionResult kkt_holds(const Problem& p, const Solve& s, real tol);

// Records written to a unit while `body` runs, read back from a scratch file.
std::vector<std::string> capture_output(const std::function<void()>& body);

}  // namespace qptest
