// Small helpers shared by the optimiser's kernels: option letters and the
// positions of strided vectors.
#pragma once

#include <string_view>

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

}  // namespace SQP::detail
