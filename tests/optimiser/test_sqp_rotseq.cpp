// Rotation sequences applied to a matrix, and the data-movement routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_rotations.h"
#include "optimiser/sqp_rotseq.h"
#include "sqp_test_util.h"

namespace {

using namespace sqp_test;
using std::vector;

// Every combination agrees with the explicit product of its plane rotations.
TEST(RotationSequence, MatchesExplicitProduct) {
  Random r(1);
  const int64 M = 6, N = 5;
  const Matrix A0 = Matrix::random(M, N, r);
  for (const char* side : {"Left", "r"}) {
    const bool left = side[0] == 'L';
    for (const char* pivot : {"Variable", "top", "B"}) {
      for (const char* direct : {"Forwards", "b"}) {
        const int64 K1 = 2, K2 = left ? 6 : 5;
        vector<real> C, S;
        random_rotations(r, K2, C, S);
        Matrix A = A0;
        SQP::LAMROT(side, pivot, direct, M, N, K1, K2, C.data(), S.data(), A.a.data(), A.ld);
        const char pv = static_cast<char>(std::toupper(pivot[0]));
        const bool fwd = std::toupper(direct[0]) == 'F';
        const Matrix want = left ? mul(sequence_product(M, pv, fwd, K1, K2, C, S), A0)
                                 : mul(A0, transpose(sequence_product(N, pv, fwd, K1, K2, C, S)));
        EXPECT_TRUE(max_diff(A, want) <= 1e-32Q) << side << pivot << direct << ": " << str(max_diff(A, want));
      }
    }
  }
}

// Forwards with (c, s), then backwards with (c, -s), gives the matrix back;
// from the left the column norms are kept, from the right the row norms.
TEST(RotationSequence, UndoRestoresAndNormsAreKept) {
  Random r(2);
  const int64 M = 7, N = 6;
  for (const char* side : {"L", "R"}) {
    for (const char* pivot : {"V", "T", "B"}) {
      const Matrix A0 = Matrix::random(M, N, r);
      const int64 K2 = side[0] == 'L' ? M : N;
      vector<real> C, S;
      random_rotations(r, K2, C, S);
      Matrix A = A0;
      SQP::LAMROT(side, pivot, "F", M, N, 1, K2, C.data(), S.data(), A.a.data(), A.ld);
      for (int64 k = 1; k < K2; ++k) {
        real sum0 = 0, sum1 = 0;
        if (side[0] == 'L') {
          for (int64 i = 1; i <= M; ++i) sum0 += A0(i, k) * A0(i, k), sum1 += A(i, k) * A(i, k);
        } else {
          for (int64 j = 1; j <= N; ++j) sum0 += A0(k, j) * A0(k, j), sum1 += A(k, j) * A(k, j);
        }
        EXPECT_TRUE(fort::abs(sum1 - sum0) <= 1e-32Q) << side << pivot;
      }
      vector<real> Sneg = S;
      for (real& s : Sneg) s = -s;
      SQP::LAMROT(side, pivot, "B", M, N, 1, K2, C.data(), Sneg.data(), A.a.data(), A.ld);
      EXPECT_TRUE(max_diff(A, A0) <= 1e-32Q) << side << pivot;
    }
  }
}

TEST(RotationSequence, SingleRotationIsTheSameForEveryPivotAndDirection) {
  Random r(4);
  const Matrix A0 = Matrix::random(4, 4, r);
  vector<real> C, S;
  random_rotations(r, 3, C, S);
  for (const char* side : {"L", "R"}) {
    Matrix ref = A0;
    SQP::LAMROT(side, "V", "F", 4, 4, 2, 3, C.data(), S.data(), ref.a.data(), 4);
    for (const char* pivot : {"V", "T", "B"}) {
      for (const char* direct : {"F", "B"}) {
        Matrix A = A0;
        SQP::LAMROT(side, pivot, direct, 4, 4, 2, 3, C.data(), S.data(), A.a.data(), 4);
        for (std::size_t k = 0; k < A.a.size(); ++k) EXPECT_TRUE(same_bits(A.a[k], ref.a[k])) << side << pivot << direct;
      }
    }
  }
}

TEST(RotationSequence, NoWorkLeavesTheMatrixAlone) {
  Random r(6);
  const Matrix A0 = Matrix::random(3, 4, r);
  struct Case {
    const char *side, *pivot, *direct;
    int64 m, n, k1, k2;
  };
  const Case cases[] = {
      {"L", "V", "F", 3, 4, 1, 4},   // K2 beyond the rows of a left application
      {"R", "V", "F", 3, 4, 1, 5},   // beyond the columns of a right one
      {"L", "V", "F", 0, 4, 1, 2},  {"L", "V", "F", 3, 0, 1, 2}, {"L", "V", "F", 3, 4, 0, 2},
      {"L", "V", "F", 3, 4, 2, 2},  {"L", "V", "F", 3, 4, 3, 1},
      {" L", "V", "F", 3, 4, 1, 3}, {"X", "V", "F", 3, 4, 1, 3}, {"L", "P", "F", 3, 4, 1, 3},
      {"L", "V", "x", 3, 4, 1, 3},  {"R", "V", "", 3, 4, 1, 3},
  };
  for (const Case& c : cases) {
    Matrix A = A0;
    // C and S must not even be read.
    SQP::LAMROT(c.side, c.pivot, c.direct, c.m, c.n, c.k1, c.k2, nullptr, nullptr, A.a.data(), 3);
    for (std::size_t k = 0; k < A.a.size(); ++k) EXPECT_TRUE(same_bits(A.a[k], A0.a[k]));
  }
  // The other dimension is not compared with K2.
  Matrix A = A0;
  const vector<real> C = {0, 0}, S = {1, 1};
  SQP::LAMROT("L", "V", "F", 3, 1, 1, 3, C.data(), S.data(), A.a.data(), 3);
  EXPECT_TRUE(A(1, 1) == A0(2, 1) && A(3, 2) == A0(3, 2));
}

// From the right an identity rotation is skipped (NaN columns stay bit for
// bit); from the left it is computed like any other.
TEST(RotationSequence, IdentityRotationsSkippedOnlyFromTheRight) {
  Matrix A(2, 2);
  A(1, 1) = kInf, A(2, 1) = -0.0Q, A(1, 2) = -0.0Q, A(2, 2) = 0.0Q;
  const Matrix A0 = A;
  const vector<real> C = {1}, S = {0.0Q};
  SQP::LAMROT("R", "V", "F", 2, 2, 1, 2, C.data(), S.data(), A.a.data(), 2);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(same_bits(A.a[k], A0.a[k]));
  SQP::LAMROT("L", "V", "F", 2, 2, 1, 2, C.data(), S.data(), A.a.data(), 2);
  EXPECT_TRUE(fort::isnan(A(2, 1)));     // 1*(-0) - 0*Inf
  EXPECT_TRUE(is_pos_zero(A(1, 2)));     // 1*(-0) + 0*0
  // c = 1 with s not zero is a real rotation from the right.
  Matrix B = Matrix::identity(2);
  const vector<real> C2 = {1}, S2 = {0.5Q};
  SQP::LAMROT("R", "B", "B", 2, 2, 1, 2, C2.data(), S2.data(), B.a.data(), 2);
  EXPECT_TRUE(B(1, 1) == 1.0Q && B(1, 2) == -0.5Q && B(2, 1) == 0.5Q);
}

// ------------------------------------------------------------ set, copy, permute
TEST(MatrixSet, RegionsAndDiagonal) {
  struct Case {
    const char* matrix;
    int64 m, n;
    real cst, diag;
    vector<real> expected;   // column-major m x n, NaN where nothing is written
  };
  const real u = kNaN;
  const Case cases[] = {
      {"G", 3, 2, 0, 1, {1, 0, 0, 0, 1, 0}},
      {"Upper-triangular", 3, 2, 7, 1, {1, u, u, 7, 1, u}},
      {"u", 2, 4, 7, 1, {1, u, 7, 1, 7, 7, 7, 7}},
      {"L", 2, 4, 7, 1, {1, 7, u, 1, u, u, u, u}},
      {"X", 2, 2, 7, 1, {u, u, u, u}},
      {"g", 2, 2, -11111, -11111, {-11111, -11111, -11111, -11111}},
  };
  for (const Case& c : cases) {
    vector<real> a(static_cast<std::size_t>(c.m * c.n), kNaN);
    SQP::LAMSET(c.matrix, c.m, c.n, c.cst, c.diag, a.data(), c.m);
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (fort::isnan(c.expected[k])) {
        EXPECT_TRUE(fort::isnan(a[k])) << c.matrix << " element " << k;
      } else {
        EXPECT_TRUE(a[k] == c.expected[k]) << c.matrix << " element " << k;
      }
    }
  }
  // Equal values under IEEE comparison: no second pass, the diagonal keeps CONST's bits.
  vector<real> a(4, kNaN);
  SQP::LAMSET("G", 2, 2, 0.0Q, -0.0Q, a.data(), 2);
  EXPECT_TRUE(is_pos_zero(a[0]) && is_pos_zero(a[3]));
  SQP::LAMSET("G", 2, 2, 0.0Q, kNaN, a.data(), 2);
  EXPECT_TRUE(fort::isnan(a[0]) && is_pos_zero(a[1]));
}

TEST(MatrixCopy, RegionsBitForBit) {
  const vector<real> src = {1, -0.0Q, kNaN, 4, 5, 6};   // 3 x 2
  vector<real> b(6, 9.0Q);
  SQP::LAMCPY("L", 3, 1, src.data(), 3, b.data(), 3);
  EXPECT_TRUE(b[0] == 1.0Q && is_neg_zero(b[1]) && fort::isnan(b[2]) && b[3] == 9.0Q);
  b.assign(6, 9.0Q);
  SQP::LAMCPY("General", 0, 2, src.data(), 3, b.data(), 3);
  SQP::LAMCPY("General", 3, 0, src.data(), 3, b.data(), 3);
  for (real v : b) EXPECT_TRUE(v == 9.0Q);
  SQP::LAMCPY("U", 3, 2, src.data(), 3, b.data(), 3);
  EXPECT_TRUE(b[0] == 1.0Q && b[1] == 9.0Q && b[3] == 4.0Q && b[4] == 5.0Q && b[5] == 9.0Q);
}

TEST(MatrixPermutation, InterchangeOrders) {
  struct Case {
    const char *side, *trans;
    vector<real> perm;
    vector<real> start, expected;
  };
  const Case cases[] = {
      {"L", "T", {3, 3, 3}, {1, 2, 3}, {3, 1, 2}},
      {"Left", "Normal", {3, 3, 3}, {1, 2, 3}, {2, 3, 1}},
      {"L", "Transpose", {3, 3, 3}, {2, 3, 1}, {1, 2, 3}},
      {"L", "T", {2.9Q, 2, 3}, {1, 2, 3}, {2, 1, 3}},   // truncated toward zero
      {"L", "C", {3, 3, 3}, {1, 2, 3}, {1, 2, 3}},
      {"Q", "T", {3, 3, 3}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    vector<real> b = c.start;   // 3 x 1
    SQP::LAMPRM(c.side, c.trans, 3, c.perm.data(), 1, b.data(), 3);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(b[k] == c.expected[k]) << c.side << c.trans << " " << k;
  }
  // Columns: B*P and B*P' undo each other, and a row of B sees P'.
  const vector<real> perm = {3, 3, 3};
  vector<real> row = {1, 2, 3};   // 1 x 3
  SQP::LAMPRM("R", "N", 3, perm.data(), 1, row.data(), 1);
  EXPECT_TRUE(row[0] == 3.0Q && row[1] == 1.0Q && row[2] == 2.0Q);
  SQP::LAMPRM("R", "T", 3, perm.data(), 1, row.data(), 1);
  EXPECT_TRUE(row[0] == 1.0Q && row[1] == 2.0Q && row[2] == 3.0Q);
  SQP::LAMPRM("R", "N", 3, perm.data(), 0, row.data(), 1);   // K = 0
  SQP::LAMPRM("R", "N", 0, perm.data(), 1, row.data(), 1);   // N = 0
  SQP::LAMPRM("L", "T", 3, perm.data(), -1, row.data(), 1);  // K < 0
  EXPECT_TRUE(row[0] == 1.0Q && row[2] == 3.0Q);
#ifdef ERAZ_BOUNDS_CHECK
  // An entry that cannot name a row (a NaN truncates to 0) stops the checked
  // build instead of writing outside B.
  const vector<real> bad = {kNaN};
  EXPECT_DEATH(SQP::LAMPRM("L", "T", 1, bad.data(), 1, row.data(), 3), "PERM");
#endif
}

TEST(MatrixShift, CyclicShiftsLeaveTheSubdiagonalInS) {
  // a(i, j) = 10*i + j in the upper triangle, NaN below (never touched).
  auto upper3 = [] {
    Matrix A(3, 3);
    for (int64 j = 1; j <= 3; ++j)
      for (int64 i = 1; i <= 3; ++i) A(i, j) = i <= j ? static_cast<real>(10 * i + j) : kNaN;
    return A;
  };
  {
    Matrix A = upper3();
    vector<real> S(3, 99.0Q);
    SQP::LAUSFT("Right", 3, 1, 3, S.data(), A.a.data(), 3);
    EXPECT_TRUE(A(1, 1) == 12.0Q && A(1, 2) == 13.0Q && A(2, 2) == 23.0Q);
    EXPECT_TRUE(A(1, 3) == 11.0Q && is_pos_zero(A(2, 3)) && is_pos_zero(A(3, 3)));
    EXPECT_TRUE(S[0] == 22.0Q && S[1] == 33.0Q && S[2] == 99.0Q);
    EXPECT_TRUE(fort::isnan(A(2, 1)) && fort::isnan(A(3, 2)));
  }
  {
    Matrix A = upper3();
    vector<real> S(3, 99.0Q);
    SQP::LAUSFT("l", 3, 1, 3, S.data(), A.a.data(), 3);
    EXPECT_TRUE(is_pos_zero(A(1, 1)) && is_pos_zero(A(1, 2)) && A(1, 3) == 33.0Q);
    EXPECT_TRUE(A(2, 2) == 12.0Q && A(2, 3) == 13.0Q && A(3, 3) == 23.0Q);
    EXPECT_TRUE(S[0] == 11.0Q && S[1] == 22.0Q);
    EXPECT_TRUE(fort::isnan(A(2, 1)) && fort::isnan(A(3, 2)));
  }
  for (const auto& [k1, k2] : {std::pair<int64, int64>{2, 2}, {1, 4}, {0, 2}}) {
    Matrix A = upper3();
    vector<real> S(3, 99.0Q);
    SQP::LAUSFT("R", 3, k1, k2, S.data(), A.a.data(), 3);
    EXPECT_TRUE(A(1, 1) == 11.0Q && A(3, 3) == 33.0Q && S[0] == 99.0Q && S[1] == 99.0Q);
  }
}

}  // namespace
