// Helpers for the optimiser's kernel tests: bit-level comparisons, random
// binary128 matrices and plain reference arithmetic.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/real.h"

namespace sqp_test {

// The 128 bits of a number, high word first.
struct Bits {
  std::uint64_t hi, lo;
  bool operator==(const Bits&) const = default;
};
inline Bits bits(real x) {
  std::uint64_t w[2];
  std::memcpy(w, &x, sizeof x);
  return Bits{w[1], w[0]};
}
inline bool same_bits(real a, real b) { return bits(a) == bits(b); }
inline bool is_neg(real x) { return (bits(x).hi >> 63) != 0; }
inline bool is_pos_zero(real x) { return x == 0.0Q && !is_neg(x); }
inline bool is_neg_zero(real x) { return x == 0.0Q && is_neg(x); }

inline const real kNaN = __builtin_nanq("");
inline const real kInf = __builtin_infq();

// Fills with uniform numbers in [-1, 1) carrying full 113-bit significands.
class Random {
 public:
  explicit Random(std::uint64_t seed) : gen_(seed) {}
  real next() {
    const std::uint64_t hi = gen_() >> 8;   // 56 bits
    const std::uint64_t lo = gen_() >> 7;   // 57 bits
    const real u = static_cast<real>(hi) * 0x1p-56Q + static_cast<real>(lo) * 0x1p-113Q;   // [0, 1)
    return 2.0Q * u - 1.0Q;
  }
  std::vector<real> vec(std::size_t n) {
    std::vector<real> v(n);
    for (real& x : v) x = next();
    return v;
  }
  std::uint64_t raw() { return gen_(); }

 private:
  std::mt19937_64 gen_;
};

// Column-major m x n matrix with leading dimension ld, 1-based access.
struct Matrix {
  std::int64_t m, n, ld;
  std::vector<real> a;
  Matrix(std::int64_t m_, std::int64_t n_, std::int64_t ld_ = 0)
      : m(m_), n(n_), ld(ld_ ? ld_ : (m_ > 0 ? m_ : 1)), a(static_cast<std::size_t>(ld * (n_ > 0 ? n_ : 1)), 0.0Q) {}
  real& operator()(std::int64_t i, std::int64_t j) { return a[static_cast<std::size_t>((j - 1) * ld + (i - 1))]; }
  real operator()(std::int64_t i, std::int64_t j) const {
    return a[static_cast<std::size_t>((j - 1) * ld + (i - 1))];
  }
  real* data() { return a.data(); }
  real* ptr(std::int64_t i, std::int64_t j) { return &(*this)(i, j); }
  static Matrix identity(std::int64_t n) {
    Matrix I(n, n);
    for (std::int64_t k = 1; k <= n; ++k) I(k, k) = 1.0Q;
    return I;
  }
  static Matrix random(std::int64_t m, std::int64_t n, Random& r) {
    Matrix A(m, n);
    for (real& x : A.a) x = r.next();
    return A;
  }
};

inline Matrix mul(const Matrix& A, const Matrix& B) {
  Matrix C(A.m, B.n);
  for (std::int64_t j = 1; j <= B.n; ++j)
    for (std::int64_t k = 1; k <= A.n; ++k)
      for (std::int64_t i = 1; i <= A.m; ++i) C(i, j) = C(i, j) + A(i, k) * B(k, j);
  return C;
}
inline Matrix transpose(const Matrix& A) {
  Matrix T(A.n, A.m);
  for (std::int64_t j = 1; j <= A.n; ++j)
    for (std::int64_t i = 1; i <= A.m; ++i) T(j, i) = A(i, j);
  return T;
}
// Largest |A(i, j) - B(i, j)| over the m x n block.
inline real max_diff(const Matrix& A, const Matrix& B) {
  real d = 0.0Q;
  for (std::int64_t j = 1; j <= A.n; ++j)
    for (std::int64_t i = 1; i <= A.m; ++i) d = fort::max(d, fort::abs(A(i, j) - B(i, j)));
  return d;
}
inline real max_abs(const Matrix& A) {
  real d = 0.0Q;
  for (std::int64_t j = 1; j <= A.n; ++j)
    for (std::int64_t i = 1; i <= A.m; ++i) d = fort::max(d, fort::abs(A(i, j)));
  return d;
}
// Largest deviation of Q'*Q from the identity.
inline real orthogonality_error(const Matrix& Q) {
  return max_diff(mul(transpose(Q), Q), Matrix::identity(Q.n));
}
// Largest |A(i, j)| strictly below the diagonal.
inline real below_diagonal(const Matrix& A) {
  real d = 0.0Q;
  for (std::int64_t j = 1; j <= A.n; ++j)
    for (std::int64_t i = j + 1; i <= A.m; ++i) d = fort::max(d, fort::abs(A(i, j)));
  return d;
}
// The upper triangle of A (zeros below).
inline Matrix upper(const Matrix& A) {
  Matrix U(A.m, A.n);
  for (std::int64_t j = 1; j <= A.n; ++j)
    for (std::int64_t i = 1; i <= std::min(j, A.m); ++i) U(i, j) = A(i, j);
  return U;
}

// The m x m matrix of the rotation (c, s) in the plane (p, q), p < q: the pair
// (x, y) at (p, q) becomes (c*x + s*y, c*y - s*x).
inline Matrix plane_rotation(std::int64_t m, std::int64_t p, std::int64_t q, real c, real s) {
  Matrix G = Matrix::identity(m);
  G(p, p) = c, G(p, q) = s, G(q, p) = -s, G(q, q) = c;
  return G;
}

// The product of the rotations k = K1..K2-1 (C(k) = C[k-1]) in the order of
// application: planes (k, k+1) for pivot 'V', (K1, k+1) for 'T', (k, K2) for 'B'.
inline Matrix sequence_product(std::int64_t m, char pivot, bool forwards, std::int64_t K1, std::int64_t K2,
                               const std::vector<real>& C, const std::vector<real>& S) {
  Matrix P = Matrix::identity(m);
  for (std::int64_t step = 0; step < K2 - K1; ++step) {
    const std::int64_t k = forwards ? K1 + step : K2 - 1 - step;
    const std::int64_t p = pivot == 'T' ? K1 : k;
    const std::int64_t q = pivot == 'B' ? K2 : k + 1;
    P = mul(plane_rotation(m, p, q, C[static_cast<std::size_t>(k - 1)], S[static_cast<std::size_t>(k - 1)]), P);
  }
  return P;
}

// Orthogonal random rotations for k = 1..n.
inline void random_rotations(Random& r, std::int64_t n, std::vector<real>& C, std::vector<real>& S) {
  C.assign(static_cast<std::size_t>(n), 0.0Q);
  S.assign(static_cast<std::size_t>(n), 0.0Q);
  for (std::size_t k = 0; k < C.size(); ++k) {
    const real a = r.next(), b = r.next();
    const real h = fort::sqrt(a * a + b * b);
    C[k] = fort::abs(a) / h;
    S[k] = (a < 0.0Q ? -b : b) / h;
  }
}

// For test messages.
inline std::string str(real x) { return fort::to_string(x); }

}  // namespace sqp_test
