#include "optimiser/sqp_triangular.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_errors.h"

namespace SQP {

using detail::first_pos;
using detail::opt_is;

namespace {

// The operands of one sweep, 1-based: a(i, j) of the triangle, x(i) of the vector.
struct Sweep {
  bool upper = false, notrans = false, nounit = false;
  detail::Mat<const real> a{nullptr, 1};
  detail::Vec<real> x{nullptr};
};

// Checks the arguments in order; the first bad one ends the run through
// LAARGE under the kernel's combined name. False when N = 0 leaves nothing to do.
bool start_sweep(std::string_view name, std::string_view UPLO, std::string_view TRANS, std::string_view DIAG,
                 int64 N, const real* A, int64 LDA, real* X, int64 INCX, Sweep& sw) {
  int64 INFO = 0;
  if (!opt_is(UPLO, 'U') && !opt_is(UPLO, 'L')) {
    INFO = 1;
  } else if (!opt_is(TRANS, 'N') && !opt_is(TRANS, 'T') && !opt_is(TRANS, 'C')) {
    INFO = 2;
  } else if (!opt_is(DIAG, 'U') && !opt_is(DIAG, 'N')) {
    INFO = 3;
  } else if (N < 0) {
    INFO = 4;
  } else if (LDA < fort::max(int64{1}, N)) {
    INFO = 6;
  } else if (INCX == 0) {
    INFO = 8;
  }
  if (INFO != 0) LAARGE(name, INFO);
  if (N == 0) return false;
  sw.upper = opt_is(UPLO, 'U');
  sw.notrans = opt_is(TRANS, 'N');
  sw.nounit = opt_is(DIAG, 'N');
  sw.a = detail::Mat<const real>{A, LDA};
  sw.x = detail::Vec<real>{X + first_pos(N, INCX), INCX};
  return true;
}

}  // namespace

void LATRMV(std::string_view UPLO, std::string_view TRANS, std::string_view DIAG, int64 N, const real* A,
            int64 LDA, real* X, int64 INCX) {
  Sweep sw;
  if (!start_sweep("LATRMV/DTRMV ", UPLO, TRANS, DIAG, N, A, LDA, X, INCX, sw)) return;
  const bool NOUNIT = sw.nounit, upper = sw.upper;
  const auto& a = sw.a;
  const auto& x = sw.x;

  if (sw.notrans) {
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
  Sweep sw;
  if (!start_sweep("LATRSV/DTRSV ", UPLO, TRANS, DIAG, N, A, LDA, X, INCX, sw)) return;
  const bool NOUNIT = sw.nounit, upper = sw.upper;
  const auto& a = sw.a;
  const auto& x = sw.x;

  if (sw.notrans) {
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
