// Overflow-safe norms and the guarded quotient of the optimiser.
//
// Norms come from a scaled sum of squares (SCALE, SSQ), standing for
// SCALE**2 * SSQ with SCALE the largest magnitude seen, so no element is ever
// squared unscaled. Norms and quotients are clamped at FLMAX = 1/MCHTNY (about
// 4.49E+307), the optimiser's largest number, well inside binary128's range.
#pragma once

#include "platform/real.h"

namespace SQP {

// The Euclidean norm of X(1), X(1+INCX), ..., X(1+(N-1)*INCX): 0 for N < 1,
// |X(1)| for N = 1, otherwise from LASSQU and LANORM.
real LANRM2(int64 N, const real* X, int64 INCX);
inline constexpr auto& DNRM2 = LANRM2;

// The norms of the leading parts X(1..N) of one vector (stride 1), asked
// for with N that do not fall: each the same bits as LANRM2(N, X, 1), as the
// scaled sum of squares of a shorter part runs on, element by element, into
// that of a longer one. An N below the last one asked is formed afresh.
class LeadingNorms {
 public:
  explicit LeadingNorms(const real* X) : x_(X) {}
  real operator()(int64 N);

 private:
  const real* x_;
  int64 n_ = 0;
  real scale_ = 0, ssq_ = 1;
};

// Updates (SCALE, SUMSQ) with the N elements; zero elements are skipped.
void LASSQU(int64 N, const real* X, int64 INCX, real& SCALE, real& SUMSQ);

// SCALE * sqrt(SSQ), or FLMAX when that would reach it.
real LANORM(real SCALE, real SSQ);

// A/B guarded against overflow: on failure FAIL is true and the result is
// +-FLMAX (0 for 0/0); quotients below MCHTNY for |B| >= 1 are flushed to 0.
real LADIVG(real A, real B, bool& FAIL);

}  // namespace SQP
