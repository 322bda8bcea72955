#include "optimiser/sqp_rotseq.h"

#include "optimiser/sqp_common.h"

namespace SQP {

using detail::opt_is;

namespace {

// Calls body(k) for the rotations in sequence order.
template <class F>
inline void for_rotations(bool forwards, int64 K1, int64 K2, F body) {
  if (forwards) {
    for (int64 k = K1; k <= K2 - 1; ++k) body(k);
  } else {
    for (int64 k = K2 - 1; k >= K1; --k) body(k);
  }
}

}  // namespace

void LAMROT(std::string_view SIDE, std::string_view PIVOT, std::string_view DIRECT, int64 M, int64 N, int64 K1,
            int64 K2, const real* C, const real* S, real* A, int64 LDA) {
  const bool left = opt_is(SIDE, 'L');
  if (fort::min(M, N, K1) < 1 || K2 <= K1 || (left && K2 > M) || (opt_is(SIDE, 'R') && K2 > N)) return;
  if (!left && !opt_is(SIDE, 'R')) return;
  const char pivot = opt_is(PIVOT, 'V') ? 'V' : opt_is(PIVOT, 'T') ? 'T' : opt_is(PIVOT, 'B') ? 'B' : '\0';
  if (pivot == '\0') return;
  if (!opt_is(DIRECT, 'F') && !opt_is(DIRECT, 'B')) return;
  const bool forwards = opt_is(DIRECT, 'F');
  const detail::Vec<const real> c{C}, s{S};
  const detail::Mat<real> a{A, LDA};

  if (left) {
    // The whole sequence passes down one column before the next; the element
    // that consecutive rotations share is carried in a scalar.
    for (int64 j = 1; j <= N; ++j) {
      if (pivot == 'V' && forwards) {
        real carried = a(K1, j);
        for (int64 k = K1; k <= K2 - 1; ++k) {
          const real y = a(k + 1, j);
          a(k, j) = c(k) * carried + s(k) * y;
          carried = c(k) * y - s(k) * carried;
        }
        a(K2, j) = carried;
      } else if (pivot == 'V') {
        real carried = a(K2, j);
        for (int64 k = K2 - 1; k >= K1; --k) {
          const real x = a(k, j);
          a(k + 1, j) = c(k) * carried - s(k) * x;
          carried = c(k) * x + s(k) * carried;
        }
        a(K1, j) = carried;
      } else if (pivot == 'T') {
        real carried = a(K1, j);
        for_rotations(forwards, K1, K2, [&](int64 k) {
          const real y = a(k + 1, j);
          a(k + 1, j) = c(k) * y - s(k) * carried;
          carried = c(k) * carried + s(k) * y;
        });
        a(K1, j) = carried;
      } else {
        real carried = a(K2, j);
        for_rotations(forwards, K1, K2, [&](int64 k) {
          const real x = a(k, j);
          a(k, j) = c(k) * x + s(k) * carried;
          carried = c(k) * carried - s(k) * x;
        });
        a(K2, j) = carried;
      }
    }
    return;
  }

  // From the right: one rotation at a time over the two columns of its plane.
  for_rotations(forwards, K1, K2, [&](int64 k) {
    const real ck = c(k);
    const real sk = s(k);
    if (detail::is_identity(ck, sk)) return;
    const int64 p = (pivot == 'T') ? K1 : k;
    const int64 q = (pivot == 'B') ? K2 : k + 1;
    real* xp = &a(1, p);
    real* yq = &a(1, q);
    auto row = [&](int64 i) {
      const real x = xp[i];
      const real y = yq[i];
      xp[i] = ck * x + sk * y;
      yq[i] = ck * y - sk * x;
    };
    if (forwards) {
      for (int64 i = 0; i < M; ++i) row(i);
    } else {
      for (int64 i = M - 1; i >= 0; --i) row(i);
    }
  });
}

}  // namespace SQP
