// The start point of the QP subproblem of a major iteration.
#pragma once

#include "platform/real.h"

namespace SQP {

// The step DX that puts every fixed variable of the working set on its bound
// (BL, or BU for state 2; a variable of state 4 keeps 0) and every general
// constraint of the working set (rows KACTIV of AQP) on its bound, with no
// component in the null space Z. Also RPQ = -R pq for pq = Q'DX (R of order
// NNLVAR), RPQ0 = 0, GDX = GQ'pq, DXNORM = |DX| and ADX = AQP*DX. An empty
// working set gives DX = 0. WORK (N) is a work vector.
void SQQPX0(bool UNITQ, int64 NCQP, int64 NACTIV, int64 NFREE, int64 NZ, int64 N, int64 NNLVAR, int64 NCTOTL,
            int64 NQ, int64 LDAQP, int64 LDR, int64 NTROWS, const int64* ISTATE, const int64* KACTIV,
            const int64* KX, real& DXNORM, real& GDX, const real* AQP, real* ADX, const real* BL, const real* BU,
            real* RPQ, real* RPQ0, real* DX, const real* GQ, const real* R, const real* T, const real* ZY,
            real* WORK);

}  // namespace SQP
