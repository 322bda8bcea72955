/*
 * Strided vector kernels built on two private walkers: each visits elements 1..N of one vector and
 * each_pair walks two vectors in step, both starting from first_pos so that a negative increment
 * begins at the highest stored position. Most public kernels are a loop body handed to one of the
 * walkers. LAIMAX, LAAMNX and LARANK step their own pointer instead.
 */
#include "optimiser/sqp_vector.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_machine.h"

namespace SQP {

namespace {

using detail::first_pos;

// Calls f(x_i) for i = 1..N in order.
template <class T, class F>
inline void each(int64 N, T* X, int64 INCX, F f) {
  T* x = X + first_pos(N, INCX);
  for (int64 i = 0; i < N; ++i, x += INCX) f(*x);
}

// Calls f(x_i, y_i) for i = 1..N in order, each vector on its own positions.
template <class T, class U, class F>
inline void each_pair(int64 N, T* X, int64 INCX, U* Y, int64 INCY, F f) {
  // Both increments 1: plain indexing, with the same order of visits as the general loop below.
  if (INCX == 1 && INCY == 1) {
    for (int64 i = 0; i < N; ++i) f(X[i], Y[i]);
    return;
  }
  T* x = X + first_pos(N, INCX);
  U* y = Y + first_pos(N, INCY);
  for (int64 i = 0; i < N; ++i, x += INCX, y += INCY) f(*x, *y);
}

}  // namespace

void LAFILL(int64 N, real CONST, real* X, int64 INCX) {
  // Comparing equal to zero is true for -0 as well, so a negative-zero CONST is stored as +0.
  const real c = (CONST == 0.0Q) ? 0.0Q : CONST;
  each(N, X, INCX, [c](real& x) { x = c; });
}

void LAIFIL(int64 N, int64 CONST, int64* X, int64 INCX) {
  each(N, X, INCX, [CONST](int64& x) { x = CONST; });
}

void LAICPY(int64 N, const int64* X, int64 INCX, int64* Y, int64 INCY) {
  each_pair(N, X, INCX, Y, INCY, [](const int64& x, int64& y) { y = x; });
}

void LACOPY(int64 N, const real* X, int64 INCX, real* Y, int64 INCY) {
  each_pair(N, X, INCX, Y, INCY, [](const real& x, real& y) { y = x; });
}

void LASWAP(int64 N, real* X, int64 INCX, real* Y, int64 INCY) {
  each_pair(N, X, INCX, Y, INCY, [](real& x, real& y) {
    const real TEMP = x;
    x = y;
    y = TEMP;
  });
}

void LASCAL(int64 N, real ALPHA, real* X, int64 INCX) {
  if (ALPHA == 0.0Q) {
    each(N, X, INCX, [](real& x) { x = 0.0Q; });
  } else if (ALPHA == -1.0Q) {
    each(N, X, INCX, [](real& x) { x = -x; });
  } else if (ALPHA != 1.0Q) {
    each(N, X, INCX, [ALPHA](real& x) { x = ALPHA * x; });
  }
}

void LAAXPY(int64 N, real ALPHA, const real* X, int64 INCX, real* Y, int64 INCY) {
  if (ALPHA == 0.0Q) return;
  each_pair(N, X, INCX, Y, INCY, [ALPHA](const real& x, real& y) { y = (ALPHA * x) + y; });
}

void LASCPY(int64 N, real ALPHA, const real* X, int64 INCX, real* Y, int64 INCY) {
  if (ALPHA == 0.0Q && INCY != 0) {
    // For a nonzero INCY, |INCY| reaches the same N positions as INCY, only in the opposite order,
    // and order does not matter for a fill.
    LAFILL(N, 0.0Q, Y, fort::abs(INCY));
    return;
  }
  each_pair(N, X, INCX, Y, INCY, [ALPHA](const real& x, real& y) { y = ALPHA * x; });
}

void LADSCL(int64 N, const real* D, int64 INCD, real* X, int64 INCX) {
  if (N < 1) return;
  if (INCD == 0 && INCX != 0) {
    // A zero INCD reads d(1) for every element, so the product is a plain scale and DSCAL's
    // shortcuts for 0, -1 and 1 apply.
    DSCAL(N, D[0], X, fort::abs(INCX));
    return;
  }
  each_pair(N, D, INCD, X, INCX, [](const real& d, real& x) { x = d * x; });
}

real LADOTP(int64 N, const real* X, int64 INCX, const real* Y, int64 INCY) {
  real SUM = 0.0Q;
  each_pair(N, X, INCX, Y, INCY, [&SUM](const real& x, const real& y) { SUM = SUM + (x * y); });
  return SUM;
}

int64 LAIMAX(int64 N, const real* X, int64 INCX) {
  if (N <= 0) return 0;
  if (N == 1) return 1;
  const real* x = X + first_pos(N, INCX);
  int64 IMAX = 1;
  real XMAX = fort::abs(*x);
  for (int64 i = 2; i <= N; ++i) {
    x += INCX;
    const real v = fort::abs(*x);
    // If the first magnitude is NaN, no later comparison succeeds, so the result stays 1.
    if (XMAX < v) {
      XMAX = v;
      IMAX = i;
    }
  }
  return IMAX;
}

void LAAMNX(int64 N, const real* X, int64 INCX, real& XMAX, real& XMIN) {
  if (N < 1) {
    XMAX = 0.0Q;
    XMIN = 0.0Q;
    return;
  }
  // One element needs no increment: first_pos(1, INCX) is 0 whatever INCX.
  const real* x = X + first_pos(N, INCX);
  XMAX = fort::abs(*x);
  XMIN = XMAX;
  for (int64 i = 2; i <= N; ++i) {
    x += INCX;
    const real v = fort::abs(*x);
    XMAX = fort::max(XMAX, v);
    XMIN = fort::min(XMIN, v);
  }
}

int64 LARANK(int64 N, const real* X, int64 INCX, real TOL) {
  int64 K = 0;
  if (N < 1) return 0;
  const real TL = (TOL < 0.0Q) ? MCHEPS() : TOL;
  const real* x = X + first_pos(N, INCX);
  real XMAX = fort::abs(*x);
  // Example: x = (4, 2, 1e-40) with TOL = 1e-10; 4 and 2 exceed TL*XMAX = 4e-10 and are counted,
  // 1e-40 does not, so K = 2. A zero first element stops the count at 0, since 0 <= TL*0.
  while (K < N) {
    // x points at element 1, so K*INCX reaches element K+1 for either sign of INCX.
    const real v = fort::abs(x[K * INCX]);
    if (v <= TL * XMAX) break;
    XMAX = fort::max(XMAX, v);
    K = K + 1;
  }
  return K;
}

}  // namespace SQP
