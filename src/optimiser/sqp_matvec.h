// General matrix-vector product and rank-one update.
//
// A is column-major with leading dimension LDA: element (i, j) is
// A[(j-1)*LDA + (i-1)]; a caller may pass an inner element of a larger array
// with that array's LDA. Vectors follow the strided-vector rule of the vector
// kernels. Arguments are checked in order before anything else; the first bad
// one ends the run through LAARGE with its position in the argument list.
// Both kernels answer to two names with one body: LAGEMV/DGEMV, LAGERU/DGER.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

// y := ALPHA*op(A)*x + BETA*y with op(A) = A (TRANS "N") or A' ("T" or "C"),
// A of M rows and N columns. M = 0 or N = 0 leaves y as it is; BETA = 0 stores
// +0 without reading y; ALPHA = 0 returns after scaling y. The A*x sweep skips a
// column whose x(j) equals zero.
void LAGEMV(std::string_view TRANS, int64 M, int64 N, real ALPHA, const real* A, int64 LDA, const real* X,
            int64 INCX, real BETA, real* Y, int64 INCY);
inline constexpr auto& DGEMV = LAGEMV;

// A := ALPHA*x*y' + A, A of M rows and N columns; a column whose y(j) equals
// zero is neither read nor written.
void LAGERU(int64 M, int64 N, real ALPHA, const real* X, int64 INCX, const real* Y, int64 INCY, real* A,
            int64 LDA);
inline constexpr auto& DGER = LAGERU;

}  // namespace SQP
