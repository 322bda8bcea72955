#include "optimiser/sqp_hessenberg.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_rotations.h"

namespace SQP {

using detail::is_identity;
using detail::opt_is;

void LAUROH(std::string_view SIDE, int64 N, int64 K1, int64 K2, const real* C, real* S, real* A, int64 LDA) {
  if (detail::no_rotations(N, K1, K2)) return;
  const detail::Mat<real> a{A, LDA};
  const detail::Vec<const real> c{C};
  const detail::Vec<real> s{S};
  if (opt_is(SIDE, 'L')) {
    // Right to left, so that s(j) is still a sine for every column that uses
    // it before column j turns it into the subdiagonal element h(j+1, j).
    for (int64 j = N; j >= K1; --j) {
      const detail::Vec<real> x{&a(1, j)};
      real AIJ;
      if (j >= K2) {
        AIJ = x(K2);
      } else {
        AIJ = c(j) * x(j);
        s(j) = -(s(j) * x(j));
      }
      detail::chain_backwards(x, K1, fort::min(K2, j), c, s, AIJ);
      x(K1) = AIJ;
    }
  } else if (opt_is(SIDE, 'R')) {
    for (int64 j = K1; j <= K2 - 1; ++j) {
      const real cj = c(j);
      const real sj = s(j);
      if (is_identity(cj, sj)) continue;
      detail::rotate_columns(a, j, 1, j, cj, sj);
      s(j) = sj * a(j + 1, j + 1);
      a(j + 1, j + 1) = cj * a(j + 1, j + 1);
    }
  }
}

void LAUHTR(std::string_view SIDE, int64 N, int64 K1, int64 K2, real* C, real* S, real* A, int64 LDA) {
  if (detail::no_rotations(N, K1, K2)) return;
  const detail::Mat<real> a{A, LDA};
  const detail::Vec<real> c{C}, s{S};
  if (opt_is(SIDE, 'L')) {
    for (int64 j = K1; j <= N; ++j) {
      const detail::Vec<real> x{&a(1, j)};
      real AIJ = x(K1);
      // The rotations made for the columns to the left.
      detail::chain_forwards(x, K1, fort::min(j, K2), c, s, AIJ);
      if (j < K2) {
        real h = s(j);   // the subdiagonal element; its tangent is dropped
        LAROTG(AIJ, h, c(j), s(j));
        x(j) = AIJ;
      } else {
        x(K2) = AIJ;
      }
    }
  } else if (opt_is(SIDE, 'R')) {
    for (int64 j = K2 - 1; j >= K1; --j) {
      real h = s(j);
      real cj, sj;
      LAROTG(a(j + 1, j + 1), h, cj, sj);
      // The element cleared sits in the left-hand column of the pair.
      sj = -sj;
      c(j) = cj;
      s(j) = sj;
      if (is_identity(cj, sj)) continue;
      detail::rotate_columns(a, j, 1, j, cj, sj);
    }
  }
}

void LAUROS(std::string_view SIDE, int64 N, int64 K1, int64 K2, const real* C, real* S, real* A, int64 LDA) {
  if (detail::no_rotations(N, K1, K2)) return;
  const detail::Mat<real> a{A, LDA};
  const detail::Vec<const real> c{C};
  const detail::Vec<real> s{S};
  if (opt_is(SIDE, 'L')) {
    // Rotation i acts on rows i and K2. First the columns right of the spike,
    // with every sine as given.
    for (int64 j = N; j >= K2; --j) {
      const detail::Vec<real> x{&a(1, j)};
      real AIJ = x(K2);
      detail::share_last(x, K1, K2, false, c, s, AIJ);
      x(K2) = AIJ;
    }
    // Then the spike columns; s(j) is consumed at the start of column j and
    // replaced by the spike element h(K2, j) at its end.
    for (int64 j = K2 - 1; j >= K1; --j) {
      const detail::Vec<real> x{&a(1, j)};
      real SPIKE = -(s(j) * x(j));
      x(j) = c(j) * x(j);
      detail::share_last(x, K1, j, false, c, s, SPIKE);
      s(j) = SPIKE;
    }
  } else if (opt_is(SIDE, 'R')) {
    // Rotation j-1 acts on columns K1 and j; the spike grows down column K1.
    for (int64 j = K1 + 1; j <= K2; ++j) {
      const real cj = c(j - 1);
      const real sj = s(j - 1);
      if (is_identity(cj, sj)) continue;
      for (int64 i = 1; i <= K1; ++i) {
        const real x = a(i, K1);
        a(i, K1) = sj * a(i, j) + cj * x;
        a(i, j) = cj * a(i, j) - sj * x;
      }
      for (int64 i = K1 + 1; i <= j - 1; ++i) {
        const real x = s(i - 1);
        s(i - 1) = sj * a(i, j) + cj * x;
        a(i, j) = cj * a(i, j) - sj * x;
      }
      s(j - 1) = sj * a(j, j);
      a(j, j) = cj * a(j, j);
    }
  }
}

void LAUSTR(std::string_view SIDE, int64 N, int64 K1, int64 K2, real* C, real* S, real* A, int64 LDA) {
  if (detail::no_rotations(N, K1, K2)) return;
  const detail::Mat<real> a{A, LDA};
  const detail::Vec<real> c{C}, s{S};
  if (opt_is(SIDE, 'L')) {
    // Rotation i acts on rows i and K2: clear the spike element by element.
    for (int64 j = K1; j <= K2 - 1; ++j) {
      const detail::Vec<real> x{&a(1, j)};
      real SPIKE = s(j);
      detail::share_last(x, K1, j, true, c, s, SPIKE);
      LAROTG(x(j), SPIKE, c(j), s(j));
    }
    for (int64 j = K2; j <= N; ++j) {
      const detail::Vec<real> x{&a(1, j)};
      real AIJ = x(K2);
      detail::share_last(x, K1, K2, true, c, s, AIJ);
      x(K2) = AIJ;
    }
  } else if (opt_is(SIDE, 'R')) {
    // Rotation j-1 acts on columns K1 and j, clearing h(j, K1) from the bottom.
    for (int64 j = K2; j >= K1 + 1; --j) {
      real cj, sj;
      LAROTG(a(j, j), s(j - 1), cj, sj);
      sj = -sj;
      c(j - 1) = cj;
      s(j - 1) = sj;
      if (is_identity(cj, sj)) continue;
      for (int64 i = j - 1; i >= K1 + 1; --i) {
        const real x = s(i - 1);
        s(i - 1) = sj * a(i, j) + cj * x;
        a(i, j) = cj * a(i, j) - sj * x;
      }
      for (int64 i = K1; i >= 1; --i) {
        const real x = a(i, K1);
        a(i, K1) = sj * a(i, j) + cj * x;
        a(i, j) = cj * a(i, j) - sj * x;
      }
    }
  }
}

}  // namespace SQP
