// The line search of a major iteration and the largest step the constraints
// allow along its direction.
#pragma once

#include "optimiser/sqp_settings.h"
#include "platform/real.h"

namespace SQP {

// The largest step ALFA <= ALFMAX along the direction before a bound of a
// variable (DX, X), a linear constraint (ADX, AX) or the slack of a nonlinear
// constraint (DSLK, SLK) that holds at the current point would be crossed,
// raised to at least ALFMIN. A rate of change within EPS90 * (row scale) *
// DXNORM of zero counts as zero (the row scale of linear row i is 1 +
// ANORM(i)); a row already violated or on its bound never limits the step.
// INFORM = 1 when ALFA >= ALFMAX, else 0.
void SQMXST(int64& INFORM, int64 N, int64 NCLIN, int64 NCNLN, real& ALFA, real ALFMIN, real ALFMAX, real INFBND,
            real DXNORM, const real* ANORM, const real* ADX, const real* AX, const real* BL, const real* BU,
            const real* DSLK, const real* DX, const real* SLK, const real* X);

// The line search on the merit function along DX from X1 (and with nonlinear
// constraints along DLAM from C1MUL and DSLK from SLK1). The merit function is
// the objective, or with nonlinear constraints the augmented Lagrangian
// f - CMUL'(c - s) + (1/2)*SCALE*sum RHO(i)*(c(i) - s(i))**2. Its trials come from
// SQSTPD (values and slopes, MODE 2) or, when NEEDFD, from SQSTPF (values
// only, MODE 0); each costs one call of the objective (and of the
// constraints). On return X, CMUL, SLK and CS2 are at the step taken (ALFA),
// and OBJF, OBJALF, C (and without NEEDFD GRAD, GDX, GLF2, CJDX2, CJAC) hold
// the values of the best trial. INFORM: the step search's code (1 to 7), or the
// negative MODE with which a caller's routine asked to stop (X then at that
// trial). With nonlinear constraints a curvature test may lower ALFMAX or
// raise ALFBND between trials. The work areas in W are WRK1 (trial constraint
// values), WRK2 and WRK3 of the workspace map.
void SQLSRC(bool NEEDFD, int64& INFORM, int64 N, int64 NCNLN, int64 LDCJ, int64 LDJACU, int64& NFUN, int64& NGRAD,
            int64* NEEDC, CONFUN_T CONFUN, OBJFUN_T OBJFUN, real& ALFA, real& ALFBND, real& ALFMAX, real ALFSML,
            real DXNORM, real FUNPREC, real LSTOL, real& GDX, real GRDALF, real GLF1, real& GLF2, real& OBJF,
            real& OBJALF, real QPCURV, real XNORM, real* C, real* CJAC, real* CJACU, real* CJDX2, const real* C1MUL,
            real* CMUL, const real* CS1, real* CS2, const real* DX, const real* DLAM, const real* DSLK, real* GRAD,
            real* GRADU, const real* QPMUL, const real* RHO, const real* SLK1, real* SLK, const real* X1, real* X,
            real* W, int64 NW, int64* IUSER, real* USER);

}  // namespace SQP
