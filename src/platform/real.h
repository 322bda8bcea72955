// binary128 arithmetic: the number type of every real quantity of the program,
// its elementary functions and the Fortran intrinsic semantics the model relies on.
//
// Calls with a `real` argument must resolve to the functions below, never to the
// double versions of <cmath>: the build warns on any implicit narrowing
// (-Wfloat-conversion), so a slip shows at compile time.
//
// The hardware has no binary128 arithmetic: the compiler turns `a * b`,
// `a + b`, `a - b` and the comparisons of two reals into calls of its
// run-time routines (__multf3, __addtf3, __subtf3, __eqtf2, __netf2,
// __getf2, __gttf2, __letf2, __lttf2). Every program and the shared object
// are linked (ld --wrap, CMakeLists.txt) so that these calls reach
// platform/real_arith.cpp, each program's own hidden copy: it forms the
// result in integer arithmetic where both operands are normal numbers or
// zeros and the result is a normal number or a zero, and where one is a
// zero and the other finite; any two but NaNs for a comparison. Every other
// case (a subnormal, infinite or NaN operand, overflow, a result below the
// normal numbers) it hands to the library's routine. Either way the result
// is the library's to the bit. Division, conversions and the functions
// below are the library's and libquadmath's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

extern "C" {
#include <quadmath.h>
}

using real = __float128;
using int64 = std::int64_t;

namespace fort {

// ------------------------------------------------------------ model numbers
inline constexpr int64 DIGITS = 113;                 // binary digits of the significand
inline constexpr int64 RADIX = 2;
inline constexpr real EPSILON = 0x1p-112Q;           // 2**(1-DIGITS)
inline constexpr real TINY = 0x1p-16382Q;            // smallest normal number
inline constexpr real HUGE = 0x1.ffffffffffffffffffffffffffffp+16383Q;
inline constexpr int64 MAXEXPONENT = 16384;
inline constexpr int64 MINEXPONENT = -16381;
inline constexpr int64 INT64_HUGE = INT64_MAX;

// ------------------------------------------------------------ elementary functions
inline real exp(real x) { return expq(x); }
inline real log(real x) { return logq(x); }
inline real log1p(real x) { return log1pq(x); }
inline real expm1(real x) { return expm1q(x); }
inline real log10(real x) { return log10q(x); }
inline real sqrt(real x) { return sqrtq(x); }
inline real tanh(real x) { return tanhq(x); }
inline real sinh(real x) { return sinhq(x); }
inline real cosh(real x) { return coshq(x); }
inline real sin(real x) { return sinq(x); }
inline real cos(real x) { return cosq(x); }
inline real atan(real x) { return atanq(x); }
inline real pow(real x, real y) { return powq(x, y); }   // x**y with a real exponent
inline real abs(real x) { return fabsq(x); }
inline int64 abs(int64 i) { return i < 0 ? -i : i; }
inline bool isnan(real x) { return isnanq(x) != 0; }
inline bool isinf(real x) { return isinfq(x) != 0; }
inline bool isfinite(real x) { return finiteq(x) != 0; }

// x**n with an integer exponent, multiplied out in the order of the Fortran
// run-time library: square-and-multiply from the lowest bit, a negative exponent
// inverting the base first. The compiler evaluates constant exponents the same
// way for binary128 (x**2 = x*x, x**3 = x*(x*x), x**5 = x*((x*x)*(x*x))).
inline real ipow(real a, int64 n) {
  real p = 1.0Q;
  if (n == 0) return p;
  real x = a;
  std::uint64_t u;
  if (n < 0) {
    u = static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(n);
    x = p / x;
  } else {
    u = static_cast<std::uint64_t>(n);
  }
  for (;;) {
    if (u & 1U) p *= x;
    u >>= 1;
    if (u) x *= x;
    else break;
  }
  return p;
}

// Integer power of an integer, as Fortran evaluates I**J (J < 0 gives 0 unless |I| = 1).
inline int64 ipow(int64 i, int64 n) {
  if (n < 0) {
    if (i == 1) return 1;
    if (i == -1) return (n % 2 == 0) ? 1 : -1;
    return 0;
  }
  std::uint64_t u = static_cast<std::uint64_t>(n);
  std::uint64_t x = static_cast<std::uint64_t>(i), p = 1;   // wraps like the hardware
  while (u) {
    if (u & 1U) p *= x;
    u >>= 1;
    if (u) x *= x;
  }
  return static_cast<int64>(p);
}

// ------------------------------------------------------------ MIN, MAX, SIGN, MOD, DIM
// MAX and MIN as the Fortran compiler evaluates them: a NaN first argument is
// replaced by the next one.
inline real max(real a, real b) { return (b > a || isnanq(a)) ? b : a; }
inline real min(real a, real b) { return (b < a || isnanq(a)) ? b : a; }
template <class... R>
inline real max(real a, real b, real c, R... rest) { return max(max(a, b), c, rest...); }
template <class... R>
inline real min(real a, real b, real c, R... rest) { return min(min(a, b), c, rest...); }
inline int64 max(int64 a, int64 b) { return b > a ? b : a; }
inline int64 min(int64 a, int64 b) { return b < a ? b : a; }
template <class... R>
inline int64 max(int64 a, int64 b, int64 c, R... rest) { return max(max(a, b), c, rest...); }
template <class... R>
inline int64 min(int64 a, int64 b, int64 c, R... rest) { return min(min(a, b), c, rest...); }

// SIGN(A, B): |A| with the sign of B (a negative zero B gives a negative result).
inline real sign(real a, real b) { return copysignq(a, b); }
inline int64 sign(int64 a, int64 b) {
  int64 m = a < 0 ? -a : a;
  return b >= 0 ? m : -m;
}

// MOD(A, P) = A - INT(A/P)*P, exact; the result takes the sign of A.
inline real mod(real a, real p) { return fmodq(a, p); }
inline int64 mod(int64 a, int64 p) { return a % p; }
// MODULO(A, P): the result takes the sign of P.
inline real modulo(real a, real p) {
  real r = fmodq(a, p);
  if (r != 0 && ((r < 0) != (p < 0))) r += p;
  return r;
}
inline int64 modulo(int64 a, int64 p) {
  int64 r = a % p;
  if (r != 0 && ((r < 0) != (p < 0))) r += p;
  return r;
}
inline real dim(real a, real b) { return a > b ? a - b : 0.0Q; }

// ------------------------------------------------------------ rounding and conversion
// AINT: truncation toward zero; ANINT: nearest whole number, halves away from zero.
inline real aint(real x) { return truncq(x); }
inline real anint(real x) { return roundq(x); }
// INT and NINT to a 64-bit integer. Values outside the 64-bit range (and NaN)
// saturate instead of invoking undefined behaviour.
int64 int_(real x);
int64 nint(real x);
inline real floor(real x) { return floorq(x); }
inline real ceiling(real x) { return ceilq(x); }
inline real dble(int64 i) { return static_cast<real>(i); }

// ------------------------------------------------------------ decimal conversion
// The binary128 number nearest to a decimal text (correctly rounded). Accepts an
// optional sign, digits with an optional point, and an exponent introduced by
// E, e, D, d, Q or q. Returns false (and leaves `out` unchanged) on anything else.
bool parse_real(std::string_view text, real& out);
// Same, for a text that must be a number: a fatal error names the text otherwise.
real to_real(std::string_view text);
// Shortest-exact decimal for diagnostics and test messages: 36 significant digits.
std::string to_string(real x);

}  // namespace fort
