// Finite-difference estimates of the derivatives the caller's routines leave
// unset (still holding the marker -11111).
#pragma once

#include "optimiser/sqp_settings.h"
#include "platform/real.h"

namespace SQP {

// The marker of a derivative element the caller's routine did not set.
inline constexpr real MISSING = -11111.0Q;

// Estimates, variable by variable, the elements of GRAD and CJAC whose
// counterparts in the caller's GRADU and CJACU still hold MISSING (the
// Jacobian only while NJMISS > 0): forward differences, or with CENTRL the
// one-sided second-order difference (4 f(x+d) - 3 f(x) - f(x+2d)) / (2d). The
// step d of variable j is h*(1 + |x_j|) with h the single interval (CDIFINT or
// DIFINT) when DIFMODE = 1, else HCNTRL(j) or HFORWD(j); it points away from
// the nearer bound. FDNORM receives the largest step. The caller's routines are
// called with MODE 0; a negative MODE ends the routine with INFORM = MODE,
// X restored and the estimates made so far kept. WORK, LWORK are not used.
void SQFDDR(bool CENTRL, int64& INFORM, int64 LDCJ, int64 LDJACU, int64 N, int64 NCNLN, real INFBND, real CDIFINT,
            real DIFINT, real& FDNORM, real OBJF, CONFUN_T CONFUN, OBJFUN_T OBJFUN, int64* NEEDC, const real* BL,
            const real* BU, const real* C, real* C1, real* C2, real* CJAC, real* CJACU, real* GRAD, real* GRADU,
            const real* HFORWD, const real* HCNTRL, real* X, real* WORK, int64 LWORK, int64* IUSER, real* USER);

}  // namespace SQP
