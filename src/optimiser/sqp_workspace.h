// The layout of the optimiser's two workspaces. Every array whose size depends
// on the problem lives in the caller's IWORK (integers) or WORK (reals) at a
// position recorded in the location tables LOCQPW (arrays of the QP level) and
// LOCSQPW (arrays of the major iterations); routines take the positions from
// the tables and never compute them. The layout depends only on N, NCLIN,
// NCNLN and the dimensions NQ, NTROWS, NTCOLS of the working-set factors, so a
// call with the same sizes finds every array where the last one left it.
#pragma once

#include "platform/real.h"

namespace SQP {

// Names of the table entries (positions of the arrays).
namespace loc {
// LOCQPW: the QP level.
inline constexpr int64 LKACTV = 1;   // IWORK: general constraints of the working set (N)
inline constexpr int64 LANORM = 2;   // row norms of the constraint matrix (NCLIN + NCNLN)
inline constexpr int64 LQPADX = 3;   // constraint rows times the QP direction (NCLIN + NCNLN)
inline constexpr int64 LQPDX = 4;    // the QP direction (N)
inline constexpr int64 LRPQ = 5;     // R times the transformed direction (N)
inline constexpr int64 LRPQ0 = 6;    // (N)
inline constexpr int64 LQPHZ = 7;    // (N)
inline constexpr int64 LQPGQ = 8;    // the QP subproblem's transformed gradient (N)
inline constexpr int64 LGQ = 9;      // transformed objective gradient (N)
inline constexpr int64 LRLAM = 10;   // multipliers of the working set (N)
inline constexpr int64 LT = 11;      // working-set factor T (NTROWS x NTCOLS)
inline constexpr int64 LZY = 12;     // orthogonal factor ZY (NQ x NQ)
inline constexpr int64 LWTINF = 13;  // weights of the infeasibilities (NCTOTL)
inline constexpr int64 LWRK1 = 14;   // work (NCTOTL)
inline constexpr int64 LQPTOL = 15;  // feasibility tolerances of the QP subproblem (NCTOTL)
// LOCSQPW: the major iterations.
inline constexpr int64 LKX = 1;      // IWORK: order of the variables, free first (N)
inline constexpr int64 LIPERM = 2;   // IWORK: column permutation of the Hessian reset (NCTOTL)
inline constexpr int64 LAQP = 3;     // constraint matrix of the QP subproblems ((NCLIN+NCNLN) x N, NCNLN > 0)
inline constexpr int64 LADX = 4;     // constraint matrix times the step (NCLIN + NCNLN)
inline constexpr int64 LBL = 5;      // lower bounds of the QP subproblem (NCTOTL)
inline constexpr int64 LBU = 6;      // upper bounds of the QP subproblem (NCTOTL)
inline constexpr int64 LDX = 7;      // step of the major iteration (N)
inline constexpr int64 LGQ1 = 8;     // transformed gradient at the previous point (N)
inline constexpr int64 LFEATL = 10;  // feasibility tolerances (NCTOTL)
inline constexpr int64 LX1 = 11;     // second vector of variables (N)
inline constexpr int64 LWRK2 = 12;   // work (NCTOTL)
inline constexpr int64 LCS1 = 13;    // constraint values less slacks, previous point (NCNLN)
inline constexpr int64 LCS2 = 14;    // the same at the new point (NCNLN)
inline constexpr int64 LC1MUL = 15;  // nonlinear multipliers, previous point (NCNLN)
inline constexpr int64 LCMUL = 16;   // nonlinear multipliers (NCNLN)
inline constexpr int64 LCJDX = 17;   // Jacobian times the step (NCNLN)
inline constexpr int64 LDLAM = 18;   // change of the multipliers (NCNLN)
inline constexpr int64 LDSLK = 19;   // change of the slacks (NCNLN)
inline constexpr int64 LRHO = 20;    // penalty parameters (NCNLN)
inline constexpr int64 LWRK3 = 21;   // work (NCNLN)
inline constexpr int64 LSLK1 = 22;   // slacks, previous point (NCNLN)
inline constexpr int64 LSLK = 23;    // slacks (NCNLN)
inline constexpr int64 LNEEDC = 24;  // IWORK: constraint requests of CONFUN (NCNLN)
inline constexpr int64 LHFRWD = 25;  // forward-difference intervals (N)
inline constexpr int64 LHCTRL = 26;  // central-difference intervals (N)
inline constexpr int64 LCJAC = 27;   // Jacobian, leading dimension max(1, NCNLN) (NCNLN x N)
inline constexpr int64 LGRAD = 28;   // objective gradient (N)
}  // namespace loc

// Lays the arrays out after the LITOTL words of IWORK and the LWTOTL words of
// WORK already used, records their positions in LOCQPW and LOCSQPW, and
// returns in LITOTL and LWTOTL the last positions the layout uses. Reads NQ,
// NTROWS and NTCOLS from the shared settings.
void SQWKSP(int64 N, int64 NCLIN, int64 NCNLN, int64 NCTOTL, int64& LITOTL, int64& LWTOTL);

}  // namespace SQP
