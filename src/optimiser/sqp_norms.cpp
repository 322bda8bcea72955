#include "optimiser/sqp_norms.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_machine.h"

namespace SQP {

namespace {
// The guards depend only on the safe range, fixed for the run.
const real FLMIN = MCHTNY();
const real FLMAX = 1.0Q / MCHTNY();
}  // namespace

real LANRM2(int64 N, const real* X, int64 INCX) {
  if (N < 1) return 0.0Q;
  if (N == 1) return fort::abs(X[0]);
  real SCALE = 0.0Q;
  real SSQ = 1.0Q;
  LASSQU(N, X, INCX, SCALE, SSQ);
  return LANORM(SCALE, SSQ);
}

real LeadingNorms::operator()(int64 N) {
  if (N < 2 || N < n_) return LANRM2(N, x_, 1);
  LASSQU(N - n_, x_ + n_, 1, scale_, ssq_);
  n_ = N;
  return LANORM(scale_, ssq_);
}

void LASSQU(int64 N, const real* X, int64 INCX, real& SCALE, real& SUMSQ) {
  if (N < 1) return;
  const real* x = X + detail::first_pos(N, INCX);
  for (int64 i = 1; i <= N; ++i, x += INCX) {
    if (*x != 0.0Q) {
      const real ABSXI = fort::abs(*x);
      if (SCALE == 0.0Q && ABSXI > 0.0Q && fort::isfinite(SUMSQ)) {
        // The first element that counts: 1 + SUMSQ (0 / ABSXI)^2 is 1 for
        // any finite SUMSQ.
        SUMSQ = 1.0Q;
        SCALE = ABSXI;
      } else if (SCALE < ABSXI) {
        const real r = SCALE / ABSXI;
        SUMSQ = 1.0Q + SUMSQ * (r * r);
        SCALE = ABSXI;
      } else {
        const real r = ABSXI / SCALE;
        SUMSQ = SUMSQ + r * r;
      }
    }
  }
}

real LANORM(real SCALE, real SSQ) {
  const real SQT = fort::sqrt(SSQ);
  if (SCALE < FLMAX / SQT) return SCALE * SQT;
  return FLMAX;
}

real LADIVG(real A, real B, bool& FAIL) {
  if (A == 0.0Q) {
    FAIL = (B == 0.0Q);
    return 0.0Q;
  }
  if (B == 0.0Q) {
    FAIL = true;
    return (A < 0.0Q) ? -FLMAX : FLMAX;
  }
  const real ABSB = fort::abs(B);
  if (ABSB >= 1.0Q) {
    FAIL = false;
    // A quotient below the smallest number is flushed to 0 without failure.
    return (fort::abs(A) >= ABSB * FLMIN) ? A / B : 0.0Q;
  }
  if (fort::abs(A) <= ABSB * FLMAX) {
    FAIL = false;
    return A / B;
  }
  FAIL = true;
  return ((A < 0.0Q && B > 0.0Q) || (A > 0.0Q && B < 0.0Q)) ? -FLMAX : FLMAX;
}

}  // namespace SQP
