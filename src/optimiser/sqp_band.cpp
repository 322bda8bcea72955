#include "optimiser/sqp_band.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_rotations.h"

namespace SQP {

using detail::is_identity;
using detail::opt_is;
using detail::rotate_columns;

void LARVTR(std::string_view HESS, int64 N, int64 K1, int64 K2, real* C, real* S, real* A, int64 LDA) {
  if (detail::no_rotations(N, K1, K2)) return;
  const detail::Mat<real> a{A, LDA};
  const detail::Vec<real> c{C}, s{S};
  if (opt_is(HESS, 'C')) {
    for (int64 j = K1; j <= K2 - 1; ++j) {
      if (is_identity(c(j), s(j))) continue;
      const real STEMP = s(j);
      const real CTEMP = c(j);
      // The anti-diagonal element of column j+1 makes the band element b(j).
      s(j) = STEMP * a(N - j, j + 1);
      a(N - j, j + 1) = CTEMP * a(N - j, j + 1);
      rotate_columns(a, j, N - j + 1, N, CTEMP, STEMP);
    }
  } else if (opt_is(HESS, 'R')) {
    // Downwards: rotation j changes the anti-diagonal element of column j,
    // the partner of b(j-1).
    for (int64 j = K2 - 1; j >= K1; --j) {
      real TEMP = s(j);
      real CTEMP, STEMP;
      LAROTG(a(N - j, j + 1), TEMP, CTEMP, STEMP);
      STEMP = -STEMP;
      c(j) = CTEMP;
      s(j) = STEMP;
      if (is_identity(CTEMP, STEMP)) continue;
      rotate_columns(a, j, N - j + 1, N, CTEMP, STEMP);
    }
  }
}

void LAUPRT(std::string_view SIDE, int64 N, int64 K1, int64 K2, real* C, real* S, real* A, int64 LDA) {
  if (detail::no_rotations(N, K1, K2)) return;
  const detail::Mat<real> a{A, LDA};
  const detail::Vec<real> c{C}, s{S};
  if (opt_is(SIDE, 'L')) {
    // The given rotations, column by column; for j < K2 the rotation P(j) on
    // column j itself is left to the second pass.
    for (int64 j = K1 + 1; j <= N; ++j) {
      const detail::Vec<real> x{&a(1, j)};
      real AIJ = x(K1);
      detail::chain_forwards(x, K1, fort::min(j, K2), c, s, AIJ);
      x(fort::min(j, K2)) = AIJ;
    }
    // New rotations from the right clear the element P(j) makes at (j+1, j).
    for (int64 j = K1; j <= K2 - 1; ++j) {
      real TEMP = -(s(j) * a(j, j));
      a(j, j) = c(j) * a(j, j);
      real CTEMP, STEMP;
      LAROTG(a(j + 1, j + 1), TEMP, CTEMP, STEMP);
      c(j) = CTEMP;
      s(j) = -STEMP;
      if (is_identity(CTEMP, STEMP)) continue;
      STEMP = -STEMP;
      rotate_columns(a, j, 1, j, CTEMP, STEMP);
    }
  } else if (opt_is(SIDE, 'R')) {
    // Each given rotation from the right, at once followed by the new left
    // rotation that clears the element it makes at (j+1, j).
    for (int64 j = K2 - 1; j >= K1; --j) {
      if (is_identity(c(j), s(j))) continue;
      rotate_columns(a, j, 1, j, c(j), s(j));
      real TEMP = s(j) * a(j + 1, j + 1);
      a(j + 1, j + 1) = c(j) * a(j + 1, j + 1);
      LAROTG(a(j, j), TEMP, c(j), s(j));
    }
    // The new rotations on the remaining columns, every one computed.
    for (int64 j = N; j >= K1 + 1; --j) {
      const detail::Vec<real> x{&a(1, j)};
      const int64 I1 = fort::min(j, K2);
      real AIJ = x(I1);
      detail::chain_backwards(x, K1, I1, c, s, AIJ);
      x(K1) = AIJ;
    }
  }
}

}  // namespace SQP
