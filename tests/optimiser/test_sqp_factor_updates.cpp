// Rotations acting on factors kept in their own storage: the Hessenberg and
// spiked forms of an upper triangle, the band of a reverse triangle, and the
// refactorisation of a rotated triangle. Every result is checked against the
// explicit product of plane rotations on the dense matrix the stored form
// stands for; storage outside the form holds NaN and must come back as NaN.
#include <gtest/gtest.h>

#include <vector>

#include "optimiser/sqp_band.h"
#include "optimiser/sqp_hessenberg.h"
#include "sqp_test_util.h"

namespace {

using namespace sqp_test;
using std::vector;

const int64 kN = 7;

// A random upper triangle of order kN; NaN below the diagonal.
Matrix random_upper(Random& r) {
  Matrix A(kN, kN);
  for (int64 j = 1; j <= kN; ++j)
    for (int64 i = 1; i <= kN; ++i) A(i, j) = i <= j ? r.next() : kNaN;
  return A;
}

// The dense matrix an upper triangle stands for, with the extra elements that
// travel in S: 'H' subdiagonal h(k+1, k), 'r' row spike h(K2, k), 'c' column
// spike h(k+1, K1), for k = K1..K2-1 ('-' none).
Matrix dense_upper(const Matrix& A, char form, int64 K1, int64 K2, const vector<real>& S) {
  Matrix D = upper(A);
  for (int64 k = K1; k <= K2 - 1; ++k) {
    const real e = S[static_cast<std::size_t>(k - 1)];
    if (form == 'H') D(k + 1, k) = e;
    if (form == 'r') D(K2, k) = e;
    if (form == 'c') D(k + 1, K1) = e;
  }
  return D;
}

void expect_lower_untouched(const Matrix& A) {
  for (int64 j = 1; j <= A.n; ++j)
    for (int64 i = j + 1; i <= A.m; ++i) EXPECT_TRUE(fort::isnan(A(i, j))) << "below diagonal (" << i << "," << j << ")";
}

void expect_orthogonal(const vector<real>& C, const vector<real>& S, int64 K1, int64 K2) {
  for (int64 k = K1; k <= K2 - 1; ++k) {
    const real c = C[static_cast<std::size_t>(k - 1)], s = S[static_cast<std::size_t>(k - 1)];
    EXPECT_TRUE(fort::abs(c * c + s * s - 1.0Q) <= 1e-32Q) << "rotation " << k;
  }
}

struct Range {
  int64 K1, K2;
};
const Range kRanges[] = {{1, kN}, {2, 6}, {3, 4}};

// Applying the given rotations produces the stored Hessenberg or spiked form of
// the rotated triangle; restoring removes the extra elements with rotations
// whose explicit product makes the dense form upper triangular again.
TEST(TriangularFactorUpdates, ApplyAndRestoreMatchExplicitProducts) {
  struct Variant {
    const char* side;
    char form;                 // 'H', or the spike 'r' / 'c'
    char pivot;                // planes of the rotations
    bool given_forwards;       // order in which the given rotations act
    bool restore_forwards;     // order in which the new rotations act
  };
  const Variant variants[] = {
      {"Left", 'H', 'V', false, true},   // LAUROH / LAUHTR from the left
      {"r", 'H', 'V', true, false},      // from the right
      {"l", 'r', 'B', false, true},      // LAUROS / LAUSTR, row spike
      {"Right", 'c', 'T', true, false},  // column spike
  };
  Random r(31);
  for (const Variant& v : variants) {
    const bool left = v.side[0] == 'L' || v.side[0] == 'l';
    for (const Range& g : kRanges) {
      const Matrix U0 = random_upper(r);
      vector<real> C, S;
      random_rotations(r, kN, C, S);
      const vector<real> C0 = C;
      const Matrix P = sequence_product(kN, v.pivot, v.given_forwards, g.K1, g.K2, C, S);
      Matrix A = U0;
      if (v.form == 'H') {
        SQP::LAUROH(v.side, kN, g.K1, g.K2, C.data(), S.data(), A.a.data(), A.ld);
      } else {
        SQP::LAUROS(v.side, kN, g.K1, g.K2, C.data(), S.data(), A.a.data(), A.ld);
      }
      expect_lower_untouched(A);
      const Matrix H = dense_upper(A, v.form, g.K1, g.K2, S);
      const Matrix want = left ? mul(P, upper(U0)) : mul(upper(U0), transpose(P));
      EXPECT_TRUE(max_diff(H, want) <= 1e-32Q) << v.side << v.form << " K1 " << g.K1 << ": " << str(max_diff(H, want));
      for (std::size_t k = 0; k < C.size(); ++k) EXPECT_TRUE(same_bits(C[k], C0[k]));

      if (v.form == 'H') {
        SQP::LAUHTR(v.side, kN, g.K1, g.K2, C.data(), S.data(), A.a.data(), A.ld);
      } else {
        SQP::LAUSTR(v.side, kN, g.K1, g.K2, C.data(), S.data(), A.a.data(), A.ld);
      }
      expect_lower_untouched(A);
      expect_orthogonal(C, S, g.K1, g.K2);
      const Matrix Q = sequence_product(kN, v.pivot, v.restore_forwards, g.K1, g.K2, C, S);
      const Matrix R = left ? mul(Q, H) : mul(H, transpose(Q));
      EXPECT_TRUE(below_diagonal(R) <= 1e-32Q) << v.side << v.form << " K1 " << g.K1;
      EXPECT_TRUE(max_diff(upper(R), upper(A)) <= 1e-32Q) << v.side << v.form << " K1 " << g.K1;
    }
  }
}

// The optimiser's patterns: a shift or a right rotation of columns followed by
// the left restore gives a triangle of the same product, Q*U*P'.
TEST(TriangularFactorUpdates, OptimiserRoundTrips) {
  Random r(37);
  const Matrix U0 = random_upper(r);
  {
    vector<real> C, S;
    random_rotations(r, kN, C, S);
    const Matrix P = sequence_product(kN, 'V', true, 1, 5, C, S);
    Matrix A = U0;
    SQP::LAUROH("Right", kN, 1, 5, C.data(), S.data(), A.a.data(), A.ld);
    SQP::LAUHTR("Left ", kN, 1, 5, C.data(), S.data(), A.a.data(), A.ld);
    const Matrix Q = sequence_product(kN, 'V', true, 1, 5, C, S);
    const Matrix want = mul(mul(Q, upper(U0)), transpose(P));
    EXPECT_TRUE(max_diff(upper(A), want) <= 1e-32Q);
    EXPECT_TRUE(below_diagonal(want) <= 1e-32Q);
  }
  {
    // Interchange of columns 2 and 5: spike columns 3..5 first, then the
    // caller puts the spike element of column 2 into S(2).
    Matrix A = U0;
    vector<real> C, S;
    random_rotations(r, kN, C, S);
    const Matrix P = sequence_product(kN, 'B', false, 3, 5, C, S);
    SQP::LAUROS("Left", kN, 3, 5, C.data(), S.data(), A.a.data(), A.ld);
    S[1] = r.next();
    const Matrix H = dense_upper(A, 'r', 2, 5, S);
    EXPECT_TRUE(max_diff(H, [&] {
                  Matrix w = mul(P, upper(U0));
                  w(5, 2) = S[1];
                  return w;
                }()) <= 1e-32Q);
    SQP::LAUSTR("Left", kN, 2, 5, C.data(), S.data(), A.a.data(), A.ld);
    const Matrix Q = sequence_product(kN, 'B', true, 2, 5, C, S);
    const Matrix R = mul(Q, H);
    EXPECT_TRUE(below_diagonal(R) <= 1e-32Q);
    EXPECT_TRUE(max_diff(upper(R), upper(A)) <= 1e-32Q);
  }
}

TEST(TriangularFactorUpdates, DegenerateRotations) {
  // A zero subdiagonal or spike element: no rotation, stored with the sign
  // convention of its side; the right variants touch no column.
  for (const char* side : {"L", "R"}) {
    Matrix A = Matrix::identity(3);
    A(1, 2) = kNaN;   // would spread if a column pair were rotated from the right
    vector<real> C = {9, 9}, S = {0.0Q, -0.0Q};
    SQP::LAUHTR(side, 3, 1, 3, C.data(), S.data(), A.a.data(), 3);
    EXPECT_TRUE(C[0] == 1.0Q && C[1] == 1.0Q);
    const bool left = side[0] == 'L';
    EXPECT_TRUE(left ? is_pos_zero(S[0]) : is_neg_zero(S[0])) << side;
    if (!left) {
      EXPECT_TRUE(A(1, 1) == 1.0Q && A(2, 2) == 1.0Q);
    }
    vector<real> C2 = {9, 9}, S2 = {-0.0Q, 0.0Q};
    Matrix B = Matrix::identity(3);
    SQP::LAUSTR(side, 3, 1, 3, C2.data(), S2.data(), B.a.data(), 3);
    EXPECT_TRUE(C2[0] == 1.0Q && (left ? is_pos_zero(S2[1]) : is_neg_zero(S2[1]))) << side;
  }
  // A zero diagonal partner: the sine takes the sign of h, the cosine is tiny
  // but positive, and the diagonal becomes |h|.
  Matrix A = Matrix::identity(2);
  A(1, 1) = 0;
  vector<real> C = {0}, S = {-3};
  SQP::LAUHTR("L", 2, 1, 2, C.data(), S.data(), A.a.data(), 2);
  EXPECT_TRUE(S[0] == -1.0Q && C[0] > 0.0Q && C[0] < 1e-300Q && A(1, 1) == 3.0Q);
  // An identity rotation from the left is computed: a zero subdiagonal comes
  // back with the sign opposite to the diagonal.
  for (real d : {2.0Q, -2.0Q}) {
    Matrix B = Matrix::identity(2);
    B(1, 1) = d;
    vector<real> c1 = {1}, s1 = {0.0Q};
    SQP::LAUROH("L", 2, 1, 2, c1.data(), s1.data(), B.a.data(), 2);
    EXPECT_TRUE(s1[0] == 0.0Q && is_neg(s1[0]) != is_neg(d));
  }
}

TEST(TriangularFactorUpdates, NoWorkAndUnknownSide) {
  Random r(41);
  const Matrix U0 = random_upper(r);
  struct Case {
    const char* side;
    int64 n, k1, k2;
  };
  const Case cases[] = {{"L", kN, 0, 3}, {"L", kN, 3, 3}, {"R", kN, 2, kN + 1}, {"L", 0, 1, 2},
                        {" L", kN, 1, 3}, {"X", kN, 1, 3}};
  for (const Case& c : cases) {
    Matrix A = U0;
    vector<real> C = {7, 7, 7}, S = {7, 7, 7};
    SQP::LAUROH(c.side, c.n, c.k1, c.k2, C.data(), S.data(), A.a.data(), A.ld);
    SQP::LAUHTR(c.side, c.n, c.k1, c.k2, C.data(), S.data(), A.a.data(), A.ld);
    SQP::LAUROS(c.side, c.n, c.k1, c.k2, C.data(), S.data(), A.a.data(), A.ld);
    SQP::LAUSTR(c.side, c.n, c.k1, c.k2, C.data(), S.data(), A.a.data(), A.ld);
    SQP::LAUPRT(c.side, c.n, c.k1, c.k2, C.data(), S.data(), A.a.data(), A.ld);
    SQP::LARVTR(c.side[0] == 'L' ? "C" : "?", c.n, c.k1, c.k2, C.data(), S.data(), A.a.data(), A.ld);
    for (std::size_t k = 0; k < A.a.size(); ++k) EXPECT_TRUE(same_bits(A.a[k], U0.a[k])) << c.side;
    EXPECT_TRUE(C[0] == 7.0Q && S[2] == 7.0Q);
  }
}

// ------------------------------------------------------------ reverse triangle
// A random reverse triangle of order kN: column j in rows kN-j+1..kN, NaN above.
Matrix random_reverse(Random& r) {
  Matrix T(kN, kN);
  for (int64 j = 1; j <= kN; ++j)
    for (int64 i = 1; i <= kN; ++i) T(i, j) = i + j > kN ? r.next() : kNaN;
  return T;
}
// The dense matrix: zeros above the anti-diagonal, band elements S(j) at (N-j, j).
Matrix dense_reverse(const Matrix& T, bool with_band, int64 K1, int64 K2, const vector<real>& S) {
  Matrix D(kN, kN);
  for (int64 j = 1; j <= kN; ++j)
    for (int64 i = kN - j + 1; i <= kN; ++i) D(i, j) = T(i, j);
  if (with_band)
    for (int64 j = K1; j <= K2 - 1; ++j) D(kN - j, j) = S[static_cast<std::size_t>(j - 1)];
  return D;
}
void expect_above_antidiagonal_untouched(const Matrix& T) {
  for (int64 j = 1; j <= kN; ++j)
    for (int64 i = 1; i <= kN - j; ++i) EXPECT_TRUE(fort::isnan(T(i, j))) << "(" << i << "," << j << ")";
}

TEST(ReverseTriangleBand, CreateAndRemoveMatchExplicitProducts) {
  Random r(43);
  for (const Range& g : kRanges) {
    const Matrix T0 = random_reverse(r);
    vector<real> C, S;
    random_rotations(r, kN, C, S);
    const Matrix P = sequence_product(kN, 'V', true, g.K1, g.K2, C, S);
    Matrix T = T0;
    SQP::LARVTR("Create", kN, g.K1, g.K2, C.data(), S.data(), T.a.data(), T.ld);
    expect_above_antidiagonal_untouched(T);
    const Matrix TB = dense_reverse(T, true, g.K1, g.K2, S);
    const Matrix want = mul(dense_reverse(T0, false, 0, 0, S), transpose(P));
    EXPECT_TRUE(max_diff(TB, want) <= 1e-32Q) << "K1 " << g.K1 << ": " << str(max_diff(TB, want));

    SQP::LARVTR("r", kN, g.K1, g.K2, C.data(), S.data(), T.a.data(), T.ld);
    expect_above_antidiagonal_untouched(T);
    expect_orthogonal(C, S, g.K1, g.K2);
    const Matrix Q = sequence_product(kN, 'V', false, g.K1, g.K2, C, S);
    const Matrix R = mul(TB, transpose(Q));
    real above = 0;
    for (int64 j = 1; j <= kN; ++j)
      for (int64 i = 1; i <= kN - j; ++i) above = fort::max(above, fort::abs(R(i, j)));
    EXPECT_TRUE(above <= 1e-32Q) << "K1 " << g.K1;
    EXPECT_TRUE(max_diff(dense_reverse(T, false, 0, 0, S), R) <= 1e-32Q) << "K1 " << g.K1;
  }
}

TEST(ReverseTriangleBand, SmallCasesAndZeros) {
  // Order 2, one rotation: the band element is s times the anti-diagonal
  // element of column 2; A(1, 1) is never touched.
  Matrix T(2, 2);
  T(1, 1) = kNaN, T(2, 1) = 3, T(1, 2) = 5, T(2, 2) = 7;
  vector<real> C = {0.6Q}, S = {0.8Q};
  SQP::LARVTR("c", 2, 1, 2, C.data(), S.data(), T.a.data(), 2);
  EXPECT_TRUE(S[0] == 0.8Q * 5.0Q && T(1, 2) == 0.6Q * 5.0Q);
  EXPECT_TRUE(T(2, 2) == 0.6Q * 7.0Q - 0.8Q * 3.0Q && T(2, 1) == 0.8Q * 7.0Q + 0.6Q * 3.0Q);
  EXPECT_TRUE(fort::isnan(T(1, 1)));
  // An identity rotation reads nothing and keeps its sine's sign.
  Matrix U(2, 2);
  for (real& v : U.a) v = kNaN;
  vector<real> c1 = {1}, s1 = {-0.0Q};
  SQP::LARVTR("C", 2, 1, 2, c1.data(), s1.data(), U.a.data(), 2);
  EXPECT_TRUE(is_neg_zero(s1[0]));
  // A zero band element: C = 1, S = -0, nothing rotated.
  Matrix V(2, 2);
  V(1, 1) = kNaN, V(2, 1) = kNaN, V(1, 2) = 5, V(2, 2) = kNaN;
  vector<real> c2 = {9}, s2 = {0.0Q};
  SQP::LARVTR("R", 2, 1, 2, c2.data(), s2.data(), V.a.data(), 2);
  EXPECT_TRUE(c2[0] == 1.0Q && is_neg_zero(s2[0]) && V(1, 2) == 5.0Q && fort::isnan(V(2, 1)));
}

// ------------------------------------------------------------ rotated triangle
TEST(RotatedTriangle, RefactorisationMatchesExplicitProducts) {
  Random r(47);
  for (const char* side : {"Left", "Right"}) {
    const bool left = side[0] == 'L';
    for (const Range& g : kRanges) {
      const Matrix U0 = random_upper(r);
      vector<real> C, S;
      random_rotations(r, kN, C, S);
      // From the left both sequences run forwards, from the right backwards.
      const Matrix P = sequence_product(kN, 'V', left, g.K1, g.K2, C, S);
      Matrix A = U0;
      SQP::LAUPRT(side, kN, g.K1, g.K2, C.data(), S.data(), A.a.data(), A.ld);
      expect_lower_untouched(A);
      expect_orthogonal(C, S, g.K1, g.K2);
      const Matrix Q = sequence_product(kN, 'V', left, g.K1, g.K2, C, S);
      const Matrix R = left ? mul(mul(P, upper(U0)), transpose(Q)) : mul(Q, mul(upper(U0), transpose(P)));
      EXPECT_TRUE(below_diagonal(R) <= 1e-32Q) << side << " K1 " << g.K1;
      EXPECT_TRUE(max_diff(upper(R), upper(A)) <= 1e-32Q) << side << " K1 " << g.K1;
    }
  }
}

TEST(RotatedTriangle, IdentityGivenRotations) {
  // From the left an identity P(j) still passes through the generator: the
  // element it makes is a zero, so C(j) = 1 and S(j) = -0.
  Matrix A = Matrix::identity(3);
  A(1, 2) = 2, A(2, 3) = -1, A(1, 3) = 4;
  const Matrix A0 = A;
  vector<real> C = {1, 1}, S = {0, 0};
  SQP::LAUPRT("L", 3, 1, 3, C.data(), S.data(), A.a.data(), 3);
  EXPECT_TRUE(C[0] == 1.0Q && is_neg_zero(S[0]) && C[1] == 1.0Q && is_neg_zero(S[1]));
  EXPECT_TRUE(max_diff(A, A0) == 0.0Q);
  // From the right it is skipped and comes back as it was.
  vector<real> C2 = {1, 1}, S2 = {-0.0Q, 0.0Q};
  SQP::LAUPRT("R", 3, 1, 3, C2.data(), S2.data(), A.a.data(), 3);
  EXPECT_TRUE(C2[0] == 1.0Q && is_neg_zero(S2[0]) && is_pos_zero(S2[1]));
  EXPECT_TRUE(max_diff(A, A0) == 0.0Q);
}

}  // namespace
