/*
 * Both kernels check their arguments, return early on empty or no-op input, and then walk A one
 * column at a time, each strided vector starting from the offset first_pos gives. LAGEMV scales y
 * by BETA in a single pass and then adds ALPHA times either A*x, as a sum of scaled columns, or
 * A'*x, as one dot product per column. LAGERU adds a scaled copy of x to every column of A whose
 * y(j) is nonzero.
 */
#include "optimiser/sqp_matvec.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_errors.h"

namespace SQP {

using detail::first_pos;
using detail::opt_is;

void LAGEMV(std::string_view TRANS, int64 M, int64 N, real ALPHA, const real* A, int64 LDA, const real* X,
            int64 INCX, real BETA, real* Y, int64 INCY) {
  const bool notrans = opt_is(TRANS, 'N');
  int64 INFO = 0;
  if (!notrans && !opt_is(TRANS, 'T') && !opt_is(TRANS, 'C')) {
    INFO = 1;
  } else if (M < 0) {
    INFO = 2;
  } else if (N < 0) {
    INFO = 3;
  } else if (LDA < fort::max(int64{1}, M)) {
    INFO = 6;
  } else if (INCX == 0) {
    INFO = 8;
  } else if (INCY == 0) {
    INFO = 11;
  }
  if (INFO != 0) LAARGE("LAGEMV/DGEMV ", INFO);

  // With ALPHA = 0 and BETA = 1 the result is y itself, so no element of y or A is read or
  // written.
  if (M == 0 || N == 0 || (ALPHA == 0.0Q && BETA == 1.0Q)) return;

  // For A' the roles swap: with M = 3 and N = 2, x has 3 elements and y has 2.
  const int64 LENX = notrans ? N : M;
  const int64 LENY = notrans ? M : N;
  const int64 KX = first_pos(LENX, INCX);
  const int64 KY = first_pos(LENY, INCY);

  if (BETA != 1.0Q) {
    real* y = Y + KY;
    if (BETA == 0.0Q) {
      for (int64 i = 0; i < LENY; ++i, y += INCY) *y = 0.0Q;
    } else {
      for (int64 i = 0; i < LENY; ++i, y += INCY) *y = BETA * *y;
    }
  }
  if (ALPHA == 0.0Q) return;

  if (notrans) {
    // y := y + ALPHA*A*x, one column at a time.
    const real* xj = X + KX;
    for (int64 j = 0; j < N; ++j, xj += INCX) {
      if (*xj != 0.0Q) {
        const real TEMP = ALPHA * *xj;
        const real* a = A + j * LDA;
        if (INCY == 1) {
          for (int64 i = 0; i < M; ++i) Y[i] = Y[i] + TEMP * a[i];
        } else {
          real* y = Y + KY;
          for (int64 i = 0; i < M; ++i, y += INCY) *y = *y + TEMP * a[i];
        }
      }
    }
  } else {
    // y := y + ALPHA*A'*x, one dot product per column.
    real* yj = Y + KY;
    for (int64 j = 0; j < N; ++j, yj += INCY) {
      const real* a = A + j * LDA;
      // The column's dot product is summed in full before ALPHA is applied, so y(j) gets
      // ALPHA*(a_j'x) with a single multiplication by ALPHA.
      real TEMP = 0.0Q;
      if (INCX == 1) {
        for (int64 i = 0; i < M; ++i) TEMP = TEMP + a[i] * X[i];
      } else {
        const real* x = X + KX;
        for (int64 i = 0; i < M; ++i, x += INCX) TEMP = TEMP + a[i] * *x;
      }
      *yj = *yj + ALPHA * TEMP;
    }
  }
}

void LAGERU(int64 M, int64 N, real ALPHA, const real* X, int64 INCX, const real* Y, int64 INCY, real* A,
            int64 LDA) {
  int64 INFO = 0;
  if (M < 0) {
    INFO = 1;
  } else if (N < 0) {
    INFO = 2;
  } else if (INCX == 0) {
    INFO = 5;
  } else if (INCY == 0) {
    INFO = 7;
  } else if (LDA < fort::max(int64{1}, M)) {
    INFO = 9;
  }
  if (INFO != 0) LAARGE("LAGERU/DGER  ", INFO);

  // ALPHA = 0 adds nothing, so A is left untouched.
  if (M == 0 || N == 0 || ALPHA == 0.0Q) return;

  const int64 KX = first_pos(M, INCX);
  const real* yj = Y + first_pos(N, INCY);
  for (int64 j = 0; j < N; ++j, yj += INCY) {
    // A skipped column keeps its bits; an infinity or NaN in x cannot reach it through a zero
    // y(j).
    if (*yj != 0.0Q) {
      const real TEMP = ALPHA * *yj;
      real* a = A + j * LDA;
      if (INCX == 1) {
        for (int64 i = 0; i < M; ++i) a[i] = a[i] + X[i] * TEMP;
      } else {
        const real* x = X + KX;
        for (int64 i = 0; i < M; ++i, x += INCX) a[i] = a[i] + *x * TEMP;
      }
    }
  }
}

}  // namespace SQP
