// Setting, copying, permuting and cyclically shifting matrices. Elements are
// moved bit for bit (signed zeros, infinities and NaN payloads pass through).
//
// MATRIX selects the region of an M-by-N matrix by its first letter: "G" the
// whole matrix, "U" the upper trapezoid (rows 1..min(j, M) of column j), "L"
// the lower trapezoid (rows j..M of columns 1..min(M, N)); any other letter
// selects nothing.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

// CONST into the region, then DIAG on the diagonal when the two differ.
void LAMSET(std::string_view MATRIX, int64 M, int64 N, real CONST, real DIAG, real* A, int64 LDA);

// B := A on the region.
void LAMCPY(std::string_view MATRIX, int64 M, int64 N, const real* A, int64 LDA, real* B, int64 LDB);

// Applies the interchanges PERM(1..N) (binary128 entries, truncated to
// integers) to the rows (SIDE "L", K columns) or columns (SIDE "R", K rows) of
// B: "L","T" gives P'*B, "L","N" P*B, "R","T" B*P', "R","N" B*P, with
// P = P(1, l(1)) * ... * P(N, l(N)).
void LAMPRM(std::string_view SIDE, std::string_view TRANS, int64 N, const real* PERM, int64 K, real* B, int64 LDB);

// Cyclic shift by one of rows (SIDE "L": row K2 to K1) or columns (SIDE "R":
// column K1 to K2) of the upper-triangular A of order N; the subdiagonal of the
// Hessenberg result goes to S(K1..K2-1), never into A.
void LAUSFT(std::string_view SIDE, int64 N, int64 K1, int64 K2, real* S, real* A, int64 LDA);

}  // namespace SQP
