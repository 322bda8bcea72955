// Rotations acting on an upper-triangular factor kept in triangular storage.
//
// All four take SIDE ("L": rotations from the left, "R": from the right, by
// first letter), the order N, the rotation range K1..K2-1 (1 <= K1 < K2 <= N,
// otherwise nothing happens), C and S (indexed from 1), and A with LDA. Only the
// upper triangle of A is read or written: the elements that make the matrix
// Hessenberg or spiked travel in S, element k belonging to rotation k.
//
//   LAUROH  U -> upper Hessenberg by the given rotations in planes (k, k+1);
//           S returns the subdiagonal.
//   LAUHTR  upper Hessenberg (subdiagonal in S) -> upper triangular; the new
//           rotations come back in C and S.
//   LAUROS  U -> upper spiked by the given rotations sharing row K2 ("L") or
//           column K1 ("R"); S returns the spike.
//   LAUSTR  upper spiked (spike in S) -> upper triangular; new rotations in C, S.
//
// Rotations generated to clear an element of the left-hand column of a pair
// (the right-hand variants) are stored with the sine negated, so that C and S
// can be handed to LAMROT as they are.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

void LAUROH(std::string_view SIDE, int64 N, int64 K1, int64 K2, const real* C, real* S, real* A, int64 LDA);
void LAUHTR(std::string_view SIDE, int64 N, int64 K1, int64 K2, real* C, real* S, real* A, int64 LDA);
void LAUROS(std::string_view SIDE, int64 N, int64 K1, int64 K2, const real* C, real* S, real* A, int64 LDA);
void LAUSTR(std::string_view SIDE, int64 N, int64 K1, int64 K2, real* C, real* S, real* A, int64 LDA);

}  // namespace SQP
