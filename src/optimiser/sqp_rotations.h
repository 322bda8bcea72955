// Plane rotations and elementary (Householder) reflections.
//
// A rotation (C, S) acts on a pair (a, b) as (C*a + S*b, C*b - S*a). LAROTG
// keeps, in place of the annihilated element, the tangent T = S/C, from which
// LACSFT recovers C and S. A reflection P = I - u*u' with u = (ZETA, z) maps
// (ALPHA, x) to (BETA, 0, ..., 0); ZETA = 0 stands for the identity, otherwise
// 1 <= ZETA <= sqrt(2).
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

// The rotation that annihilates B: A returns C*A + S*B, B the tangent. B equal
// to zero gives C = 1, S = +0 and leaves A and B alone. C is never negative.
void LAROTG(real& A, real& B, real& C, real& S);

// Cosine and sine of the angle whose tangent is T.
void LACSFT(real T, real& C, real& S);

// N rotations reducing (ALPHA, x) to a single number: ALPHA returns it, X the
// tangents, C(1..N) and S(1..N) the rotations. DIRECT "B"/"F" (backward or
// forward), PIVOT "V"/"F" (neighbouring planes or every element against ALPHA),
// by first letter in either case; any other letter does nothing. INCX >= 1.
void LAROTQ(std::string_view PIVOT, std::string_view DIRECT, int64 N, real& ALPHA, real* X, int64 INCX, real* C,
            real* S);

// (x_i, y_i) := (C*x_i + S*y_i, S*x_i - C*y_i) for i = 1..N; S = 0 changes
// nothing. Any increments (strided-vector rule).
void LAROTS(int64 N, real* X, int64 INCX, real* Y, int64 INCY, real C, real S);

// The reflection of (ALPHA, X(1), ..., X(1+(N-1)*INCX)), INCX >= 1: ALPHA
// returns BETA, X the vector z, ZETA the leading element of u (0 when the
// vector is not above max(EPS*|ALPHA|, TOL), or when N = 1 and X(1) = 0).
void LAREFG(int64 N, real& ALPHA, real* X, int64 INCX, real TOL, real& ZETA);

}  // namespace SQP
