// Small helpers shared by the optimiser's kernels: option letters and the
// positions of strided vectors.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/real.h"

namespace SQP::detail {

// An option argument is judged by its first character only, in either case;
// callers pass whole words ("Transpose", "Left "). An empty text or a leading
// blank matches no letter.
inline bool opt_is(std::string_view opt, char upper) {
  if (opt.empty()) return false;
  const char c = opt.front();
  return c == upper || c == static_cast<char>(upper - 'A' + 'a');
}

// 0-based offset of element 1 of a vector of n elements with increment inc:
// a negative increment walks the vector from its highest position down to the
// first stored element, an increment of 0 reuses the first element throughout.
inline int64 first_pos(int64 n, int64 inc) { return inc < 0 ? (n - 1) * (-inc) : 0; }

// The identity test of rotations applied to column pairs: the cosine is
// compared first, the sine only when the cosine equals 1 (both exactly, so -0
// counts as 0 and a NaN never matches).
inline bool is_identity(real c, real s) { return c == 1.0Q && s == 0.0Q; }

// 1-based views over a caller's storage: a(i, j) of a column-major matrix with
// leading dimension ld, and x(i) of a strided vector (p at element 1).
template <class T>
struct Mat {
  T* p;
  int64 ld;
  T& operator()(int64 i, int64 j) const { return p[(j - 1) * ld + (i - 1)]; }
};
template <class T>
struct Vec {
  T* p;
  int64 inc = 1;
  Vec(T* p_, int64 inc_ = 1) : p(p_), inc(inc_) {}  // NOLINT: a pointer is a unit-stride vector
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Vec(const Vec<U>& o) : p(o.p), inc(o.inc) {}  // NOLINT: a writable view is also a read-only one
  T& operator()(int64 i) const { return p[(i - 1) * inc]; }
};

// Rotates columns j and j+1 of a from the right over rows lo..hi:
// (x, y) := (c*x + s*y, c*y - s*x) with x in column j (rows are independent).
inline void rotate_columns(const Mat<real>& a, int64 j, int64 lo, int64 hi, real c, real s) {
  for (int64 i = lo; i <= hi; ++i) {
    const real y = a(i, j + 1);
    a(i, j + 1) = c * y - s * a(i, j);
    a(i, j) = s * y + c * a(i, j);
  }
}

// A sequence of left rotations carried down one column x (1-based), rotation
// k = lo..hi-1 with cosine c(k) and sine s(k). The element that consecutive
// rotations share stays in `carried` (loaded and stored by the caller).

// Planes (k, k+1), k ascending: carried is the element at position k.
inline void chain_forwards(const Vec<real>& x, int64 lo, int64 hi, const Vec<const real>& c, const Vec<const real>& s,
                           real& carried) {
  for (int64 k = lo; k <= hi - 1; ++k) {
    const real y = x(k + 1);
    x(k) = c(k) * carried + s(k) * y;
    carried = c(k) * y - s(k) * carried;
  }
}
// Planes (k, k+1), k descending: carried is the element at position k+1.
inline void chain_backwards(const Vec<real>& x, int64 lo, int64 hi, const Vec<const real>& c,
                            const Vec<const real>& s, real& carried) {
  for (int64 k = hi - 1; k >= lo; --k) {
    const real xk = x(k);
    x(k + 1) = c(k) * carried - s(k) * xk;
    carried = c(k) * xk + s(k) * carried;
  }
}
// Planes (k, q) sharing their last position q, whose element is carried.
inline void share_last(const Vec<real>& x, int64 lo, int64 hi, bool forwards, const Vec<const real>& c,
                       const Vec<const real>& s, real& carried) {
  auto step = [&](int64 k) {
    const real xk = x(k);
    x(k) = c(k) * xk + s(k) * carried;
    carried = c(k) * carried - s(k) * xk;
  };
  if (forwards) {
    for (int64 k = lo; k <= hi - 1; ++k) step(k);
  } else {
    for (int64 k = hi - 1; k >= lo; --k) step(k);
  }
}
// Planes (p, k+1) sharing their first position p, whose element is carried.
inline void share_first(const Vec<real>& x, int64 lo, int64 hi, bool forwards, const Vec<const real>& c,
                        const Vec<const real>& s, real& carried) {
  auto step = [&](int64 k) {
    const real y = x(k + 1);
    x(k + 1) = c(k) * y - s(k) * carried;
    carried = c(k) * carried + s(k) * y;
  };
  if (forwards) {
    for (int64 k = lo; k <= hi - 1; ++k) step(k);
  } else {
    for (int64 k = hi - 1; k >= lo; --k) step(k);
  }
}

// Quick-return test of the factor updates: they need 1 <= K1 < K2 <= N.
inline bool no_rotations(int64 N, int64 K1, int64 K2) { return fort::min(N, K1) < 1 || K2 <= K1 || K2 > N; }

}  // namespace SQP::detail
