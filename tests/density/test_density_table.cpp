// Interpolation in two-dimensional tables of apparent molar volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "density/solutes_routines.h"

namespace {

using namespace SOLUTES_ROUTINES;
using eraz_test::capture_stop;
using Lines = std::vector<std::string>;

double d(real x) { return static_cast<double>(x); }

// Keys of the shape of the H2SO4 table: uneven square-root molalities and
// temperatures 0, 2, ... 54 degrees Celsius.
const std::vector<real> kX = {0, 0.0123718Q, 0.0247436Q, 0.0371154Q, 0.0494872Q, 0.0618589Q, 0.0742307Q,
                              0.0866025Q, 0.0989743Q, 0.123718Q, 0.148461Q, 0.173205Q, 0.34641016Q, 0.69282032Q,
                              1.03923048Q, 1.38564065Q, 1.73205081Q};
// Builds the 28 temperatures 0, 2, …, 54.
std::vector<real> temperatures() {
  std::vector<real> y;
  for (int t = 0; t <= 54; t += 2) y.push_back(t);
  return y;
}

// A polynomial of degree 5 in each key: six-point interpolation reproduces it.
real f(real x, real y) { return 10 + 3 * x - 2 * x * x * x + x * x * x * x * x + 0.5Q * y - 0.001Q * y * y * y; }

// Stored by temperature, then by x: the value at zero-based x index i and y index j is t[i + 17 *
// j] for the 17 keys of kX.
std::vector<real> table_of(const std::vector<real>& X, const std::vector<real>& Y) {
  std::vector<real> t;
  for (real y : Y)
    for (real x : X) t.push_back(f(x, y));
  return t;
}

TEST(VphiTable, InterpolationReproducesAPolynomialOfDegreeFiveOnEveryPath) {
  const std::vector<real> Y = temperatures();
  const std::vector<real> T = table_of(kX, Y);
  // Exact on both axes, on one of them, on neither; near both ends; the last keys.
  const real cases[][2] = {{0, 0}, {0, 25}, {0.5Q, 0}, {0.5Q, 25}, {0.01Q, 1}, {1.7Q, 53}, {1.73205081Q, 54}};
  for (const auto& c : cases) {
    real v = 0, e = 0;
    VPHIFROMTABLE(T.data(), kX.data(), static_cast<int64>(kX.size()), Y.data(), static_cast<int64>(Y.size()), c[0],
                  c[1], v, e);
    EXPECT_NEAR(d(v), d(f(c[0], c[1])), 1e-24) << d(c[0]) << " " << d(c[1]);
  }
  // Both keys exact: the stored value itself.
  real v = 0, e = 1;
  // kX[12] is x index 12 and 38 lies at y index 19, so the result is T[12 + 17 * 19]; with no
  // interpolation the error estimate e is set to 0.
  VPHIFROMTABLE(T.data(), kX.data(), 17, Y.data(), 28, kX[12], 38, v, e);
  EXPECT_TRUE(v == T[12 + 17 * 19] && e == 0);
}

TEST(VphiTable, WindowsCentreOnTheBracketAndStopAtTheEnds) {
  // For 28 keys a window start stays at 1 near the low end and at 23 near the top, so six points
  // 23 to 28 still fit; between those it sits two below the index, as 12 gives 10.
  const int64 cases[][3] = {{1, 28, 1}, {2, 28, 1}, {3, 28, 1}, {12, 28, 10}, {24, 28, 22}, {25, 28, 23}, {27, 28, 23}};
  for (const auto& c : cases) EXPECT_EQ(GETSTART(c[0], c[1]), c[2]) << c[0];
  const std::vector<real> Y = temperatures();
  EXPECT_EQ(LOCATE(Y.data(), 28, 1), 1);
  // The last key, 54, gives 27, so the bracket 27 to 28 stays inside the table.
  EXPECT_EQ(LOCATE(Y.data(), 28, 54), 27);
  EXPECT_EQ(LOCATE(Y.data(), 28, 26), 14);
  // With keys 24 and 26 at indices 13 and 14, "ODD" picks the nearer one; "EVEN" keeps 13 even at
  // 25.9.
  EXPECT_EQ(GETKEYINDEX(24, 26, 25.5Q, 13, "ODD"), 14);
  EXPECT_EQ(GETKEYINDEX(24, 26, 25, 13, "ODD"), 13);  // midway takes the lower key
  EXPECT_EQ(GETKEYINDEX(24, 26, 25.9Q, 13, "EVEN"), 13);
}

TEST(VphiTable, MisuseEndsTheRunWithItsMessage) {
  const std::vector<real> Y = temperatures();
  // 55 lies past the last key, 54, so LOCATE stops the run.
  EXPECT_EQ(capture_stop([&] { LOCATE(Y.data(), 28, 55); }).records,
            (Lines{"", " Error - the value of x ( 0.550000000E+02) cannot be located in",
                   " the range  0.000000E+00 to  0.540000000E+02. Stop in routine locate."}));
  // The mode must be uppercase; "odd" is rejected.
  EXPECT_EQ(capture_stop([] { GETKEYINDEX(0, 1, 0.5Q, 1, "odd"); }).records,
            (Lines{"", " Error - value of Interp (\"odd \") must be either \"ODD\" or",
                   " \"EVEN\". Stop in routine getKeyIndex."}));
  const real xs[3] = {1, 2, 2}, ys[3] = {1, 2, 3};
  real y = 0, dy = 0;
  // The repeated x value 2 makes a zero denominator, which stops the run.
  const auto s = capture_stop([&] { POLINT(xs, ys, 3, 1.5Q, y, dy); });
  EXPECT_NE(s.status, -1);
  EXPECT_EQ(s.records, (Lines{"", " Error, den = 0 (i =   2, m =   1).", " Stop in routine Polint."}));
}

}  // namespace
