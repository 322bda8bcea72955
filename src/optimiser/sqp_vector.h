// Vector kernels of the optimiser: fill, copy, swap, scaling, scaled update,
// dot product and the searches for the largest elements, on strided vectors.
//
// A vector of N elements is a pointer X to its first stored element with an
// increment INCX: element i lies at X(1 + (i-1)*INCX) for INCX > 0, at
// X(1 + (N-i)*(-INCX)) for INCX < 0 (element 1 at the highest position), and
// at X(1) for every i when INCX = 0. Elements are taken in the order i = 1..N,
// each operation rounded on its own (a product before the add it feeds). N <= 0
// touches nothing. The kernels check nothing and keep no state.
//
// Six kernels answer to two names (one body): LACOPY/DCOPY, LASWAP/DSWAP,
// LASCAL/DSCAL, LAAXPY/DAXPY, LADOTP/DDOT, LAIMAX/IDAMAX.
#pragma once

#include "platform/real.h"

namespace SQP {

// x := CONST (a CONST equal to zero stores +0).
void LAFILL(int64 N, real CONST, real* X, int64 INCX);
void LAIFIL(int64 N, int64 CONST, int64* X, int64 INCX);
// y := x for integer vectors.
void LAICPY(int64 N, const int64* X, int64 INCX, int64* Y, int64 INCY);
// y := x.
void LACOPY(int64 N, const real* X, int64 INCX, real* Y, int64 INCY);
// x <-> y.
void LASWAP(int64 N, real* X, int64 INCX, real* Y, int64 INCY);
// x := ALPHA*x; ALPHA equal to 0 stores +0 without reading x, -1 flips every
// sign bit, 1 touches nothing.
void LASCAL(int64 N, real ALPHA, real* X, int64 INCX);
// y := ALPHA*x + y; ALPHA equal to 0 reads and writes nothing.
void LAAXPY(int64 N, real ALPHA, const real* X, int64 INCX, real* Y, int64 INCY);
// y := ALPHA*x; ALPHA equal to 0 (and INCY not 0) fills y with +0.
void LASCPY(int64 N, real ALPHA, const real* X, int64 INCX, real* Y, int64 INCY);
// x := d*x element by element; INCD = 0 (and INCX not 0) scales x by d(1).
void LADSCL(int64 N, const real* D, int64 INCD, real* X, int64 INCX);
// The dot product, summed from +0 in element order.
real LADOTP(int64 N, const real* X, int64 INCX, const real* Y, int64 INCY);
// The smallest index i of the largest |x(i)|; 0 for N <= 0, 1 for N = 1
// (without reading x). A NaN is never chosen after the first element.
int64 LAIMAX(int64 N, const real* X, int64 INCX);
// XMAX, XMIN := the largest and smallest |x(i)| (a NaN gives way to any
// number); both +0 for N < 1.
void LAAMNX(int64 N, const real* X, int64 INCX, real& XMAX, real& XMIN);
// The number of leading elements not negligible against TOL times the largest
// magnitude before them (a negative TOL means the machine precision).
int64 LARANK(int64 N, const real* X, int64 INCX, real TOL);

inline constexpr auto& DCOPY = LACOPY;
inline constexpr auto& DSWAP = LASWAP;
inline constexpr auto& DSCAL = LASCAL;
inline constexpr auto& DAXPY = LAAXPY;
inline constexpr auto& DDOT = LADOTP;
inline constexpr auto& IDAMAX = LAIMAX;

}  // namespace SQP
