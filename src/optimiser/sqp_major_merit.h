// The merit function of the line search when nonlinear constraints are
// present: an augmented Lagrangian
//
//     f - sum CMUL(i)*CS(i) + (1/2)*SCALE*sum RHO(i)*CS(i)**2,
//
// CS the constraint values less their slacks, with one penalty parameter
// RHO(i) per constraint. The penalty state (SCALE, RHONRM, RHOFAC, RHOUP) is
// shared with the line search and the log and lives in sqp_settings.h.
#pragma once

#include "platform/real.h"

namespace SQP {

// Turns the objective value OBJALF and its slope GRDALF along the search
// direction into the merit function's value and slope, and after a feasible
// subproblem raises (or lets fall, with damping) the penalty parameters so that
// the direction is one of sufficient descent. After an infeasible subproblem
// the parameters stay and the penalty term is weighted by 1/eps. Nothing is
// done when NCNLN = 0. WORK1 and WORK2 (NCNLN) are work vectors.
void SQMERT(bool FEASQP, int64 N, int64 NCLIN, int64 NCNLN, real& OBJALF, real& GRDALF, real QPCURV,
            const int64* ISTATE, const real* CJDX, const real* CMUL, const real* CS, const real* DLAM, real* RHO,
            const real* VIOLN, real* WORK1, real* WORK2);

}  // namespace SQP
