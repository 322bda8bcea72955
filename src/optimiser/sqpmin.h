// The entry of the SQP optimiser.
//
// SQPMIN minimises a smooth function OBJFUN of N variables subject to
//
//     BL <= ( x, A x, c(x) ) <= BU
//
// with NCLIN general linear constraints (rows 1..NCLIN of A, leading dimension
// LDA) and NCNLN nonlinear constraints c computed by CONFUN. A bound at or
// beyond the infinite bound size counts as absent. The options come from the
// option lines sent beforehand through SQPOPT (sqp_options.h) and stay in force
// for later calls; the start mode among them decides what the call reuses:
//
//   Cold Start  X, BL, BU and A only: working set from scratch, R := identity;
//   Warm Start  also ISTATE (entries in -2..4), R (the upper triangle, leading
//               dimension LDR) and, with nonlinear constraints, their
//               multipliers in CLAMDA(N+NCLIN+1..);
//   Hot         as warm, and IWORK and WORK unchanged since a call of the
//               same size: the working set and its factors are reused.
//
// On return X is the final point, OBJF and OBJGRD its objective and gradient,
// C and CJAC the nonlinear constraints and their Jacobian (leading dimension
// LDJACU), ISTATE and CLAMDA the state and multiplier of every bound and
// constraint, R the factor of the Hessian approximation (in the natural order
// of the variables when the option "Hessian" is Yes, so that a warm start can
// take it up), ITER the number of major iterations. IFAIL on entry chooses the
// error handling (1: return the result code silently) and on return holds the
// result code:
//
//   negative  a caller's routine asked to stop (its MODE)
//   0         optimal
//   1         optimal, but the requested accuracy was not achieved
//   2         no feasible point for the linear constraints
//   3         no feasible point for the nonlinear constraints
//   4         too many major iterations
//   6         the current point cannot be improved upon
//   7         large errors found in the derivatives
//   9         errors in the input (workspace too short, bounds crossed, a
//             state outside -2..4 on a warm start, a hot start without a
//             previous call of the same size)
//
// IWORK and WORK must hold at least 3N + NCLIN + 2 NCNLN and
// 2N^2 + 20N + 11 NCLIN (NCNLN = 0, NCLIN > 0), 20N (no general constraints),
// 2N^2 + N NCLIN + 2N NCNLN + 20N + 11 NCLIN + 21 NCNLN (NCNLN > 0) words.
//
// With code 9 nothing the caller passed is changed. OBJGRD and CJAC receive
// the derivatives only when this call evaluated them: after a failure before
// the first evaluation (code 2 with no check at the initial point, a stop
// before the objective was evaluated) they are left as they were.
#pragma once

#include "optimiser/sqp_settings.h"
#include "platform/real.h"

namespace SQP {

void SQPMIN(int64 N, int64 NCLIN, int64 NCNLN, int64 LDA, int64 LDJACU, int64 LDR, const real* A, const real* BL,
            const real* BU, CONFUN_T CONFUN, OBJFUN_T OBJFUN, int64& ITER, int64* ISTATE, real* C, real* CJAC,
            real* CLAMDA, real& OBJF, real* OBJGRD, real* R, real* X, int64* IWORK, int64 LIWORK, real* WORK,
            int64 LWORK, int64* IUSER, real* USER, int64& IFAIL);

// Adds the nonlinear constraints to the working set of the bounds and linear
// constraints (NACTIV general constraints, NFREE free variables): on a cold
// start the equalities, then one at a time the inequality with the smallest
// relative residual below CRSHTOL at one of its bounds; on a warm or hot
// start those whose ISTATE is positive. While there is room only; NZ becomes
// NFREE - NACTIV.
void SQNLWS(bool COLD, int64 N, int64 NCLIN, int64 NCNLN, int64 NCTOTL, int64& NACTIV, int64 NFREE, int64& NZ,
            int64* ISTATE, int64* KACTIV, real INFBND, real CRSHTOL, const real* BL, const real* BU, const real* C);

// Forgets the sizes of the last working set (part of the optimiser's reset).
void reset_sqpmin();

}  // namespace SQP
