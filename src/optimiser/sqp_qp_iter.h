// The steps of one iteration of the QP solver's core loop: the objective of
// the current phase, the search direction, the ratio test, the step, and at a
// stationary point the Lagrange multipliers with the choice of the constraint
// to delete. The working set and its factors are those of sqp_qp_factor.h.
//
// The quadratic objective is c'x + (1/2)||r(x)||^2, r carried as RES with the
// triangular factor R; CQ = Q'c is its linear term in Q's coordinates. While
// constraints are violated (phase 1, NUMINF > 0) the objective is the weighted
// sum of the infeasibilities instead.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

// Counts the bounds and general rows outside the working set that x violates
// by more than FEATOL (marking them -2 below, -1 above in ISTATE), forms their
// weighted sum SUMINF and the transformed gradient GQ of the phase objective.
// In phase 2 of a QP it returns the gradient of the quadratic and sets NRZ to
// the number of leading diagonal elements of R that are not negligible; the
// feasible-point problem ("FP") has no phase-2 objective. SINGLR is returned
// false, UNITGZ true unless the phase-2 gradient comes from R.
void QPPHOB(std::string_view PRBTYP, bool LINOBJ, bool& SINGLR, bool& UNITGZ, bool UNITQ, int64 N, int64 NCLIN,
            int64 NFREE, int64 LDA, int64 LDQ, int64 LDR, int64 NRANK, int64 NZ, int64& NRZ, int64* ISTATE,
            const int64* KX, real BNDINF, real RNKTOL, int64& NUMINF, real& SUMINF, const real* BL, const real* BU,
            const real* A, const real* RES, const real* FEATOL, real* GQ, const real* CQ, const real* R,
            const real* X, const real* WTINF, const real* ZY, real* WORK);

// The search direction p in the first NRZ columns of Z: a direction of zero or
// negative curvature (not uphill) when the reduced Hessian is treated as
// singular, the Newton step otherwise. Returns p in the variables (P), its
// norm, c'p (CTP, with a linear term), R1*p (HZ, as far as the step update
// needs it) and A*p (AP).
void QPSDIR(bool LINOBJ, bool SINGLR, bool UNITGZ, bool UNITQ, int64 N, int64 NCLIN, int64 NFREE, int64 LDA,
            int64 LDQ, int64 LDR, int64 NRANK, int64 NUMINF, int64 NRZ, const int64* KX, real& CTP, real& PNORM,
            const real* A, real* AP, const real* RES, real* HZ, real* P, const real* GQ, const real* CQ, const real* R,
            const real* ZY, real* WORK);

// Takes the step x := x + ALFA*p and updates A*x, c'x, ||x||, the residual and
// (in phase 2) the transformed gradient; a step ending on a bound puts the
// variable exactly on it.
void QPTAKE(bool HITCON, bool HITLOW, bool LINOBJ, bool UNITGZ, int64 NCLIN, int64 NRANK, int64 NRZ, int64 N,
            int64 LDR, int64 JADD, int64 NUMINF, real ALFA, real CTP, real& CTX, real& XNORM, const real* AP,
            real* AX, const real* BL, const real* BU, real* GQ, const real* HZ, const real* P, real* RES,
            const real* R, real* X, real* WORK);

// Pass 1 of the ratio test: the largest step PALFA1 (constraint JADD1) that
// keeps every constraint outside the working set within its tolerance, and in
// phase 1 the step PALFA2 (constraint JADD2) at which the first (FIRSTV) or
// last violated constraint becomes satisfied. NEGSTP runs the pass along -p.
void QPRAT1(bool FIRSTV, bool NEGSTP, real BIGALF, real BNDINF, real PNORM, int64& JADD1, int64& JADD2,
            real& PALFA1, real& PALFA2, const int64* ISTATE, int64 N, int64 NCTOTL, const real* ANORM,
            const real* AP, const real* AX, const real* BL, const real* BU, const real* FEATOL, const real* P,
            const real* X);

// The ratio test: among the constraints met within the relaxed step, the one
// whose normalised rate of change along p is largest; returns the exact step
// ALFHIT to it (negative for one already violated within its tolerance, then
// limited by a backward pass), the constraint JADD (0: none), the side met
// (HITLOW) and the relaxed step PALFA. INFORM = 3 when the step is unbounded.
void QPRATI(bool FIRSTV, bool& HITLOW, const int64* ISTATE, int64& INFORM, int64& JADD, int64 N, int64 NCTOTL,
            int64 NUMINF, real& ALFHIT, real& PALFA, real& ATPHIT, real BIGALF, real BNDINF, real PNORM,
            const real* ANORM, const real* AP, const real* AX, const real* BL, const real* BU, const real* FEATOL,
            const real* P, const real* X);

// The multipliers of the working set (RLAMDA: general rows in KACTIV order,
// then the fixed variables in KX order) and the choices made from them: the
// constraint to delete (JSMLST, at position KSMLST; negative for an artificial
// constraint of Z), a tiny multiplier (JTINY) and, in phase 1, the constraint
// whose multiplier exceeds its weight most (JBIGST, KBIGST, multiplier TRULAM).
void QPMULT(std::string_view PRBTYP, int64 MSGLVL, int64 N, int64 NACTIV, int64 NFREE, int64 LDA, int64 LDT,
            int64 NUMINF, int64 NZ, int64 NRZ, const int64* ISTATE, const int64* KACTIV, const int64* KX, real DINKY,
            int64& JSMLST, int64& KSMLST, int64 JINF, int64& JTINY, int64& JBIGST, int64& KBIGST, real& TRULAM,
            const real* A, const real* ANORMS, const real* GQ, real* RLAMDA, const real* T, const real* WTINF);

}  // namespace SQP
