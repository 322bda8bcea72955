// General and triangular matrix-vector kernels: results against the plain
// definition on exact (small-integer) data, quick returns, zero skips, NaN
// propagation, increments, and the solve undoing the product.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_triangular.h"
#include "sqp_test_util.h"

namespace {

using namespace sqp_test;
using std::vector;

// Stores the logical vector v (element i = v[i-1]) with increment inc into a
// buffer whose other positions hold NaN, so a stray read shows.
vector<real> strided(const vector<real>& v, int64 inc) {
  const int64 n = static_cast<int64>(v.size());
  const int64 step = inc == 0 ? 1 : fort::abs(inc);
  vector<real> buf(static_cast<std::size_t>(n > 0 ? 1 + (n - 1) * step : 1), kNaN);
  for (int64 i = 1; i <= n; ++i) {
    const int64 pos = inc > 0 ? (i - 1) * inc : (n - i) * step;
    buf[static_cast<std::size_t>(pos)] = v[static_cast<std::size_t>(i - 1)];
  }
  return buf;
}
vector<real> unstrided(const vector<real>& buf, int64 n, int64 inc) {
  vector<real> v(static_cast<std::size_t>(n));
  for (int64 i = 1; i <= n; ++i) {
    const int64 pos = inc > 0 ? (i - 1) * inc : (n - i) * (-inc);
    v[static_cast<std::size_t>(i - 1)] = buf[static_cast<std::size_t>(pos)];
  }
  return v;
}
// Positions between the elements are never written.
void expect_gaps_untouched(const vector<real>& buf, int64 inc) {
  const int64 step = fort::abs(inc);
  for (std::size_t p = 0; p < buf.size(); ++p) {
    if (static_cast<int64>(p) % step != 0) {
      EXPECT_TRUE(fort::isnan(buf[p])) << "gap " << p;
    }
  }
}

// A 3 x 2 matrix inside a 5-row array: 1 2 / 3 4 / 5 6.
Matrix small_general() {
  Matrix A(3, 2, 5);
  for (real& v : A.a) v = kNaN;   // rows 4 and 5 must never be read
  const real vals[3][2] = {{1, 2}, {3, 4}, {5, 6}};
  for (int64 i = 1; i <= 3; ++i)
    for (int64 j = 1; j <= 2; ++j) A(i, j) = vals[i - 1][j - 1];
  return A;
}

TEST(GeneralProduct, ExactResultsForEveryFormAndIncrement) {
  const Matrix A = small_general();
  struct Case {
    const char* trans;
    real alpha, beta;
    vector<real> x, y, expected;
  };
  const Case cases[] = {
      {"N", 1, 0, {1, -1}, {kNaN, kInf, 7}, {-1, -1, -1}},
      {"No transpose", 2, 1, {1, 1}, {1, 2, 3}, {7, 16, 25}},
      {"normal", -1, 1, {0, 1}, {2, 4, 6}, {0, 0, 0}},
      {"T", 1, 0, {1, 1, 1}, {kNaN, kNaN}, {9, 12}},
      {"Transpose", -1, 2, {1, 0, -1}, {1, 1}, {6, 6}},
      {"c", 1, 1, {0, 0, 1}, {-5, -6}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (int64 incx : {1, -1, 2}) {
      for (int64 incy : {1, -1, 3}) {
        const vector<real> xb = strided(c.x, incx);
        vector<real> yb = strided(c.y, incy);
        SQP::DGEMV(c.trans, 3, 2, c.alpha, A.a.data(), A.ld, xb.data(), incx, c.beta, yb.data(), incy);
        const vector<real> y = unstrided(yb, static_cast<int64>(c.y.size()), incy);
        for (std::size_t k = 0; k < y.size(); ++k) {
          EXPECT_TRUE(y[k] == c.expected[k]) << c.trans << " incx " << incx << " incy " << incy << " y(" << k + 1
                                             << ") = " << str(y[k]);
        }
        expect_gaps_untouched(yb, incy);
      }
    }
  }
}

TEST(GeneralProduct, QuickReturnsAndScalingOfY) {
  const Matrix A = small_general();
  const vector<real> x = {1, 1, 1};
  {  // an empty matrix leaves y alone whatever BETA
    vector<real> y = {kNaN, 5, -0.0Q};
    SQP::DGEMV("N", 0, 2, 1.0Q, A.a.data(), 1, x.data(), 1, 0.0Q, y.data(), 1);
    SQP::DGEMV("T", 3, 0, 1.0Q, A.a.data(), 5, x.data(), 1, 0.0Q, y.data(), 1);
    EXPECT_TRUE(fort::isnan(y[0]) && y[1] == 5.0Q && is_neg_zero(y[2]));
  }
  {  // ALPHA = 0 and BETA = 1: nothing is read
    vector<real> y = {kNaN, 5, -0.0Q};
    SQP::DGEMV("N", 3, 2, 0.0Q, nullptr, 5, nullptr, 1, 1.0Q, y.data(), 1);
    EXPECT_TRUE(fort::isnan(y[0]) && y[1] == 5.0Q && is_neg_zero(y[2]));
  }
  {  // ALPHA = 0 (either sign), BETA = 0 (either sign): +0 without reading y, A or x
    vector<real> y = {kNaN, -kInf, -0.0Q};
    SQP::DGEMV("N", 3, 2, -0.0Q, nullptr, 5, nullptr, 1, -0.0Q, y.data(), 1);
    for (real v : y) EXPECT_TRUE(is_pos_zero(v));
  }
  {  // ALPHA = 0, BETA = 2: y scaled only
    vector<real> y = {1, 2};
    SQP::DGEMV("T", 3, 2, 0.0Q, nullptr, 5, nullptr, 1, 2.0Q, y.data(), 1);
    EXPECT_TRUE(y[0] == 2.0Q && y[1] == 4.0Q);
  }
}

// A zero x(j) skips its column in the A*x sweep (so a NaN there never reaches
// y); the A'*x sweep has no skip.
TEST(GeneralProduct, ZeroSkipOnlyInTheDirectSweep) {
  Matrix A(2, 2);
  A(1, 1) = 1, A(2, 1) = 2, A(1, 2) = kNaN, A(2, 2) = kInf;
  for (real zero : {0.0Q, -0.0Q}) {
    const vector<real> x = {1, zero};
    vector<real> y = {0, 0};
    SQP::DGEMV("N", 2, 2, 1.0Q, A.a.data(), 2, x.data(), 1, 0.0Q, y.data(), 1);
    EXPECT_TRUE(y[0] == 1.0Q && y[1] == 2.0Q);
    SQP::DGEMV("T", 2, 2, 1.0Q, A.a.data(), 2, x.data(), 1, 0.0Q, y.data(), 1);
    EXPECT_TRUE(y[0] == 1.0Q && fort::isnan(y[1]));
  }
  // A NaN in x is not zero: its column is processed.
  const vector<real> xn = {kNaN, 0};
  vector<real> y = {0, 0};
  SQP::DGEMV("N", 2, 2, 1.0Q, A.a.data(), 2, xn.data(), 1, 0.0Q, y.data(), 1);
  EXPECT_TRUE(fort::isnan(y[0]) && fort::isnan(y[1]));
}

// Columns are added one at a time from the left, and a column's dot product
// runs top to bottom; a reordering would show in the last bit.
TEST(GeneralProduct, SummationOrder) {
  const real tiny = 0x1p-113Q;
  Matrix R(1, 3);   // one row (1, tiny, -1)
  R(1, 1) = 1, R(1, 2) = tiny, R(1, 3) = -1;
  const vector<real> ones = {1, 1, 1};
  real y = 0;
  SQP::DGEMV("N", 1, 3, 1.0Q, R.a.data(), 1, ones.data(), 1, 0.0Q, &y, 1);
  EXPECT_TRUE(is_pos_zero(y));
  const vector<real> col = {-1, tiny, 1};   // one column
  SQP::DGEMV("T", 3, 1, 1.0Q, col.data(), 3, ones.data(), 1, 0.0Q, &y, 1);
  EXPECT_TRUE(y == tiny);
}

TEST(RankOneUpdate, ExactUpdateSkipsAndIncrements) {
  Matrix A(2, 3, 4);
  for (real& v : A.a) v = kNaN;
  const real base[2][3] = {{1, 2, 3}, {4, 5, 6}};
  for (int64 i = 1; i <= 2; ++i)
    for (int64 j = 1; j <= 3; ++j) A(i, j) = base[i - 1][j - 1];
  A(1, 2) = kNaN;   // column 2 is skipped, so its NaN stays where it is
  A(2, 2) = -0.0Q;
  const vector<real> x = {1, 2};
  const vector<real> y = {10, -0.0Q, 100};
  for (int64 incx : {1, -1}) {
    for (int64 incy : {1, 2}) {
      Matrix B = A;
      const vector<real> xb = strided(x, incx), yb = strided(y, incy);
      SQP::DGER(2, 3, 2.0Q, xb.data(), incx, yb.data(), incy, B.a.data(), B.ld);
      EXPECT_TRUE(B(1, 1) == 21.0Q && B(2, 1) == 44.0Q && B(1, 3) == 203.0Q && B(2, 3) == 406.0Q);
      EXPECT_TRUE(same_bits(B(1, 2), A(1, 2)) && is_neg_zero(B(2, 2)));
      for (int64 j = 1; j <= 3; ++j) EXPECT_TRUE(fort::isnan(B(3, j)) && fort::isnan(B(4, j)));
    }
  }
  // ALPHA = 0 leaves A alone even with NaN in x and y.
  Matrix B = A;
  const vector<real> xn = {kNaN, kNaN}, yn = {kNaN, kNaN, kNaN};
  SQP::DGER(2, 3, -0.0Q, xn.data(), 1, yn.data(), 1, B.a.data(), B.ld);
  for (std::size_t k = 0; k < A.a.size(); ++k) EXPECT_TRUE(same_bits(B.a[k], A.a[k]));
}

// ------------------------------------------------------------ triangular kernels
// A 4 x 4 array holding an upper triangle U (below it NaN) and its mirror.
struct TriangleCase {
  Matrix A;   // the stored array
  Matrix dense;   // the matrix the options describe, with the diagonal they imply
};
TriangleCase triangle(bool upper, bool unit) {
  const int64 n = 4;
  TriangleCase t{Matrix(n, n, n + 1), Matrix(n, n)};
  for (real& v : t.A.a) v = kNaN;
  for (int64 j = 1; j <= n; ++j) {
    for (int64 i = 1; i <= n; ++i) {
      const bool in = upper ? i <= j : i >= j;
      if (!in) continue;
      const real v = (i == j) ? (unit ? kNaN : static_cast<real>(i + 1)) : static_cast<real>((3 * i + 2 * j) % 7 - 3);
      t.A(i, j) = v;
      t.dense(i, j) = (i == j && unit) ? 1.0Q : v;
    }
  }
  return t;
}

TEST(TriangularKernels, ProductMatchesTheDenseMatrixForEveryOption) {
  const vector<real> x0 = {2, -1, 0, 3};
  for (const char* uplo : {"U", "lower"}) {
    for (const char* trans : {"N", "T", "c"}) {
      for (const char* diag : {"N", "u"}) {
        const TriangleCase t = triangle(uplo[0] == 'U', diag[0] == 'u');
        const Matrix op = (trans[0] == 'N') ? t.dense : transpose(t.dense);
        vector<real> want(4, 0.0Q);
        for (int64 i = 1; i <= 4; ++i)
          for (int64 j = 1; j <= 4; ++j) want[i - 1] = want[i - 1] + op(i, j) * x0[j - 1];
        for (int64 inc : {1, -1, 2, -3}) {
          vector<real> xb = strided(x0, inc);
          SQP::DTRMV(uplo, trans, diag, 4, t.A.a.data(), t.A.ld, xb.data(), inc);
          const vector<real> got = unstrided(xb, 4, inc);
          for (int64 i = 0; i < 4; ++i) {
            EXPECT_TRUE(got[i] == want[i]) << uplo << trans << diag << " inc " << inc << " x(" << i + 1 << ")";
          }
          expect_gaps_untouched(xb, inc);
        }
      }
    }
  }
}

// DTRSV undoes DTRMV with the same options, on random triangles of every size.
TEST(TriangularKernels, SolveUndoesProduct) {
  Random r(17);
  for (int64 n : {1, 2, 5, 13, 30}) {
    Matrix A = Matrix::random(n, n, r);
    for (int64 k = 1; k <= n; ++k) A(k, k) = A(k, k) + (A(k, k) < 0 ? -2.0Q : 2.0Q);
    const vector<real> x0 = r.vec(static_cast<std::size_t>(n));
    for (const char* uplo : {"U", "L"}) {
      for (const char* trans : {"N", "T"}) {
        for (const char* diag : {"N", "U"}) {
          for (int64 inc : {1, -2}) {
            vector<real> xb = strided(x0, inc);
            SQP::DTRMV(uplo, trans, diag, n, A.a.data(), A.ld, xb.data(), inc);
            SQP::DTRSV(uplo, trans, diag, n, A.a.data(), A.ld, xb.data(), inc);
            const vector<real> x = unstrided(xb, n, inc);
            for (int64 i = 0; i < n; ++i) {
              EXPECT_TRUE(fort::abs(x[i] - x0[i]) <= 1e-30Q) << uplo << trans << diag << " n " << n;
            }
          }
        }
      }
    }
  }
}

TEST(TriangularKernels, SolveExactWithPowerOfTwoDiagonal) {
  const TriangleCase t = triangle(true, false);
  Matrix A = t.A;
  for (int64 k = 1; k <= 4; ++k) A(k, k) = static_cast<real>(int64{1} << k);
  const vector<real> x0 = {3, -1, 2, 5};
  for (const char* trans : {"N", "T"}) {
    vector<real> x = x0;
    SQP::DTRMV("U", trans, "N", 4, A.a.data(), A.ld, x.data(), 1);
    SQP::DTRSV("U", trans, "N", 4, A.a.data(), A.ld, x.data(), 1);
    for (int64 i = 0; i < 4; ++i) EXPECT_TRUE(x[i] == x0[i]) << trans;
  }
}

// The direct sweeps skip a zero x(j) (no diagonal product or division, no
// column); the transposed sweeps have no skip.
TEST(TriangularKernels, ZeroSkipsAndSpecialValues) {
  Matrix A(2, 2);
  A(1, 1) = 1, A(1, 2) = kNaN, A(2, 2) = kInf, A(2, 1) = kNaN;   // A(2, 1) is outside the upper triangle
  for (real zero : {0.0Q, -0.0Q}) {
    vector<real> x = {1, zero};
    SQP::DTRMV("U", "N", "N", 2, A.a.data(), 2, x.data(), 1);
    EXPECT_TRUE(x[0] == 1.0Q && same_bits(x[1], zero));
    x = {1, zero};
    SQP::DTRMV("U", "T", "N", 2, A.a.data(), 2, x.data(), 1);
    EXPECT_TRUE(fort::isnan(x[1]));
    x = {1, zero};
    SQP::DTRSV("U", "N", "N", 2, A.a.data(), 2, x.data(), 1);
    EXPECT_TRUE(x[0] == 1.0Q && same_bits(x[1], zero));
  }
  // One element: a zero stays put against an infinite or zero diagonal.
  for (real d : {kInf, kNaN, 0.0Q}) {
    real x = -0.0Q;
    SQP::DTRMV("L", "N", "N", 1, &d, 1, &x, 1);
    SQP::DTRSV("L", "N", "N", 1, &d, 1, &x, 1);
    EXPECT_TRUE(is_neg_zero(x));
  }
  // A unit diagonal is never read.
  const real nan_diag = kNaN;
  real x1 = 3;
  SQP::DTRMV("U", "T", "U", 1, &nan_diag, 1, &x1, 1);
  SQP::DTRSV("U", "T", "U", 1, &nan_diag, 1, &x1, 1);
  EXPECT_TRUE(x1 == 3.0Q);
  // A singular triangle is not detected: infinities and NaN are carried on.
  Matrix Z(2, 2);
  Z(1, 1) = 1, Z(1, 2) = 1, Z(2, 2) = 0;
  vector<real> b = {1, 2};
  SQP::DTRSV("U", "N", "N", 2, Z.a.data(), 2, b.data(), 1);
  EXPECT_TRUE(b[1] == kInf && b[0] == -kInf);
  b = {0, 0};
  SQP::DTRSV("U", "T", "N", 2, Z.a.data(), 2, b.data(), 1);
  EXPECT_TRUE(is_pos_zero(b[0]) && fort::isnan(b[1]));
}

TEST(TriangularKernels, EmptyOrderTouchesNothing) {
  real x = kNaN;
  SQP::DTRMV("U", "N", "N", 0, nullptr, 1, &x, 5);
  SQP::DTRSV("L", "T", "U", 0, nullptr, 1, &x, -5);
  EXPECT_TRUE(fort::isnan(x));
}

}  // namespace
