#include "optimiser/sqp_triangular.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_errors.h"

namespace SQP {

using detail::first_pos;
using detail::opt_is;

namespace {

// The argument checks shared by the product and the solve: the position of the
// first bad argument, or 0.
int64 check_triangular(std::string_view UPLO, std::string_view TRANS, std::string_view DIAG, int64 N, int64 LDA,
                       int64 INCX) {
  if (!opt_is(UPLO, 'U') && !opt_is(UPLO, 'L')) return 1;
  if (!opt_is(TRANS, 'N') && !opt_is(TRANS, 'T') && !opt_is(TRANS, 'C')) return 2;
  if (!opt_is(DIAG, 'U') && !opt_is(DIAG, 'N')) return 3;
  if (N < 0) return 4;
  if (LDA < fort::max(int64{1}, N)) return 6;
  if (INCX == 0) return 8;
  return 0;
}

}  // namespace

void LATRMV(std::string_view UPLO, std::string_view TRANS, std::string_view DIAG, int64 N, const real* A,
            int64 LDA, real* X, int64 INCX) {
  if (const int64 INFO = check_triangular(UPLO, TRANS, DIAG, N, LDA, INCX); INFO != 0) {
    LAARGE("LATRMV/DTRMV ", INFO);
  }
  if (N == 0) return;
  const bool NOUNIT = opt_is(DIAG, 'N');
  const bool upper = opt_is(UPLO, 'U');
  const detail::Mat<const real> a{A, LDA};
  const detail::Vec<real> x{X + first_pos(N, INCX), INCX};

  if (opt_is(TRANS, 'N')) {
    // x := A*x. Column j still holds its entry value x(j) when reached; the
    // elements it feeds hold partial sums.
    if (upper) {
      for (int64 j = 1; j <= N; ++j) {
        if (x(j) != 0.0Q) {
          const real TEMP = x(j);
          for (int64 i = 1; i <= j - 1; ++i) x(i) = x(i) + TEMP * a(i, j);
          if (NOUNIT) x(j) = x(j) * a(j, j);
        }
      }
    } else {
      for (int64 j = N; j >= 1; --j) {
        if (x(j) != 0.0Q) {
          const real TEMP = x(j);
          for (int64 i = N; i >= j + 1; --i) x(i) = x(i) + TEMP * a(i, j);
          if (NOUNIT) x(j) = x(j) * a(j, j);
        }
      }
    }
  } else {
    // x := A'*x, no skip. Every element read still holds its entry value.
    if (upper) {
      for (int64 j = N; j >= 1; --j) {
        real TEMP = x(j);
        if (NOUNIT) TEMP = TEMP * a(j, j);
        for (int64 i = j - 1; i >= 1; --i) TEMP = TEMP + a(i, j) * x(i);
        x(j) = TEMP;
      }
    } else {
      for (int64 j = 1; j <= N; ++j) {
        real TEMP = x(j);
        if (NOUNIT) TEMP = TEMP * a(j, j);
        for (int64 i = j + 1; i <= N; ++i) TEMP = TEMP + a(i, j) * x(i);
        x(j) = TEMP;
      }
    }
  }
}

void LATRSV(std::string_view UPLO, std::string_view TRANS, std::string_view DIAG, int64 N, const real* A,
            int64 LDA, real* X, int64 INCX) {
  if (const int64 INFO = check_triangular(UPLO, TRANS, DIAG, N, LDA, INCX); INFO != 0) {
    LAARGE("LATRSV/DTRSV ", INFO);
  }
  if (N == 0) return;
  const bool NOUNIT = opt_is(DIAG, 'N');
  const bool upper = opt_is(UPLO, 'U');
  const detail::Mat<const real> a{A, LDA};
  const detail::Vec<real> x{X + first_pos(N, INCX), INCX};

  if (opt_is(TRANS, 'N')) {
    // A*x = b: x(j) is final when column j is reached, and a zero x(j) is
    // neither divided nor propagated.
    if (upper) {
      for (int64 j = N; j >= 1; --j) {
        if (x(j) != 0.0Q) {
          if (NOUNIT) x(j) = x(j) / a(j, j);
          const real TEMP = x(j);
          for (int64 i = j - 1; i >= 1; --i) x(i) = x(i) - TEMP * a(i, j);
        }
      }
    } else {
      for (int64 j = 1; j <= N; ++j) {
        if (x(j) != 0.0Q) {
          if (NOUNIT) x(j) = x(j) / a(j, j);
          const real TEMP = x(j);
          for (int64 i = j + 1; i <= N; ++i) x(i) = x(i) - TEMP * a(i, j);
        }
      }
    }
  } else {
    // A'*x = b: the running value subtracts the solved elements, then divides.
    if (upper) {
      for (int64 j = 1; j <= N; ++j) {
        real TEMP = x(j);
        for (int64 i = 1; i <= j - 1; ++i) TEMP = TEMP - a(i, j) * x(i);
        if (NOUNIT) TEMP = TEMP / a(j, j);
        x(j) = TEMP;
      }
    } else {
      for (int64 j = N; j >= 1; --j) {
        real TEMP = x(j);
        for (int64 i = N; i >= j + 1; --i) TEMP = TEMP - a(i, j) * x(i);
        if (NOUNIT) TEMP = TEMP / a(j, j);
        x(j) = TEMP;
      }
    }
  }
}

}  // namespace SQP
