// The derivative check that opens an optimiser run: the first evaluations of
// the caller's routines, the count of the gradient and Jacobian elements they
// leave unset, the verification of the supplied ones when asked for, and the
// difference intervals and first estimates of the missing ones.
#pragma once

#include "optimiser/sqp_settings.h"
#include "platform/real.h"

namespace SQP {

// Evaluates the constraints (CONFUN, MODE 2, every row wanted) and the
// objective (OBJFUN, MODE 2) at X into C, CJACU and OBJF, GRADU, and copies the
// derivatives to the work arrays CJAC (leading dimension LDCJ) and GRAD. At a
// derivative level that does not promise them all, the caller's arrays are
// preset to -11111 and the elements left so are counted in NJMISS and NGMISS;
// at the first call of a run (NSTATE = 1) a level whose elements all came is
// raised in place. Then, by the verify level in force VFYCUR, the supplied
// derivatives are verified, and missing elements get their intervals and
// estimates. INFORM: 0; 1 or 2 when one or both verifications found large
// errors; or the negative MODE with which a caller's routine asked to stop.
// NFUN and NGRAD count the objective evaluation. C1, CJDX, DX, WRK1, WRK2 are
// work arrays (NCNLN, NCNLN, N, NCTOTL, NCTOTL).
void SQDCHK(int64& INFORM, int64 MAJPRINT, int64 NSTATE, int64& DERLEVEL, int64& NFUN, int64& NGRAD, int64 LDCJ,
            int64 LDJACU, int64 N, int64 NCNLN, CONFUN_T CONFUN, OBJFUN_T OBJFUN, int64* NEEDC, real INFBND,
            real FUNPREC, real CDIFINT, real DIFINT, real FDCHK, real& FDNORM, real& OBJF, real XNORM,
            const real* BL, const real* BU, real* C, real* C1, real* CJAC, real* CJACU, real* CJDX, real* DX,
            real* GRAD, real* GRADU, real* HFORWD, real* HCNTRL, real* X, real* WRK1, real* WRK2, real* WORK,
            int64 LWORK, int64* IUSER, real* USER);

}  // namespace SQP
