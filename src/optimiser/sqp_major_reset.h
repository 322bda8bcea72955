// Rebuilding the triangular factor R of the quasi-Newton Hessian when its
// condition has grown too large.
#pragma once

#include "platform/real.h"

namespace SQP {

// Refactorises the leading NZ x NZ block of R (the null-space part) by a QR
// factorisation with column interchanges, carries the new column order over to
// Z (the columns of ZY, or KX while Q is the identity) and to GQ, replaces the
// trailing diagonal elements that fall to 1/RCNDBD of the largest before them
// (and their columns above the diagonal) by |R(1,1)|/RCNDBD, resets columns
// NZ+1..N to DRGM times the identity (DRGM half the geometric mean of the first
// and last diagonal kept) and recomputes RFROBN. A block without any nonzero
// diagonal becomes the identity, as does all of R when NZ = 0. IPERM (NZ)
// receives the interchanges; HHSCAL (NZ) and CNORMS (2*NZ) are work arrays.
void SQRRST(bool UNITQ, int64 N, int64 NFREE, int64 NZ, int64 NQ, int64 LDR, int64* IPERM, int64* KX, real* GQ,
            real* R, real* ZY, real* HHSCAL, real* CNORMS);

namespace detail {
// Whether R is to be rebuilt: its condition estimate COND (the ratio of its
// largest to its smallest diagonal magnitude, DRMAX and DRMIN, both updated)
// above RCNDBD, or its norm RFROBN above 100*sqrt(N) times DRMAX.
bool r_too_ill_conditioned(int64 N, const real* R, int64 LDR, real& COND);
}  // namespace detail

}  // namespace SQP
