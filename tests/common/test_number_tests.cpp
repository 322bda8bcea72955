/*
 * Checks the tolerant comparisons EQUAL, GREATER, GREATEREQ, LESS and LESSEQ of NUMBER_TESTS in
 * two ways: against a table of chosen operands, and against every pair drawn from a grid of values
 * and tolerances. The helper compare calls all five routines, either with or without an explicit
 * tolerance, so the default form and the explicit form are both checked through one path. The
 * table expects a tolerance that grows with the size of the operands. It also expects EPS 0 to be
 * exact and a NaN to make all five false.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/number_tests.h"

namespace {

using namespace NUMBER_TESTS;

struct Outcome {
  bool eq, gt, ge, lt, le;
};

// When eps is empty, each routine is called without a tolerance, so its own default applies; an
// empty optional is never passed on as zero.
Outcome compare(real x, real y, std::optional<real> eps) {
  if (eps) return {EQUAL(x, y, *eps), GREATER(x, y, *eps), GREATEREQ(x, y, *eps), LESS(x, y, *eps), LESSEQ(x, y, *eps)};
  return {EQUAL(x, y), GREATER(x, y), GREATEREQ(x, y), LESS(x, y), LESSEQ(x, y)};
}

struct Case {
  const char* what;
  real x, y;
  std::optional<real> eps;
  bool eq, gt, lt;  // GREATEREQ and LESSEQ follow from these
};

TEST(NumberTests, ToleranceIsRelativeToTheSum) {
  const real nan = __builtin_nanq("");
  const Case cases[] = {
      {"zeros", 0, 0, std::nullopt, true, false, false},
      {"adjacent values are equal", 1, 1 + 0x1p-112Q, std::nullopt, true, false, false},
      {"four ulps apart are not", 1 + 0x1p-110Q, 1, std::nullopt, false, true, false},
      {"X = -Y: exact sign test", 3, -3, std::nullopt, false, true, false},
      {"X = -Y, negative X", -0x1p-200Q, 0x1p-200Q, std::nullopt, false, false, true},
      {"EPS 2 makes any X equal to 0", 5, 0, 2.0Q, true, false, false},
      {"EPS 3 as well", -7, 0, 3.0Q, true, false, false},
      {"EPS just below 2 does not", 5, 0, 1.99Q, false, true, false},
      {"EPS 0 is exact", 1, 1 + 0x1p-112Q, 0.0Q, false, false, true},
      {"EPS 1e-6 inside", 1, 1.0000005Q, 1.0e-6Q, true, false, false},
      {"EPS 1e-6 outside", 1, 1.0000011Q, 1.0e-6Q, false, false, true},
      {"opposite signs shrink the tolerance", 1, -1.0e-3Q, 2.0Q, false, true, false},
      {"NaN first", nan, 1, std::nullopt, false, false, false},
      {"NaN second", 1, nan, 1.0e-6Q, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = compare(c.x, c.y, c.eps);
    EXPECT_EQ(o.eq, c.eq);
    EXPECT_EQ(o.gt, c.gt);
    EXPECT_EQ(o.lt, c.lt);
    // GREATEREQ and LESSEQ are expected to equal EQUAL or'ed with the strict test. A NaN is false
    // for all three, so it must also fail both of these.
    EXPECT_EQ(o.ge, c.eq || c.gt);
    EXPECT_EQ(o.le, c.eq || c.lt);
  }
}

TEST(NumberTests, ExactlyOneOfEqualGreaterLessHoldsForFiniteOperands) {
  const real values[] = {0, -0.0Q, 1, -1, 1 + 0x1p-112Q, 1 - 0x1p-113Q, 2.5Q, -2.5Q, 1e-300Q, 1e300Q, 0x1p-16494Q};
  const std::optional<real> tolerances[] = {std::nullopt, 0.0Q, 0x1p-102Q, 1.0e-6Q, 2.0Q, 10.0Q};
  for (real x : values)
    for (real y : values)
      for (const auto& eps : tolerances) {
        const Outcome o = compare(x, y, eps);
        // For finite operands, whatever the tolerance, exactly one of the three outcomes must
        // hold. The grid includes negative zero, a subnormal and values a single unit in the last
        // place apart.
        EXPECT_EQ(int(o.eq) + int(o.gt) + int(o.lt), 1);
      }
}

}  // namespace
