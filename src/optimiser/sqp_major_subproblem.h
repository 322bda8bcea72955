// The QP subproblem of a major iteration.
#pragma once

#include "platform/real.h"

namespace SQP {

// Sets up and solves the QP subproblem of a major iteration, posed in the step
// DX: linear term GQ (partition of W), Hessian R'R, constraint rows AQP (the
// linear rows, then with nonlinear constraints the Jacobian CJAC copied in),
// bounds QPBL, QPBU = the bounds less the current values (exactly 0 where the
// point meets a bound of a variable or linear row within QPTOL). With
// nonlinear constraints their rows of the incoming working set are
// refactorised first, the most active first. The start point comes from
// SQQPX0; when a solve leaves a bound or linear row violated the subproblem is
// solved once more from an empty working set, and if that fails too the step
// is 0. On return DX, ADX = AQP*DX, DXNORM, GDX = g'DX, QPCURV = |R Q'DX|**2,
// the working set, the multipliers CLAMDA and, in the partitions of W, RPQ =
// R Q'DX and HPQ = R'R Q'DX (for a subproblem solved to optimality). With
// nonlinear constraints also the slacks SLK, the residuals CS = c - SLK, the
// steps DSLK and DLAM, the violations VIOLN, and after an infeasible
// subproblem (FEASQP false) a step with a null-space part. NQPERR is the QP
// solver's result, NUMINF its number of infeasibilities.
void SQQPSB(bool& FEASQP, bool& UNITQ, int64& NQPERR, int64& MINITS, int64 N, int64 NCLIN, int64 NCNLN, int64 LDCJ,
            int64 LDAQP, int64 LDR, int64& LINACT, int64& NLNACT, int64& NACTIV, int64& NFREE, int64& NZ,
            int64& NUMINF, int64* ISTATE, int64* KACTIV, int64* KX, real& DXNORM, real& GDX, real& QPCURV,
            real* AQP, real* ADX, real* ANORM, const real* AX, const real* BL, const real* BU, const real* C,
            const real* CJAC, real* CLAMDA, real* CMUL, real* CS, real* DLAM, real* DSLK, real* DX, real* QPBL,
            real* QPBU, const real* QPTOL, real* R, real* RHO, real* SLK, real* VIOLN, const real* X, real* WTINF,
            real* W);

}  // namespace SQP
