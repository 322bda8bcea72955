// A sequence of plane rotations applied to a matrix.
//
// Rotation k (k = K1..K2-1) has cosine C(k) and sine S(k) (C and S indexed from
// 1) and acts in the plane (p, q), p < q, replacing the pair (x, y) by
// (c*x + s*y, c*y - s*x). The plane is (k, k+1) for PIVOT "V", (K1, k+1) for
// "T" and (k, K2) for "B". DIRECT "F" applies K1 first, "B" applies K2-1
// first. SIDE "L" makes A := P*A (positions are rows, every column changes in
// rows K1..K2); "R" makes A := A*P' (positions are columns). Options go by
// first letter in either case; an unknown letter, or sizes describing no work,
// leave A alone. Applied from the right a rotation equal to the identity is
// skipped; from the left every rotation is computed.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

void LAMROT(std::string_view SIDE, std::string_view PIVOT, std::string_view DIRECT, int64 M, int64 N, int64 K1,
            int64 K2, const real* C, const real* S, real* A, int64 LDA);

}  // namespace SQP
