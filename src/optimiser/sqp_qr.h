// Householder QR factorisation, without and with column interchanges.
//
// On return R occupies the upper triangle of A (rows 1..min(M, N)); reflection
// K (K = 1..min(M-1, N)) is P_K = I - u*u' on rows K..M with u = (ZETA(K),
// A(K+1..M, K)); ZETA(K) = 0 means P_K is the identity. A = Q*(R over 0) with
// Q = P_1*P_2*...*P_k, or A*P = Q*R with column interchanges. When M <= N,
// ZETA(M) is 0.
//
// Invalid arguments are all reported (ERRBDI / ERRBDC) and then handled by the
// IFAIL convention of ERREXT with error -1, the arrays untouched; IFAIL is 0 on
// success.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

// A = Q*(R over 0) for M >= N >= 0, LDA >= M; ZETA holds N elements.
void LAQRNP(int64 M, int64 N, real* A, int64 LDA, real* ZETA, int64& IFAIL);

// A*P = Q*R for any M, N >= 0, LDA >= M. PIVOT "C" takes the column of largest
// remaining norm, "S" the largest ratio of remaining to initial norm. PERM(K)
// (K = 1..min(M, N)) is the column interchanged with column K at step K.
// WORK(1..N) returns the initial norms of the columns in their final places;
// WORK(N+1..2N) and ZETA(M+1..N) are scratch.
void LAQRPV(std::string_view PIVOT, int64 M, int64 N, real* A, int64 LDA, real* ZETA, int64* PERM, real* WORK,
            int64& IFAIL);

}  // namespace SQP
