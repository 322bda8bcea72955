/*
 * Evaluates a spline in B-spline form: DBSPEV locates X among the knots with DINTRV, builds the K
 * B-splines nonzero there with DBSPVN and sums them against their coefficients. DINTRV starts from
 * iSavedInterval and leaves its last lower bound there for the next search; reset_state sets it
 * back to 1.
 */
#include "density/spline_routines.h"

#include <string_view>

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"

namespace SPLINE_ROUTINES {

namespace {

// One fatal message (its format holds the leading empty line), then the common stop.
[[noreturn]] void stop_with(std::string_view format) {
  fort::write(UNITS::nUnit_Err, format);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

}  // namespace

void reset_state() { iSavedInterval = 1; }

void DINTRV(const real* XT, int64 m, real x, int64& start, int64& ILEFT, int64& MFLAG) {
  auto xt = [XT](int64 i) { return XT[i - 1]; };
  // lo aliases start, so each move of the lower bound is kept as the next hint.
  int64& lo = start;
  int64 hi = lo + 1;
  // Bisection keeps XT(lo) <= x < XT(hi) until hi = lo + 1, ending on the rightmost of equal
  // knots; lo 5, hi 9 with x in [XT(6), XT(7)) tries middle 7, then 6, and ILEFT is 6.
  auto bisect = [&]() {
    for (;;) {
      const int64 middle = (lo + hi) / 2;
      if (middle == lo) {
        MFLAG = 0;
        ILEFT = lo;
        return;
      }
      if (x < xt(middle))
        hi = middle;
      else
        lo = middle;
    }
  };
  if (hi >= m) {
    if (x >= xt(m)) {
      MFLAG = 1;
      ILEFT = m;
      return;
    }
    if (m <= 1) {
      MFLAG = -1;
      ILEFT = 1;
      return;
    }
    lo = m - 1;
    hi = m;
  }
  if (x >= xt(hi)) {
    // Hunts upward with doubling steps; from start 1 the brackets run (2,3), (3,5), (5,9) before
    // bisection.
    for (int64 step = 1;; step *= 2) {
      lo = hi;
      hi = lo + step;
      if (hi >= m) break;
      if (x < xt(hi)) return bisect();
    }
    if (x >= xt(m)) {
      MFLAG = 1;
      ILEFT = m;
      return;
    }
    hi = m;
    return bisect();
  }
  if (x >= xt(lo)) {
    MFLAG = 0;
    ILEFT = lo;
    return;
  }
  for (int64 step = 1;; step *= 2) {
    hi = lo;
    lo = hi - step;
    if (lo <= 1) break;
    if (x >= xt(lo)) return bisect();
  }
  lo = 1;
  if (x < xt(1)) {
    MFLAG = -1;
    ILEFT = 1;
    return;
  }
  bisect();
}

void DBSPVN(const real* T, int64 JHIGH, int64 K, int64 INDEX, real X, int64 ILEFT, real* VNIKX, real* WORK,
            int64& order) {
  auto t = [T](int64 i) { return T[i - 1]; };
  if (K < 1) stop_with("(/,1X,'Error (DBSPVN) - K does not satisfy K.GE.1. Stop.')");
  if (JHIGH < 1 || JHIGH > K) stop_with("(/,1X,'Error (DBSPVN) - JHIGH does not satisfy 1.LE.JHIGH.LE.K. Stop.')");
  if (INDEX != 1 && INDEX != 2) stop_with("(/,1X,'Error (DBSPVN) - INDEX is not 1 OR 2. Stop.')");
  if (X < t(ILEFT) || X > t(ILEFT + 1))
    stop_with("(/,1X,'Error (DBSPVN) - X must satisfy T(ILEFT).LE.X.LE.T(ILEFT+1).',' Stop.')");
  real* deltaP = WORK;      // right differences T(ILEFT+j) - X
  real* deltaM = WORK + K;  // left differences X - T(ILEFT+1-j)
  int64 j = order;
  if (INDEX == 1) {
    j = 1;
    VNIKX[0] = 1.0Q;
    if (j >= JHIGH) {
      order = j;
      return;
    }
  }
  // Each pass raises the order by one in place, vmprev carrying the right-hand share into the next
  // slot; from order 1 with h = T(ILEFT+1) - T(ILEFT) one pass gives (T(ILEFT+1) - X)/h and (X -
  // T(ILEFT))/h.
  do {
    deltaP[j - 1] = t(ILEFT + j) - X;
    deltaM[j - 1] = X - t(ILEFT + 1 - j);
    real vmprev = 0.0Q;
    for (int64 L = 1; L <= j; ++L) {
      const real vm = VNIKX[L - 1] / (deltaP[L - 1] + deltaM[j - L]);
      VNIKX[L - 1] = vm * deltaP[L - 1] + vmprev;
      vmprev = vm * deltaM[j - L];
    }
    VNIKX[j] = vmprev;
    ++j;
  } while (j < JHIGH);
  order = j;
}

real DBSPEV(const real* T, const real* A, int64 N, int64 K, real X) {
  auto t = [T](int64 i) { return T[i - 1]; };
  constexpr const char* kRange = "(/,1X,'Error (DBSPEV) - X is not in T(K).LE. X .LE.T(N+1). Stop.')";
  if (K < 1) stop_with("(/,1X,'Error (DBSPEV) - K does not satisfy K.GE.1. Stop.')");
  if (N < K) stop_with("(/,1X,'Error (DBSPEV) - N does not satisfy N.GE.K. Stop.')");
  int64 i = 0;
  int64 MFLAG = 0;
  DINTRV(T, N + 1, X, iSavedInterval, i, MFLAG);
  if (X < t(K)) stop_with(kRange);
  // At X = T(N+1), i steps down past every knot equal to X, giving the left-hand limit; reaching K
  // first means no such limit exists.
  if (MFLAG != 0) {
    if (X > t(i)) stop_with(kRange);
    do {
      if (i == K)
        stop_with("(/,1X,'Error (DBSPEV) - a left limiting value cannot be obtained',/,1X,'at T(K).')");
      --i;
    } while (X == t(i));
  }
  // B-spline values in the first K places, the recurrence's differences after them.
  constexpr int64 kMaxOrder = 20;
  if (K > kMaxOrder) stop_with("(/,1X,'Error (DBSPEV) - K does not satisfy K.LE.20. Stop.')");
  real WORK[3 * kMaxOrder];
  int64 order = 0;
  DBSPVN(T, K, K, 1, X, i, WORK, WORK + K, order);
  real value = 0.0Q;
  // With K 4 and i 7 the nonzero B-splines are numbers 4 to 7, meeting A(4)..A(7).
  for (int64 L = 1; L <= K; ++L) value += WORK[L - 1] * A[i - K + L - 1];
  return value;
}

}  // namespace SPLINE_ROUTINES
