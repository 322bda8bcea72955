// Test support for the major iterations: the optimiser's workspace laid out
// as its driver lays it out, and a solve that starts as the driver starts one
// (cold crash, feasible point of the bounds and linear rows, derivatives at
// that point, R the identity) and then runs the major iterations.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "optimiser/sqp_settings.h"
#include "platform/real.h"

namespace majortest {

using Vec = std::vector<real>;
using IVec = std::vector<int64>;

// Lays out the integer and real workspaces of a problem by the driver's map,
// with N x N factors when there are general constraints: sets NQ, NTROWS and
// NTCOLS, records the start positions in LOCQPW and LOCSQPW and returns the
// lengths the layout needs.
void layout(int64 N, int64 NCLIN, int64 NCNLN, int64& LITOTL, int64& LWTOTL);

// Settings as the driver's defaults leave them for a call (print levels 0,
// no debug output, exact derivatives, NOUT < 0).
void defaults(int64 N, int64 NCLIN, int64 NCNLN);

struct Problem {
  int64 n = 0, nclin = 0, ncnln = 0;
  Vec A;  // nclin x n by columns, leading dimension max(1, nclin)
  Vec bl, bu, x0;
  SQP::OBJFUN_T objfun = nullptr;
  SQP::CONFUN_T confun = nullptr;
  real featol = 1e-28Q;
  IVec iuser;
  Vec user;
};

struct Result {
  int64 inform = -99, majits = -1, nfun = 0, ngrad = 0;
  Vec x, clamda, r;
  IVec istate;
  real objf = 0;
  bool guard_intact = true;
};

// One solve: the problem's arrays and the optimiser's workspaces and state.
struct MajorRun {
  Problem p;
  int64 N = 0, NCLIN = 0, NCNLN = 0, NCTOTL = 0, LDA = 1, LDCJ = 1, LDR = 1, LDAQP = 1;
  int64 LITOTL = 0, LWTOTL = 0;
  IVec IW, ISTATE;
  Vec W, X, AX, CLAMDA, R, C, CJACU, GRADU;
  int64 NACTIV = 0, NFREE = 0, NZ = 0, NFUN = 0, NGRAD = 0;
  bool UNITQ = true;
  real OBJF = 0, FDNORM = 0, XNORM = 0;
  real* AQP = nullptr;

  explicit MajorRun(Problem problem);
  real* part(int64 L) { return W.data() + (L - 1); }
  int64* ipart(int64 L) { return IW.data() + (L - 1); }
  // The start of a cold solve: crash, factorisation of the working set,
  // feasible point of the bounds and linear rows (false when there is none),
  // derivatives there (unset elements by differences), Q'GRAD, R = I.
  bool start();
  // The major iterations from there.
  Result major();
  bool guard_intact() const;
};

// minimise x1 + x2 subject to x1^2 + x2^2 <= 2 and |x| <= 10, from (0.5,
// 0.25): the solution is (-1, -1) with multiplier -1/2 (the constraint at its
// upper bound).
Problem circle_problem();

// Solves the problem from a cold start with the current option settings
// (call defaults() first and change what a test needs). INFORM 2: no
// feasible point of the bounds and linear rows; otherwise the result of the
// major iterations.
Result solve(const Problem& p);

}  // namespace majortest
