// The products, sums, differences and comparisons of binary128 numbers.
//
// x86-64 has no binary128 arithmetic: the compiler calls the soft-float
// routines of its run-time library for every *, +, - and comparison of two
// `real`s, and those routines spend most of their instructions on cases the
// model rarely meets (subnormal numbers, infinities, NaNs, overflow) and on
// raising the floating-point flags, which this program never reads. Every
// program and the shared object are linked with these routines in their
// place (ld --wrap, see CMakeLists.txt), each with its own copy, hidden
// (real_arith.h). Each routine takes the common case itself: two operands
// that are normal numbers or zeros and whose exact result rounds to a normal
// number or is a zero, and a zero with any finite number, a subnormal one
// too, whose result is exact (for a comparison, any two but NaNs). It hands
// every other case to the library's own routine: a subnormal operand (unless
// the other is a zero), an infinity or a NaN, and a result that overflows or
// falls below the normal numbers.
//
// IEEE 754 fixes the result of each operation to the bit: the exact result
// rounded to nearest, ties to even (and the order of two numbers). So these
// give the library's results bit for bit wherever they take the case, and
// the program's digits do not depend on which routine formed them.
#include "platform/real_arith.h"

#include <cstdint>

namespace real_arith {

namespace {
using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr u128 kOne = 1;
constexpr u128 kSign = kOne << 127;
constexpr u128 kFraction = (kOne << 112) - 1;  // the 112 stored bits of the significand
constexpr unsigned kExponentMask = 0x7fff;
constexpr int kBias = 16383;
// Bits kept below the significand while adding, everything shifted out
// below them gathered into the lowest (sticky) bit. Operands that lie at
// most one binary place apart lose no bit to the alignment, and their sum is
// exact before it is rounded; a difference of operands two or more places
// apart is put back in place by at most one place to the left. So with three
// or more of these bits a round bit and the sticky bit still lie below the
// result's last place, and the sum rounds as the exact sum does. Two are not
// enough: with two, (1 + 2^-112) - 2^113, exactly -(2^113 - 1 - 2^-112),
// comes out -(2^113 - 2) for -(2^113 - 1). Twelve are kept.
constexpr int kGuard = 12;

unsigned exponent(u128 u) { return static_cast<unsigned>(u >> 112) & kExponentMask; }

// Whether a biased exponent is that of a normal number (not 0: zero or
// subnormal; not all ones: infinity or NaN).
bool normal_exponent(unsigned e) { return e - 1u < kExponentMask - 1u; }

// The significand M (113 bits above GUARD bits, the lowest of them sticky)
// rounded to nearest, ties to even, into the result of exponent E and sign
// SIGN. False where the rounded result is not a normal number.
template <int GUARD>
inline bool round_into(u128 m, int e, u128 sign, u128& out) {
  constexpr u128 kHalf = kOne << (GUARD - 1);
  const u128 rest = m & ((kOne << GUARD) - 1);
  m >>= GUARD;
  if (rest > kHalf || (rest == kHalf && (m & 1) != 0)) {
    m += 1;
    if ((m >> 113) != 0) {
      m >>= 1;
      e += 1;
    }
  }
  if (e < 1 || e > static_cast<int>(kExponentMask) - 1) return false;
  out = sign | (static_cast<u128>(e) << 112) | (m & kFraction);
  return true;
}

// The leading 128 bits of the product HI:LO of two significands, which lies
// in [2^224, 2^226) with its leading bit at 224 + LEAD: its 113 bits and 15
// guard bits below them, the lowest sticky for everything shifted out.
template <int LEAD>
inline u128 leading_bits(u128 hi, u128 lo) {
  constexpr int kCut = 97 + LEAD;  // the bits of LO below the guard bits
  return (hi << (128 - kCut)) | (lo >> kCut) | ((lo & ((kOne << kCut) - 1)) != 0 ? 1 : 0);
}

inline bool multiply_bits(u128 ua, u128 ub, u128& out) {
  const unsigned ea = exponent(ua), eb = exponent(ub);
  if (!normal_exponent(ea) || !normal_exponent(eb)) {
    // A zero times a finite number: a zero of the sign of the product.
    const bool za = (ua & ~kSign) == 0, zb = (ub & ~kSign) == 0;
    if ((za && eb != kExponentMask) || (zb && ea != kExponentMask)) {
      out = (ua ^ ub) & kSign;
      return true;
    }
    return false;
  }
  // The significands, 113 bits each, as a high part of 49 bits and a low
  // part of 64: their product, of 225 or 226 bits, as HI (bits 128 up) and
  // LO.
  const u64 al = static_cast<u64>(ua), bl = static_cast<u64>(ub);
  const u64 ah = static_cast<u64>((ua & kFraction) >> 64) | (u64{1} << 48);
  const u64 bh = static_cast<u64>((ub & kFraction) >> 64) | (u64{1} << 48);
  const u128 ll = static_cast<u128>(al) * bl;
  const u128 mid = static_cast<u128>(al) * bh + static_cast<u128>(ah) * bl;
  const u128 lo = ll + (mid << 64);
  const u128 hi = static_cast<u128>(ah) * bh + (mid >> 64) + (lo < ll ? 1 : 0);
  const u128 sign = (ua ^ ub) & kSign;
  const int e = static_cast<int>(ea + eb) - kBias;
  if ((hi >> 97) != 0) return round_into<15>(leading_bits<1>(hi, lo), e + 1, sign, out);
  return round_into<15>(leading_bits<0>(hi, lo), e, sign, out);
}

inline bool add_bits(u128 ua, u128 ub, u128& out) {
  unsigned ea = exponent(ua), eb = exponent(ub);
  if (!normal_exponent(ea) || !normal_exponent(eb)) {
    // A zero and a finite number not zero: that number; two zeros: -0 if
    // both are, else +0.
    const bool za = (ua & ~kSign) == 0, zb = (ub & ~kSign) == 0;
    if (za && zb) {
      out = ua & ub & kSign;
      return true;
    }
    if (za && eb != kExponentMask) {
      out = ub;
      return true;
    }
    if (zb && ea != kExponentMask) {
      out = ua;
      return true;
    }
    return false;
  }
  // A the operand of the larger magnitude: the sum takes its sign.
  if ((ua & ~kSign) < (ub & ~kSign)) {
    const u128 t = ua;
    ua = ub;
    ub = t;
    const unsigned te = ea;
    ea = eb;
    eb = te;
  }
  const u128 ma = ((ua & kFraction) | (kOne << 112)) << kGuard;
  u128 mb = ((ub & kFraction) | (kOne << 112)) << kGuard;
  const unsigned d = ea - eb;
  if (d >= 126) {
    // Shifted out wholly (it has 113 + kGuard bits): the sticky bit alone,
    // without a shift of 128 places or more, which the integer type does
    // not define.
    mb = 1;
  } else if (d != 0) {
    mb = (mb >> d) | ((mb & ((kOne << d) - 1)) != 0 ? 1 : 0);
  }
  int e = static_cast<int>(ea);
  u128 m;
  if (((ua ^ ub) & kSign) == 0) {
    m = ma + mb;
    if ((m >> (113 + kGuard)) != 0) {
      m = (m >> 1) | (m & 1);
      e += 1;
    }
  } else {
    m = ma - mb;
    if (m == 0) {
      out = 0;  // x - x is +0 when rounding to nearest
      return true;
    }
    const u64 high = static_cast<u64>(m >> 64);
    const int top = high != 0 ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(static_cast<u64>(m));
    const int shift = (112 + kGuard) - top;
    m <<= shift;
    e -= shift;
  }
  return round_into<kGuard>(m, e, ua & kSign, out);
}

// -1, 0 or 1 as the number of bits UA lies below, at or above that of UB
// (+0 and -0 equal); false where either is a NaN.
inline bool compare_bits(u128 ua, u128 ub, int& out) {
  const u128 na = ua & ~kSign, nb = ub & ~kSign;
  constexpr u128 kInfinity = static_cast<u128>(kExponentMask) << 112;
  if (na > kInfinity || nb > kInfinity) return false;
  // Sign and magnitude as one signed integer: zeros of either sign are 0.
  const __int128 ka = (ua & kSign) != 0 ? -static_cast<__int128>(na) : static_cast<__int128>(na);
  const __int128 kb = (ub & kSign) != 0 ? -static_cast<__int128>(nb) : static_cast<__int128>(nb);
  out = (ka > kb ? 1 : 0) - (ka < kb ? 1 : 0);
  return true;
}
}  // namespace

bool multiply(Bits a, Bits b, Bits& out) { return multiply_bits(a, b, out); }
bool add(Bits a, Bits b, Bits& out) { return add_bits(a, b, out); }
bool compare(Bits a, Bits b, int& out) { return compare_bits(a, b, out); }

}  // namespace real_arith

extern "C" {

real __wrap___multf3(real a, real b) {
  using namespace real_arith;
  u128 r;
  if (!multiply_bits(bits_of(a), bits_of(b), r)) return __real___multf3(a, b);
  return of_bits(r);
}

real __wrap___addtf3(real a, real b) {
  using namespace real_arith;
  u128 r;
  if (!add_bits(bits_of(a), bits_of(b), r)) return __real___addtf3(a, b);
  return of_bits(r);
}

real __wrap___subtf3(real a, real b) {
  using namespace real_arith;
  u128 r;
  if (!add_bits(bits_of(a), bits_of(b) ^ kSign, r)) return __real___subtf3(a, b);
  return of_bits(r);
}

}  // extern "C"

namespace {
// The value of a comparison of A and B as the library gives it: -1, 0 or 1
// as A lies below, at or above B (for equality, 0 where they are equal, else
// 1). A NaN is left to the library, which gives its own value for unordered
// operands and raises the invalid flag.
long ordered(real a, real b, long (*library)(real, real), bool equality) {
  int c;
  if (!real_arith::compare_bits(real_arith::bits_of(a), real_arith::bits_of(b), c)) return library(a, b);
  return equality ? (c != 0 ? 1 : 0) : c;
}
}  // namespace

extern "C" {

long __wrap___eqtf2(real a, real b) { return ordered(a, b, __real___eqtf2, true); }
long __wrap___netf2(real a, real b) { return ordered(a, b, __real___netf2, true); }
long __wrap___getf2(real a, real b) { return ordered(a, b, __real___getf2, false); }
long __wrap___gttf2(real a, real b) { return ordered(a, b, __real___gttf2, false); }
long __wrap___letf2(real a, real b) { return ordered(a, b, __real___letf2, false); }
long __wrap___lttf2(real a, real b) { return ordered(a, b, __real___lttf2, false); }

}  // extern "C"
