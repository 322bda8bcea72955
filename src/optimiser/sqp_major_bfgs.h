// The quasi-Newton (BFGS) update of the Hessian factor of the major
// iterations.
#pragma once

#include "platform/real.h"

namespace SQP {

// Updates the upper-triangular R (H = R'R in the coordinates of Q) after a step
// ALFA*dx, with pq = Q'dx: R'R becomes ETA**2 (H - H s s'H / s'Hs) + y y'/y's
// for s = ALFA*pq and y = GQ2 - GQ1 (with nonlinear constraints, the change in
// the gradient of the Lagrangian), by one rank-one modification of R (ETA*R
// when the update is self-scaled). The curvature CURVL = GLF2 - GLF1 must reach
// TINYCL = QPCURV/10: otherwise nonnegative penalties OMEGA on the nonlinear
// constraints are tried, and failing those the curvature is raised to TINYCL
// and LSUMRY(1:1) becomes "M". The update is self-scaled when CURVL <=
// ALFA*TINYCL. On entry RPQ = R pq and HPQ = R'R pq with QPCURV = |RPQ|**2 > 0;
// both are overwritten, and with nonlinear constraints GQ1 takes the
// constraint terms. RFROBN follows the new R. WRK1 (N + NCNLN) and WRK2 (N) are
// work vectors.
void SQBFGS(char* LSUMRY, bool UNITQ, int64 N, int64 NCNLN, int64 NFREE, int64 NZ, int64 LDCJ1, int64 LDCJ2,
            int64 NQ, int64 LDR, const int64* KX, real ALFA, real GLF1, real GLF2, real QPCURV, const real* CJAC1,
            const real* CJAC2, const real* CJDX1, const real* CJDX2, const real* CS1, const real* CS2, real* GQ1,
            const real* GQ2, real* HPQ, real* RPQ, const real* QPMUL, real* R, real* OMEGA, const real* ZY,
            real* WRK1, real* WRK2);

}  // namespace SQP
