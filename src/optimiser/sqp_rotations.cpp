/*
 * Builds and applies plane rotations and Householder reflections. LAROTG turns a pair into a
 * rotation and keeps its tangent, from which LACSFT later recovers the cosine and sine. LAROTQ
 * chains LAROTG along a vector to reduce it to one number, and LAROTS applies a single rotation to
 * two strided vectors. LAREFG forms a reflection from the scaled sum of squares that LASSQU
 * returns. The precision thresholds below are computed once, when the file's statics are
 * initialised.
 */
#include "optimiser/sqp_rotations.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

namespace {
// Fixed for the run: below RTEPS a tangent is its own sine with cosine 1, above
// RRTEPS the sine is +-1 and the cosine 1/|T|.
const real EPS = MCHEPS();
const real RTEPS = fort::sqrt(MCHEPS());
const real RRTEPS = 1.0Q / RTEPS;
}  // namespace

void LAROTG(real& A, real& B, real& C, real& S) {
  if (B == 0.0Q) {
    C = 1.0Q;
    S = 0.0Q;
    return;
  }
  bool FAIL;   // an overflowing tangent comes back clamped, which is all we need
  const real T = LADIVG(B, A, FAIL);
  LACSFT(T, C, S);
  A = C * A + S * B;
  B = T;
}

void LACSFT(real T, real& C, real& S) {
  const real ABST = fort::abs(T);
  // Example: T = 1 lies between the thresholds, so C = 1/sqrt(2) and S = C.
  if (ABST < RTEPS) {
    C = 1.0Q;
    S = T;
  } else if (ABST > RRTEPS) {
    // Beyond RRTEPS, 1 + T*T rounds to T*T, so the square root is taken as |T| directly and T*T is
    // never formed.
    C = 1.0Q / ABST;
    S = (T < 0.0Q) ? -1.0Q : 1.0Q;
  } else {
    C = 1.0Q / fort::sqrt(1.0Q + ABST * ABST);
    S = C * T;
  }
}

void LAROTQ(std::string_view PIVOT, std::string_view DIRECT, int64 N, real& ALPHA, real* X, int64 INCX, real* C,
            real* S) {
  if (N < 1) return;
  const bool variable = detail::opt_is(PIVOT, 'V');
  const bool fixed = detail::opt_is(PIVOT, 'F');
  if (!variable && !fixed) return;
  // 1-based element access: X(IX), C(I), S(I).
  auto x = [X](int64 IX) -> real& { return X[IX - 1]; };
  if (detail::opt_is(DIRECT, 'B')) {
    int64 IX = 1 + (N - 1) * INCX;
    if (variable) {
      for (int64 I = N; I >= 2; --I) {
        // Each rotation annihilates X(I) against its predecessor, which carries the running value
        // upwards until ALPHA absorbs it.
        LAROTG(x(IX - INCX), x(IX), C[I - 1], S[I - 1]);
        IX = IX - INCX;
      }
      LAROTG(ALPHA, x(1), C[0], S[0]);
    } else {
      for (int64 I = N; I >= 1; --I) {
        LAROTG(ALPHA, x(IX), C[I - 1], S[I - 1]);
        // S and the stored tangent change sign together, so LACSFT applied to the new X(IX) still
        // gives back this C and S.
        S[I - 1] = -S[I - 1];
        x(IX) = -x(IX);
        IX = IX - INCX;
      }
    }
  } else if (detail::opt_is(DIRECT, 'F')) {
    int64 IX = 1;
    if (variable) {
      for (int64 I = 1; I <= N - 1; ++I) {
        LAROTG(x(IX + INCX), x(IX), C[I - 1], S[I - 1]);
        S[I - 1] = -S[I - 1];
        x(IX) = -x(IX);
        IX = IX + INCX;
      }
      LAROTG(ALPHA, x(IX), C[N - 1], S[N - 1]);
      S[N - 1] = -S[N - 1];
      x(IX) = -x(IX);
    } else {
      for (int64 I = 1; I <= N; ++I) {
        LAROTG(ALPHA, x(IX), C[I - 1], S[I - 1]);
        IX = IX + INCX;
      }
    }
  }
}

void LAROTS(int64 N, real* X, int64 INCX, real* Y, int64 INCY, real C, real S) {
  if (N < 1 || S == 0.0Q) return;
  real* x = X + detail::first_pos(N, INCX);
  real* y = Y + detail::first_pos(N, INCY);
  for (int64 i = 1; i <= N; ++i, x += INCX, y += INCY) {
    // With C = 0 and S = +1 or -1 the pair is exchanged, with signs, and no product is formed.
    if (C == 0.0Q && S == 1.0Q) {
      const real TEMP1 = *x;
      *x = *y;
      *y = TEMP1;
    } else if (C == 0.0Q && S == -1.0Q) {
      const real TEMP1 = *x;
      *x = -*y;
      *y = -TEMP1;
    } else {
      const real TEMP1 = *x;
      *x = C * TEMP1 + S * *y;
      *y = S * TEMP1 - C * *y;
    }
  }
}

void LAREFG(int64 N, real& ALPHA, real* X, int64 INCX, real TOL, real& ZETA) {
  if (N < 1 || (N == 1 && X[0] == 0.0Q)) {
    ZETA = 0.0Q;
    return;
  }
  const real a = ALPHA;
  const real absa = fort::abs(a);
  if (N == 1) {
    const real x = X[0];
    // With ALPHA zero a single non-zero element always gives a reflection,
    // however small: the tolerance is not consulted.
    if (a == 0.0Q) {
      ZETA = 1.0Q;
      ALPHA = fort::abs(x);
      X[0] = (x > 0.0Q) ? -1.0Q : 1.0Q;
      return;
    }
    const real absx = fort::abs(x);
    if (absx <= fort::max(EPS * absa, TOL)) {
      ZETA = 0.0Q;
      return;
    }
    real BETA;
    // The larger of |a| and |x| is factored out, so the larger one is never squared. Example: a =
    // 3, x = 4 gives r = 0.75 and BETA = 4*sqrt(1.5625) = 5.
    if (absa >= absx) {
      const real r = x / a;
      BETA = absa * fort::sqrt(1.0Q + r * r);
    } else {
      const real r = a / x;
      BETA = absx * fort::sqrt(1.0Q + r * r);
    }
    // ZETA squared is 1 + |a|/BETA, which puts ZETA in [1, sqrt(2)]. With a = 3 and BETA = 5 it is
    // sqrt(1.6).
    ZETA = fort::sqrt((absa + BETA) / BETA);
    // BETA takes the sign opposite to ALPHA, so |a| and |BETA| add without cancellation.
    if (a >= 0.0Q) BETA = -BETA;
    X[0] = -x / (ZETA * BETA);
    ALPHA = BETA;
    return;
  }
  real SCALE = 0.0Q;
  real SSQ = 1.0Q;
  LASSQU(N, X, INCX, SCALE, SSQ);
  if (SCALE == 0.0Q || SCALE <= fort::max(EPS * absa, TOL)) {
    ZETA = 0.0Q;
    return;
  }
  // With ALPHA zero, BETA is the norm of x itself and u = (1, -x/BETA).
  if (a == 0.0Q) {
    ZETA = 1.0Q;
    ALPHA = SCALE * fort::sqrt(SSQ);
    DSCAL(N, -1.0Q / ALPHA, X, INCX);
    return;
  }
  real BETA;
  // This is the same scaling as in the single-element case, with SSQ carrying the sum of squares
  // of x/SCALE.
  if (SCALE < absa) {
    const real r = SCALE / a;
    BETA = absa * fort::sqrt(1.0Q + SSQ * (r * r));
  } else {
    const real r = a / SCALE;
    BETA = SCALE * fort::sqrt(SSQ + r * r);
  }
  ZETA = fort::sqrt((BETA + absa) / BETA);
  if (a > 0.0Q) BETA = -BETA;
  DSCAL(N, -1.0Q / (ZETA * BETA), X, INCX);
  ALPHA = BETA;
}

}  // namespace SQP
