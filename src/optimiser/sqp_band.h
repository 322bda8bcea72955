// Rotations on a reverse-triangular factor with its band, and the
// refactorisation of a rotated upper triangle. Rotation k acts in the plane
// (k, k+1); C and S are indexed from 1 and only K1..K2-1 are used
// (1 <= K1 < K2 <= N, otherwise nothing happens). Options go by first letter.
//
// Reverse-triangular T of order N: column j is held in rows N-j+1..N of A (its
// first element on the anti-diagonal). The band element of column j, at
// (N-j, j) just above the anti-diagonal, travels in S(j) and never in A.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

// HESS "C": T := T*P(K1)'*...*P(K2-1)' for the given rotations, whose band
// elements replace the sines in S. HESS "R": takes the band from S, removes it
// with new rotations applied from the right (K2-1 first) and returns them in C
// and S.
void LARVTR(std::string_view HESS, int64 N, int64 K1, int64 K2, real* C, real* S, real* A, int64 LDA);

// Upper-triangular U of order N and the given rotations P. SIDE "L": forms
// P*U and restores triangular form with new rotations from the right; "R":
// forms U*P' and restores it with new rotations from the left. The new
// rotations replace the given ones in C and S.
void LAUPRT(std::string_view SIDE, int64 N, int64 K1, int64 K2, real* C, real* S, real* A, int64 LDA);

}  // namespace SQP
