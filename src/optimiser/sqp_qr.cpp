#include "optimiser/sqp_qr.h"

#include <string>

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_errors.h"
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_rotations.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

namespace {

// After the argument reports: the count record, then the IFAIL convention.
void argument_errors(int64 IERR, std::string_view SRNAME, int64& IFAIL) {
  std::string REC(46, ' ');
  fort::write_internal(REC, "('    The input parameters contained ',I2,' error(s)')", IERR);
  IFAIL = ERREXT(IFAIL, -1, SRNAME, 1, &REC);
}

// Step K: the reflection of A(K..M, K), applied to the columns K+1..N with one
// matrix-vector product into ZETA(K+1..N) and one rank-one update.
void reflect_step(int64 M, int64 N, int64 K, const detail::Mat<real>& a, real* ZETA, real TOL) {
  real& zeta = ZETA[K - 1];
  LAREFG(M - K, a(K, K), &a(K + 1, K), 1, TOL, zeta);
  if (zeta > 0.0Q && K < N) {
    const real TEMP = a(K, K);
    a(K, K) = zeta;   // A(K..M, K) is now u
    DGEMV("Transpose", M - K + 1, N - K, 1.0Q, &a(K, K + 1), a.ld, &a(K, K), 1, 0.0Q, &ZETA[K], 1);
    DGER(M - K + 1, N - K, -1.0Q, &a(K, K), 1, &ZETA[K], 1, &a(K, K + 1), a.ld);
    a(K, K) = TEMP;
  }
}

}  // namespace

void LAQRNP(int64 M, int64 N, real* A, int64 LDA, real* ZETA, int64& IFAIL) {
  int64 IERR = 0;
  if (M < N) ERRBDI(M, "M", IFAIL, IERR, "LAQRNP");
  if (N < 0) ERRBDI(N, "N", IFAIL, IERR, "LAQRNP");
  if (LDA < M) ERRBDI(LDA, "LDA", IFAIL, IERR, "LAQRNP");
  if (IERR > 0) {
    argument_errors(IERR, "LAQRNP", IFAIL);
    return;
  }
  if (N == 0) {
    IFAIL = ERREXT(IFAIL, 0, "LAQRNP", 0);
    return;
  }
  const detail::Mat<real> a{A, LDA};
  for (int64 K = 1; K <= fort::min(M - 1, N); ++K) reflect_step(M, N, K, a, ZETA, 0.0Q);
  if (M == N) ZETA[N - 1] = 0.0Q;
  IFAIL = ERREXT(IFAIL, 0, "LAQRNP", 0);
}

void LAQRPV(std::string_view PIVOT, int64 M, int64 N, real* A, int64 LDA, real* ZETA, int64* PERM, real* WORK,
            int64& IFAIL) {
  const bool largest_norm = detail::opt_is(PIVOT, 'C');
  int64 IERR = 0;
  if (!largest_norm && !detail::opt_is(PIVOT, 'S')) ERRBDC(PIVOT.substr(0, 1), "PIVOT", IFAIL, IERR, "LAQRPV");
  if (M < 0) ERRBDI(M, "M", IFAIL, IERR, "LAQRPV");
  if (N < 0) ERRBDI(N, "N", IFAIL, IERR, "LAQRPV");
  if (LDA < M) ERRBDI(LDA, "LDA", IFAIL, IERR, "LAQRPV");
  if (IERR > 0) {
    argument_errors(IERR, "LAQRPV", IFAIL);
    return;
  }
  if (fort::min(M, N) == 0) {
    IFAIL = ERREXT(IFAIL, 0, "LAQRPV", 0);
    return;
  }
  const real EPS = MCHEPS();
  const detail::Mat<real> a{A, LDA};
  // WORK(J): initial norm of the column now in place J; WORK(N+J): its
  // remaining norm below the rows already reduced.
  const detail::Vec<real> work{WORK};
  for (int64 J = 1; J <= N; ++J) {
    work(J) = DNRM2(M, &a(1, J), 1);
    work(N + J) = work(J);
  }

  for (int64 K = 1; K <= fort::min(M, N); ++K) {
    // Pivot search; strict comparisons, so among equals the lowest J wins.
    real MAXNRM = 0.0Q;
    int64 JMAX = K;
    if (largest_norm) {
      for (int64 J = K; J <= N; ++J) {
        if (work(N + J) > MAXNRM) {
          MAXNRM = work(N + J);
          JMAX = J;
        }
      }
    } else {
      for (int64 J = K; J <= N; ++J) {
        if (!(work(J) > 0.0Q)) continue;
        if (K == 1) {
          JMAX = J;
          break;
        }
        const real ratio = work(N + J) / work(J);
        if (ratio > MAXNRM) {
          MAXNRM = ratio;
          JMAX = J;
        }
      }
    }
    PERM[K - 1] = JMAX;
    if (JMAX > K) {
      DSWAP(M, &a(1, K), 1, &a(1, JMAX), 1);
      const real TEMP = work(K);
      work(K) = work(JMAX);
      work(JMAX) = TEMP;
      work(N + JMAX) = work(N + K);
    }
    const real TOL = EPS * work(K);
    if (K < M) {
      reflect_step(M, N, K, a, ZETA, TOL);
      if (K < N) {
        // Downdate the remaining norms by the row just reduced; recompute one
        // when its correction has vanished against 1.
        for (int64 J = K + 1; J <= N; ++J) {
          if (!(work(N + J) > 0.0Q)) continue;
          real TEMP = fort::abs(a(K, J)) / work(N + J);
          TEMP = fort::max((1.0Q + TEMP) * (1.0Q - TEMP), 0.0Q);
          const real NORM = TEMP;
          const real r = work(N + J) / work(J);
          TEMP = 1.0Q + (0.01Q * TEMP) * (r * r);
          if (TEMP > 1.0Q) {
            work(N + J) = work(N + J) * fort::sqrt(NORM);
          } else {
            work(N + J) = DNRM2(M - K, &a(K + 1, J), 1);
          }
        }
      }
    }
  }
  if (M <= N) ZETA[M - 1] = 0.0Q;
  IFAIL = ERREXT(IFAIL, 0, "LAQRPV", 0);
}

}  // namespace SQP
