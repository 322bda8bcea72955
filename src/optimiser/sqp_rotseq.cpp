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
      const detail::Vec<real> x{&a(1, j)};
      if (pivot == 'V' && forwards) {
        real carried = x(K1);
        detail::chain_forwards(x, K1, K2, c, s, carried);
        x(K2) = carried;
      } else if (pivot == 'V') {
        real carried = x(K2);
        detail::chain_backwards(x, K1, K2, c, s, carried);
        x(K1) = carried;
      } else if (pivot == 'T') {
        real carried = x(K1);
        detail::share_first(x, K1, K2, forwards, c, s, carried);
        x(K1) = carried;
      } else {
        real carried = x(K2);
        detail::share_last(x, K1, K2, forwards, c, s, carried);
        x(K2) = carried;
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
