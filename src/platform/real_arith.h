// The common case of binary128 products, sums, differences and comparisons,
// formed in integer arithmetic: every program and the shared object are
// linked with these in place of the compiler's soft-float routines (see
// real_arith.cpp and CMakeLists.txt).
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
// to even, in OUT: true where each is a normal number or a zero and the
// rounded result is a normal number or a zero, and where one is a zero and
// the other a finite number (a subnormal one too: the result is then exact,
// a zero or that other number); false, OUT untouched, otherwise. A
// difference is the sum with B's sign turned.
bool multiply(Bits a, Bits b, Bits& out);
bool add(Bits a, Bits b, Bits& out);
// -1, 0 or 1 as A lies below, at or above B (+0 and -0 equal); false, OUT
// untouched, where either is a NaN.
bool compare(Bits a, Bits b, int& out);

}  // namespace real_arith

// The compiler's run-time routines as the link names them: __real___NAME the
// library's own, __wrap___NAME the program's (real_arith.cpp), which every
// call of __NAME reaches. The program's are hidden, so that each program and
// the shared object calls its own directly and nothing loaded beside them (a
// preloaded object) can take their place; and "used", so that link-time
// optimisation, which sees no call of them (the compiler writes the calls of
// __NAME only as it generates code), keeps them.
#define ERAZ_OWN_ROUTINE __attribute__((visibility("hidden"), used))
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
ERAZ_OWN_ROUTINE real __wrap___multf3(real, real);
ERAZ_OWN_ROUTINE real __wrap___addtf3(real, real);
ERAZ_OWN_ROUTINE real __wrap___subtf3(real, real);
ERAZ_OWN_ROUTINE long __wrap___eqtf2(real, real);
ERAZ_OWN_ROUTINE long __wrap___netf2(real, real);
ERAZ_OWN_ROUTINE long __wrap___getf2(real, real);
ERAZ_OWN_ROUTINE long __wrap___gttf2(real, real);
ERAZ_OWN_ROUTINE long __wrap___letf2(real, real);
ERAZ_OWN_ROUTINE long __wrap___lttf2(real, real);
}
