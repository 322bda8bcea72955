// Triangular matrix-vector product and triangular solve, in place.
//
// A is an N-by-N upper ("U") or lower ("L") triangle, column-major with leading
// dimension LDA; only that triangle is read, and the diagonal only with DIAG
// "N" (with "U" it is taken as ones). TRANS "N" uses A, "T" or "C" its
// transpose. Options go by first letter in either case. Arguments are checked
// in order before anything else; the first bad one ends the run through LAARGE
// with its position in the argument list. Two names each, one body:
// LATRMV/DTRMV and LATRSV/DTRSV.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

// x := op(A)*x. The A*x sweeps skip a column whose x(j) is zero on arrival.
void LATRMV(std::string_view UPLO, std::string_view TRANS, std::string_view DIAG, int64 N, const real* A,
            int64 LDA, real* X, int64 INCX);
inline constexpr auto& DTRMV = LATRMV;

// x := op(A)^-1 * x, dividing by the diagonal; a singular A is not detected
// (a zero divisor gives an infinity or NaN that is carried on).
void LATRSV(std::string_view UPLO, std::string_view TRANS, std::string_view DIAG, int64 N, const real* A,
            int64 LDA, real* X, int64 INCX);
inline constexpr auto& DTRSV = LATRSV;

}  // namespace SQP
