// Vector kernels: traversal order under every kind of increment, the exact
// fast paths (signed zeros, NaN, infinities) and the magnitude searches.
#include <gtest/gtest.h>

#include <vector>

#include "optimiser/sqp_vector.h"
#include "sqp_test_util.h"

namespace {

using namespace sqp_test;
using std::vector;

TEST(VectorKernels, TwoNamesRunOneBody) {
  EXPECT_EQ(&SQP::DCOPY, &SQP::LACOPY);
  EXPECT_EQ(&SQP::DSWAP, &SQP::LASWAP);
  EXPECT_EQ(&SQP::DSCAL, &SQP::LASCAL);
  EXPECT_EQ(&SQP::DAXPY, &SQP::LAAXPY);
  EXPECT_EQ(&SQP::DDOT, &SQP::LADOTP);
  EXPECT_EQ(&SQP::IDAMAX, &SQP::LAIMAX);
}

// Element i of a vector with a negative increment sits at the far end; with
// increment 0 every step lands on the first element.
TEST(VectorKernels, IncrementsPlaceTheElements) {
  struct Case {
    const char* what;
    int64 incx, incy;
    vector<real> y_expected;   // Y after DCOPY of x = (1, 2, 3) into Y = (0, 0, 0, 0, 0)
  };
  const Case cases[] = {
      {"unit", 1, 1, {1, 2, 3, 0, 0}},
      {"reversed source", -1, 1, {3, 2, 1, 0, 0}},
      {"reversed destination", 1, -1, {3, 2, 1, 0, 0}},
      {"both reversed", -1, -1, {1, 2, 3, 0, 0}},
      {"destination stride 2", 1, 2, {1, 0, 2, 0, 3}},
      {"destination stride -2", 1, -2, {3, 0, 2, 0, 1}},
      {"destination increment 0 keeps the last", 1, 0, {3, 0, 0, 0, 0}},
      {"source increment 0 repeats x(1)", 0, 1, {1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const vector<real> x = {1, 2, 3};
    vector<real> y(5, 0.0Q);
    SQP::DCOPY(3, x.data(), c.incx, y.data(), c.incy);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_TRUE(y[k] == c.y_expected[k]) << c.what << " position " << k + 1;
  }
}

TEST(VectorKernels, SwapWithZeroIncrementsExchangesNTimes) {
  real x = 1.0Q, y = 2.0Q;
  SQP::DSWAP(3, &x, 0, &y, 0);
  EXPECT_TRUE(x == 2.0Q && y == 1.0Q);
  SQP::DSWAP(2, &x, 0, &y, 0);
  EXPECT_TRUE(x == 2.0Q && y == 1.0Q);
  vector<real> a = {1, 2, 3}, b = {4, 5, 6};
  SQP::DSWAP(3, a.data(), 1, b.data(), -1);
  EXPECT_TRUE(a[0] == 6.0Q && a[2] == 4.0Q && b[0] == 3.0Q && b[2] == 1.0Q);
}

TEST(VectorKernels, NonPositiveLengthTouchesNothing) {
  for (int64 n : {0, -1}) {
    vector<real> x = {kNaN, 1}, y = {2, 3};
    SQP::DCOPY(n, x.data(), 1, y.data(), 1);
    SQP::DAXPY(n, 2.0Q, x.data(), 1, y.data(), 1);
    SQP::DSCAL(n, 0.0Q, x.data(), 1);
    SQP::LAFILL(n, 7.0Q, y.data(), 1);
    EXPECT_TRUE(fort::isnan(x[0]) && y[0] == 2.0Q && y[1] == 3.0Q);
    EXPECT_TRUE(is_pos_zero(SQP::DDOT(n, x.data(), 1, y.data(), 1)));
    EXPECT_EQ(SQP::IDAMAX(n, x.data(), 1), 0);
    EXPECT_EQ(SQP::LARANK(n, y.data(), 1, 0.0Q), 0);
    real xmax = 9, xmin = 9;
    SQP::LAAMNX(n, y.data(), 1, xmax, xmin);
    EXPECT_TRUE(is_pos_zero(xmax) && is_pos_zero(xmin));
  }
}

// DSCAL decides once per call: zero stores +0 without reading, -1 flips the
// sign bit only, 1 leaves every bit, anything else multiplies.
TEST(VectorKernels, ScalingFastPaths) {
  const real payload_nan = __builtin_nanq("5");
  {
    vector<real> x = {kNaN, -kInf, -1.5Q};
    SQP::DSCAL(3, -0.0Q, x.data(), 1);
    for (real v : x) EXPECT_TRUE(is_pos_zero(v));
  }
  {
    vector<real> x = {0.0Q, payload_nan, -kInf};
    SQP::DSCAL(3, -1.0Q, x.data(), 1);
    EXPECT_TRUE(is_neg_zero(x[0]));
    EXPECT_EQ(bits(x[1]).hi, bits(payload_nan).hi ^ (std::uint64_t{1} << 63));
    EXPECT_EQ(bits(x[1]).lo, bits(payload_nan).lo);
    EXPECT_TRUE(x[2] == kInf);
  }
  {
    vector<real> x = {-0.0Q, payload_nan};
    SQP::DSCAL(2, 1.0Q, x.data(), 1);
    EXPECT_TRUE(is_neg_zero(x[0]));
    EXPECT_TRUE(same_bits(x[1], payload_nan));
  }
  {
    vector<real> x = {3.0Q, 0.0Q};
    SQP::DSCAL(2, kNaN, x.data(), 1);   // a NaN multiplier differs from 1
    EXPECT_TRUE(fort::isnan(x[0]) && fort::isnan(x[1]));
  }
}

TEST(VectorKernels, FillAndScaledCopyStorePositiveZero) {
  vector<real> x(3, 5.0Q);
  SQP::LAFILL(3, -0.0Q, x.data(), 1);
  for (real v : x) EXPECT_TRUE(is_pos_zero(v));
  SQP::LAFILL(2, kNaN, x.data(), 2);
  EXPECT_TRUE(fort::isnan(x[0]) && is_pos_zero(x[1]) && fort::isnan(x[2]));

  const vector<real> src = {kNaN, kInf, -2.0Q};
  vector<real> y(3, 9.0Q);
  SQP::LASCPY(3, 0.0Q, src.data(), 1, y.data(), -1);
  for (real v : y) EXPECT_TRUE(is_pos_zero(v));
  SQP::LASCPY(3, -2.0Q, src.data() + 2, 0, y.data(), 1);
  for (real v : y) EXPECT_TRUE(v == 4.0Q);

  int64 iv[4] = {0, 0, 0, 0};
  SQP::LAIFIL(2, -7, iv, 3);
  EXPECT_TRUE(iv[0] == -7 && iv[1] == 0 && iv[3] == -7);
  int64 jv[3] = {0, 0, 0};
  SQP::LAICPY(3, iv, -1, jv, 1);   // pairs x_1 = iv[2] with jv[0]
  EXPECT_TRUE(jv[0] == 0 && jv[1] == 0 && jv[2] == -7);
}

TEST(VectorKernels, UpdateWithZeroMultiplierReadsNothing) {
  const vector<real> x = {kNaN, kInf};
  vector<real> y = {-0.0Q, 1.0Q};
  SQP::DAXPY(2, -0.0Q, x.data(), 1, y.data(), 1);
  EXPECT_TRUE(is_neg_zero(y[0]) && y[1] == 1.0Q);
  const vector<real> x2 = {1, 2, 3};
  vector<real> y2 = {10, 20, 30};
  SQP::DAXPY(3, 2.0Q, x2.data(), -1, y2.data(), 1);
  EXPECT_TRUE(y2[0] == 16.0Q && y2[1] == 24.0Q && y2[2] == 32.0Q);
}

TEST(VectorKernels, DiagonalScaling) {
  const real d[3] = {2.0Q, 3.0Q, 4.0Q};
  vector<real> x = {1, 1, 1};
  SQP::LADSCL(3, d, 1, x.data(), -1);   // d_1 meets the last stored element
  EXPECT_TRUE(x[0] == 4.0Q && x[1] == 3.0Q && x[2] == 2.0Q);
  vector<real> z = {kNaN, 5.0Q, -1.0Q};
  const real zero = 0.0Q;
  SQP::LADSCL(3, &zero, 0, z.data(), -1);   // scaled by d(1) through DSCAL: +0 everywhere
  for (real v : z) EXPECT_TRUE(is_pos_zero(v));
  real one = 3.0Q;
  SQP::LADSCL(3, d, 1, &one, 0);   // three rounded products into x(1)
  EXPECT_TRUE(one == 72.0Q);
}

// The sum runs from +0 in element order: a reordering would change these.
TEST(VectorKernels, DotProductOrderAndZeros) {
  const vector<real> x = {1.0Q, 0x1p-113Q, -1.0Q};
  const vector<real> ones = {1, 1, 1};
  EXPECT_TRUE(is_pos_zero(SQP::DDOT(3, x.data(), 1, ones.data(), 1)));
  EXPECT_TRUE(SQP::DDOT(3, x.data(), -1, ones.data(), 1) == 0x1p-113Q);
  const vector<real> a = {0.0Q, -0.0Q}, b = {-1.0Q, 1.0Q};
  EXPECT_TRUE(is_pos_zero(SQP::DDOT(2, a.data(), 1, b.data(), 1)));
}

TEST(VectorKernels, IndexOfLargestMagnitude) {
  struct Case {
    vector<real> x;
    int64 inc;
    int64 expected;
  };
  const Case cases[] = {
      {{3, -5, 5}, 1, 2},                 // ties keep the first index
      {{3, -5, 5}, -1, 1},                // element 1 is the last stored
      {{kNaN, 5, 7}, 1, 1},               // a NaN first element is never displaced
      {{1, kNaN, 2}, 1, 3},               // a later NaN is never chosen
      {{1, 9, 2, 8}, 0, 1},
      {{1, 9, 2, 8, 4}, 2, 3},            // positions 1, 3, 5
  };
  for (const Case& c : cases) {
    const int64 n = c.inc == 2 ? 3 : static_cast<int64>(c.x.size());
    EXPECT_EQ(SQP::IDAMAX(n, c.x.data(), c.inc), c.expected);
  }
  EXPECT_EQ(SQP::IDAMAX(1, nullptr, 1), 1);   // one element is not read
}

TEST(VectorKernels, LargestAndSmallestMagnitude) {
  struct Case {
    vector<real> x;
    int64 n, inc;
    real xmax, xmin;
  };
  const Case cases[] = {
      {{-3, 1, kNaN, -7}, 4, 1, 7, 1},
      {{kNaN, -2, 4}, 3, 1, 4, 2},        // a NaN first element gives way
      {{-6}, 1, 0, 6, 6},
      {{1, 100, -2, 100, 5}, 3, 2, 5, 1},
  };
  for (const Case& c : cases) {
    real xmax = 0, xmin = 0;
    SQP::LAAMNX(c.n, c.x.data(), c.inc, xmax, xmin);
    EXPECT_TRUE(xmax == c.xmax && xmin == c.xmin) << str(xmax) << " " << str(xmin);
  }
}

TEST(VectorKernels, LeadingNonNegligibleCount) {
  struct Case {
    const char* what;
    vector<real> x;
    real tol;
    int64 expected;
  };
  const Case cases[] = {
      {"zero first element", {0, 1, 2}, 0.0Q, 0},
      {"TOL 0 counts up to the first zero", {3, -1, 0, 5}, 0.0Q, 2},
      {"TOL 1 rejects the first element", {3, 2, 1}, 1.0Q, 0},
      {"nothing negligible", {1, 2, 3}, 0.5Q, 3},
      {"measured against the largest so far", {1, 4, 1}, 0.3Q, 2},
      {"negative TOL is the machine precision", {1, 0x1p-112Q, 0x1p-111Q}, -1.0Q, 1},
      {"TOL 0 keeps what the precision drops", {1, 0x1p-112Q}, 0.0Q, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SQP::LARANK(static_cast<int64>(c.x.size()), c.x.data(), 1, c.tol), c.expected) << c.what;
  }
  // The diagonal of a 3 x 3 factor, walked with the leading dimension plus one.
  const real R[9] = {4, 0, 0, 1, 2, 0, 1, 1, 0};
  EXPECT_EQ(SQP::LARANK(3, R, 4, 0.0Q), 2);
}

}  // namespace
