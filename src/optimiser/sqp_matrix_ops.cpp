#include "optimiser/sqp_matrix_ops.h"

#include <cstdint>

#include "optimiser/sqp_common.h"
#include "platform/farray.h"

namespace SQP {

using detail::opt_is;

namespace {

// Calls f(i, j) over the region that MATRIX selects, column by column and
// downwards within a column; false for an unknown letter.
template <class F>
bool for_region(std::string_view MATRIX, int64 M, int64 N, F f) {
  if (opt_is(MATRIX, 'G')) {
    for (int64 j = 1; j <= N; ++j)
      for (int64 i = 1; i <= M; ++i) f(i, j);
  } else if (opt_is(MATRIX, 'U')) {
    for (int64 j = 1; j <= N; ++j)
      for (int64 i = 1; i <= fort::min(j, M); ++i) f(i, j);
  } else if (opt_is(MATRIX, 'L')) {
    for (int64 j = 1; j <= fort::min(M, N); ++j)
      for (int64 i = j; i <= M; ++i) f(i, j);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void LAMSET(std::string_view MATRIX, int64 M, int64 N, real CONST, real DIAG, real* A, int64 LDA) {
  const detail::Mat<real> a{A, LDA};
  if (!for_region(MATRIX, M, N, [&](int64 i, int64 j) { a(i, j) = CONST; })) return;
  // Equal values (+0 and -0 included) leave the diagonal with CONST's bits.
  if (CONST != DIAG) {
    for (int64 i = 1; i <= fort::min(M, N); ++i) a(i, i) = DIAG;
  }
}

void LAMCPY(std::string_view MATRIX, int64 M, int64 N, const real* A, int64 LDA, real* B, int64 LDB) {
  const detail::Mat<const real> a{A, LDA};
  const detail::Mat<real> b{B, LDB};
  for_region(MATRIX, M, N, [&](int64 i, int64 j) { b(i, j) = a(i, j); });
}

void LAMPRM(std::string_view SIDE, std::string_view TRANS, int64 N, const real* PERM, int64 K, real* B, int64 LDB) {
  // Sizes at or below zero mean no interchange touches B (nor is PERM read).
  if (fort::min(N, K) < 1) return;
  const bool left = opt_is(SIDE, 'L');
  if (!left && !opt_is(SIDE, 'R')) return;
  const bool trans = opt_is(TRANS, 'T');
  if (!trans && !opt_is(TRANS, 'N')) return;
  const detail::Mat<real> b{B, LDB};

  auto interchange = [&](int64 i) {
    // Truncation toward zero; a NaN or out-of-range entry saturates instead of
    // being undefined, and the checked build stops on an index that cannot be
    // a row or column of B.
    const int64 L = fort::int_(PERM[i - 1]);
    if (L == i) return;
#ifdef ERAZ_BOUNDS_CHECK
    const int64 lo = 1;
    const int64 hi = left ? LDB : INT64_MAX;
    if (L < lo || L > hi) fort::detail::bounds_fault("PERM", 1, &L, &lo, &hi);
#endif
    if (left) {
      for (int64 c = 1; c <= K; ++c) {
        const real TEMP = b(i, c);
        b(i, c) = b(L, c);
        b(L, c) = TEMP;
      }
    } else {
      for (int64 r = 1; r <= K; ++r) {
        const real TEMP = b(r, i);
        b(r, i) = b(r, L);
        b(r, L) = TEMP;
      }
    }
  };
  // P'*B and B*P take the interchanges in order, P*B and B*P' in reverse.
  if (left == trans) {
    for (int64 i = 1; i <= N; ++i) interchange(i);
  } else {
    for (int64 i = N; i >= 1; --i) interchange(i);
  }
}

void LAUSFT(std::string_view SIDE, int64 N, int64 K1, int64 K2, real* S, real* A, int64 LDA) {
  if (detail::no_rotations(N, K1, K2)) return;
  const detail::Mat<real> a{A, LDA};
  const detail::Vec<real> s{S};
  if (opt_is(SIDE, 'L')) {
    // Row K2 moves up to K1, rows K1..K2-1 down one place.
    for (int64 j = N; j >= K1; --j) {
      if (j >= K2) {
        const real kept = a(K2, j);
        for (int64 i = K2 - 1; i >= K1; --i) a(i + 1, j) = a(i, j);
        a(K1, j) = kept;
      } else {
        // The old diagonal element now sits below the diagonal: it lives in S.
        s(j) = a(j, j);
        for (int64 i = j - 1; i >= K1; --i) a(i + 1, j) = a(i, j);
        a(K1, j) = 0.0Q;
      }
    }
  } else if (opt_is(SIDE, 'R')) {
    // Column K1 moves right to K2, columns K1+1..K2 left one place.
    for (int64 j = K1; j <= K2 - 1; ++j) {
      for (int64 i = 1; i <= j; ++i) {
        const real TEMP = a(i, j);
        a(i, j) = a(i, j + 1);
        a(i, j + 1) = TEMP;
      }
      s(j) = a(j + 1, j + 1);
      a(j + 1, j + 1) = 0.0Q;
    }
  }
}

}  // namespace SQP
