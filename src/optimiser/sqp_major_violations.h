// How far the current point of the major iterations lies outside its bounds,
// its linear constraints and its nonlinear constraints.
#pragma once

#include "platform/real.h"

namespace SQP {

// The residual of every variable and constraint J = 1..NCTOTL in WORK, the
// number NVIOL of violations beyond FEATOL(J), the largest residual magnitude
// ERRMAX (first at JMAX) and the norm CVNORM of all residuals. A bound beyond
// +-INFBND is absent. Outside both bounds by more than its decision tolerance
// (FEATOL for variables and linear rows, 0 for nonlinear rows) a residual is
// the signed distance to the bound crossed; otherwise it is measured against
// the bound that ISTATE names (0 for a constraint outside the working set).
void SQVIOL(int64 N, int64 NCLIN, int64 NCNLN, const int64* ISTATE, real INFBND, real& CVNORM, real& ERRMAX,
            int64& JMAX, int64& NVIOL, const real* AX, const real* BL, const real* BU, const real* C,
            const real* FEATOL, const real* X, real* WORK);

}  // namespace SQP
