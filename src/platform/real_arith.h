// The common case of binary128 products, sums, differences and comparisons,
// formed in integer arithmetic: the programs are linked with these in place
// of the compiler's soft-float routines (see real_arith.cpp).
#pragma once

#include <cstring>

#include "platform/real.h"

namespace real_arith {

// The bits of a binary128 number, sign first.
using Bits = unsigned __int128;

inline Bits bits_of(real x) {
  Bits u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

inline real of_bits(Bits u) {
  real x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

// The product (sum) of the numbers of bits A and B, rounded to nearest, ties
// to even, in OUT. False, OUT untouched, unless each is a normal number or a
// zero and the rounded result is a normal number or a zero; a difference is
// the sum with B's sign turned.
bool multiply(Bits a, Bits b, Bits& out);
bool add(Bits a, Bits b, Bits& out);
// -1, 0 or 1 as A lies below, at or above B (+0 and -0 equal); false, OUT
// untouched, where either is a NaN.
bool compare(Bits a, Bits b, int& out);

}  // namespace real_arith

// The compiler's run-time routines as the link names them: __real___NAME the
// library's own, __wrap___NAME the program's (real_arith.cpp), which every
// call of __NAME reaches.
extern "C" {
real __real___multf3(real, real);
real __real___addtf3(real, real);
real __real___subtf3(real, real);
long __real___eqtf2(real, real);
long __real___netf2(real, real);
long __real___getf2(real, real);
long __real___gttf2(real, real);
long __real___letf2(real, real);
long __real___lttf2(real, real);
real __wrap___multf3(real, real);
real __wrap___addtf3(real, real);
real __wrap___subtf3(real, real);
long __wrap___eqtf2(real, real);
long __wrap___netf2(real, real);
long __wrap___getf2(real, real);
long __wrap___gttf2(real, real);
long __wrap___letf2(real, real);
long __wrap___lttf2(real, real);
}
