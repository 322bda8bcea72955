// Householder QR with and without column interchanges: reconstruction of the
// input from the stored reflections, on random and rank-deficient matrices.
#include <gtest/gtest.h>

#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qr.h"
#include "sqp_test_util.h"

namespace {

using namespace sqp_test;
using std::vector;

// Q*(R over 0) rebuilt from the factored form: the reflections P_k...P_1 are
// undone in reverse on R.
Matrix rebuild(const Matrix& F, const vector<real>& zeta) {
  const int64 M = F.m, N = F.n;
  Matrix X(M, N);
  for (int64 j = 1; j <= N; ++j)
    for (int64 i = 1; i <= std::min(j, M); ++i) X(i, j) = F(i, j);
  const int64 k = std::max<int64>(0, std::min(M - 1, N));
  for (int64 K = k; K >= 1; --K) {
    const real z = zeta[static_cast<std::size_t>(K - 1)];
    if (z == 0.0Q) continue;
    for (int64 j = 1; j <= N; ++j) {
      real w = z * X(K, j);
      for (int64 i = K + 1; i <= M; ++i) w = w + F(i, K) * X(i, j);
      X(K, j) = X(K, j) - z * w;
      for (int64 i = K + 1; i <= M; ++i) X(i, j) = X(i, j) - F(i, K) * w;
    }
  }
  return X;
}

// Every stored reflection vector has u'u = 2.
void expect_reflections_orthogonal(const Matrix& F, const vector<real>& zeta) {
  const int64 k = std::max<int64>(0, std::min(F.m - 1, F.n));
  for (int64 K = 1; K <= k; ++K) {
    const real z = zeta[static_cast<std::size_t>(K - 1)];
    if (z == 0.0Q) continue;
    real utu = z * z;
    for (int64 i = K + 1; i <= F.m; ++i) utu = utu + F(i, K) * F(i, K);
    EXPECT_TRUE(fort::abs(utu - 2.0Q) <= 1e-32Q) << "reflection " << K;
    EXPECT_TRUE(z >= 1.0Q && z <= fort::sqrt(2.0Q) + 1e-33Q);
  }
}

// Random m x n matrices, some of rank r < min(m, n) (a product of random
// factors), some with zero and repeated columns.
Matrix test_matrix(int64 m, int64 n, int64 rank, Random& rnd) {
  if (rank >= std::min(m, n)) return Matrix::random(m, n, rnd);
  Matrix A = mul(Matrix::random(m, rank, rnd), Matrix::random(rank, n, rnd));
  if (n >= 3) {
    for (int64 i = 1; i <= m; ++i) A(i, 2) = 0.0Q, A(i, n) = A(i, 1);
  }
  return A;
}

struct Shape {
  int64 m, n, rank;
};
const Shape kShapes[] = {{1, 1, 1},   {2, 1, 1},   {3, 3, 3},   {5, 3, 3},   {8, 8, 8},  {12, 7, 2},
                         {20, 13, 13}, {30, 30, 11}, {60, 45, 45}, {60, 60, 60}, {60, 60, 25}};

TEST(HouseholderQR, WithoutInterchangesReconstructs) {
  Random rnd(53);
  for (const Shape& s : kShapes) {
    const Matrix A0 = test_matrix(s.m, s.n, s.rank, rnd);
    Matrix F = A0;
    vector<real> zeta(static_cast<std::size_t>(s.n), kNaN);
    int64 ifail = 1;
    SQP::LAQRNP(s.m, s.n, F.a.data(), F.ld, zeta.data(), ifail);
    ASSERT_EQ(ifail, 0);
    if (s.m == s.n) {
      EXPECT_TRUE(zeta[static_cast<std::size_t>(s.n - 1)] == 0.0Q);
    }
    expect_reflections_orthogonal(F, zeta);
    const real res = max_diff(rebuild(F, zeta), A0) / max_abs(A0);
    EXPECT_TRUE(res < 1e-30Q) << s.m << "x" << s.n << " rank " << s.rank << ": " << str(res);
  }
}

TEST(HouseholderQR, WithInterchangesReconstructs) {
  Random rnd(59);
  vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
  shapes.push_back({3, 7, 3});
  shapes.push_back({45, 60, 45});
  shapes.push_back({20, 40, 6});
  for (const char* pivot : {"C", "s"}) {
    for (const Shape& s : shapes) {
      const Matrix A0 = test_matrix(s.m, s.n, s.rank, rnd);
      Matrix F = A0;
      vector<real> zeta(static_cast<std::size_t>(s.n), kNaN), work(static_cast<std::size_t>(2 * s.n), kNaN);
      vector<int64> perm(static_cast<std::size_t>(std::min(s.m, s.n)), -1);
      int64 ifail = 0;
      SQP::LAQRPV(pivot, s.m, s.n, F.a.data(), F.ld, zeta.data(), perm.data(), work.data(), ifail);
      ASSERT_EQ(ifail, 0);
      // A*P: the recorded interchanges applied in order.
      Matrix AP = A0;
      for (int64 K = 1; K <= std::min(s.m, s.n); ++K) {
        const int64 J = perm[static_cast<std::size_t>(K - 1)];
        ASSERT_TRUE(J >= K && J <= s.n);
        for (int64 i = 1; i <= s.m; ++i) std::swap(AP(i, K), AP(i, J));
      }
      expect_reflections_orthogonal(F, zeta);
      const real res = max_diff(rebuild(F, zeta), AP) / max_abs(A0);
      EXPECT_TRUE(res < 1e-30Q) << pivot << " " << s.m << "x" << s.n << " rank " << s.rank << ": " << str(res);
      if (s.m <= s.n) {
        EXPECT_TRUE(zeta[static_cast<std::size_t>(s.m - 1)] == 0.0Q);
      }
      // WORK(1..N): the norms of the permuted input columns.
      for (int64 j = 1; j <= s.n; ++j) {
        EXPECT_TRUE(work[static_cast<std::size_t>(j - 1)] == SQP::DNRM2(s.m, AP.ptr(1, j), 1)) << j;
      }
      if (pivot[0] == 'C') {
        // Largest remaining norm first: the diagonal of R does not grow.
        const real tiny = 1e-30Q * max_abs(A0);
        for (int64 K = 1; K < std::min(s.m, s.n); ++K) {
          EXPECT_TRUE(fort::abs(F(K + 1, K + 1)) <= fort::abs(F(K, K)) * (1.0Q + 1e-25Q) + tiny)
              << s.m << "x" << s.n << " K " << K;
        }
      }
    }
  }
}

TEST(HouseholderQR, StepCases) {
  {  // one element: no reflection
    real a = -3, zeta = kNaN;
    int64 ifail = 0;
    SQP::LAQRNP(1, 1, &a, 1, &zeta, ifail);
    EXPECT_TRUE(a == -3.0Q && zeta == 0.0Q && ifail == 0);
  }
  {  // nothing below the diagonal of column 1: step 1 changes nothing
    Matrix A(3, 2);
    A(1, 1) = 2, A(1, 2) = 1, A(2, 2) = 3, A(3, 2) = 4;
    vector<real> zeta(2, kNaN);
    int64 ifail = 0;
    SQP::LAQRNP(3, 2, A.a.data(), 3, zeta.data(), ifail);
    EXPECT_TRUE(zeta[0] == 0.0Q && A(1, 1) == 2.0Q && A(1, 2) == 1.0Q);
    EXPECT_TRUE(fort::abs(A(2, 2) + 5.0Q) <= 1e-33Q);   // opposite sign to the diagonal before the step
  }
  {  // zero diagonal, non-zero below: ZETA 1 and a positive diagonal
    Matrix A(3, 1);
    A(2, 1) = 3, A(3, 1) = -4;
    real zeta = kNaN;
    int64 ifail = 0;
    SQP::LAQRNP(3, 1, A.a.data(), 3, &zeta, ifail);
    EXPECT_TRUE(zeta == 1.0Q && A(1, 1) == 5.0Q);
  }
  {  // empty matrices: nothing read or written
    vector<real> a(4, kNaN), zeta(2, kNaN), work(4, kNaN);
    int64 perm[2] = {-7, -7};
    int64 ifail = 1;
    SQP::LAQRNP(5, 0, a.data(), 5, zeta.data(), ifail);
    EXPECT_EQ(ifail, 0);
    SQP::LAQRPV("C", 0, 2, a.data(), 1, zeta.data(), perm, work.data(), ifail);
    EXPECT_EQ(ifail, 0);
    SQP::LAQRPV("S", 2, 0, a.data(), 2, zeta.data(), perm, work.data(), ifail);
    EXPECT_EQ(ifail, 0);
    for (real v : a) EXPECT_TRUE(fort::isnan(v));
    for (real v : zeta) EXPECT_TRUE(fort::isnan(v));
    for (real v : work) EXPECT_TRUE(fort::isnan(v));
    EXPECT_EQ(perm[0], -7);
  }
}

TEST(HouseholderQR, PivotRules) {
  struct Case {
    const char* what;
    const char* pivot;
    vector<real> columns;   // 2 x 3, column-major
    vector<int64> perm;
  };
  const Case cases[] = {
      {"largest norm, ties to the lower index", "C", {0, 1, 3, 4, 4, 3}, {2, 3}},
      {"all norms zero keep their places", "c", {0, 0, 0, 0, 0, 0}, {1, 2}},
      {"ratio rule takes the first non-zero column at step 1", "S", {0, 0, 1, 0, 30, 40}, {2, 3}},
  };
  for (const Case& c : cases) {
    Matrix A(2, 3);
    A.a = c.columns;
    vector<real> zeta(3), work(6);
    vector<int64> perm(2, 0);
    int64 ifail = 0;
    SQP::LAQRPV(c.pivot, 2, 3, A.a.data(), 2, zeta.data(), perm.data(), work.data(), ifail);
    EXPECT_EQ(perm, c.perm) << c.what;
    EXPECT_TRUE(zeta[1] == 0.0Q) << c.what;   // M <= N
  }
}

// A remaining norm whose downdate vanishes against 1 is recomputed from the
// rows below instead.
TEST(HouseholderQR, VanishedDowndateIsRecomputed) {
  Matrix A(3, 2);
  A(1, 1) = 1;
  A(1, 2) = 1, A(2, 2) = 3e-18Q, A(3, 2) = 4e-18Q;
  vector<real> zeta(2), work(4);
  vector<int64> perm(2);
  int64 ifail = 0;
  SQP::LAQRPV("S", 3, 2, A.a.data(), 3, zeta.data(), perm.data(), work.data(), ifail);
  EXPECT_EQ(perm, (vector<int64>{1, 2}));
  EXPECT_TRUE(fort::abs(work[3] - 5e-18Q) <= 1e-50Q) << str(work[3]);
  EXPECT_TRUE(work[1] == 1.0Q);   // the initial norm stays
  EXPECT_TRUE(fort::abs(fort::abs(A(2, 2)) - 5e-18Q) <= 1e-50Q);
}

}  // namespace
