/*
 * Checks the fort helpers on the real type against worked values: integer powers, conversions to
 * integers, sign, mod, min and max, the model constants, and decimal text parsing.
 */
#include <gtest/gtest.h>

#include "platform/real.h"

namespace {

TEST(Real, IntegerPowersFollowTheRuntimeOrder) {
  // Negative exponents invert the base first, then multiply.
  const real x = 1.1Q;
  // The reciprocal is formed once, so the expected value uses the same invert-then-multiply
  // grouping that exact == needs.
  real inv = 1.0Q / x;
  EXPECT_TRUE(fort::ipow(x, -3) == inv * (inv * inv));
  EXPECT_TRUE(fort::ipow(x, 0) == 1.0Q);
  EXPECT_TRUE(fort::ipow(x, 5) == x * ((x * x) * (x * x)));
  EXPECT_EQ(fort::ipow(int64{2}, int64{10}), 1024);
  // With integers, 2 to the power -1 truncates to 0, while -1 to the power -3 stays -1.
  EXPECT_EQ(fort::ipow(int64{2}, int64{-1}), 0);
  EXPECT_EQ(fort::ipow(int64{-1}, int64{-3}), -1);
}

TEST(Real, NearestIntegerRoundsHalvesAwayFromZero) {
  EXPECT_EQ(fort::nint(2.5Q), 3);
  EXPECT_EQ(fort::nint(-2.5Q), -3);
  EXPECT_EQ(fort::int_(-2.7Q), -2);
  EXPECT_TRUE(fort::anint(-0.5Q) == -1.0Q);
  EXPECT_TRUE(fort::aint(-0.5Q) == 0.0Q);
  // Out of range and NaN saturate instead of undefined behaviour.
  EXPECT_EQ(fort::nint(1e30Q), INT64_MAX);
  EXPECT_EQ(fort::int_(-1e30Q), INT64_MIN);
  // A NaN converts to 0.
  EXPECT_EQ(fort::nint(__builtin_nanq("")), 0);
}

TEST(Real, SignModMinMax) {
  EXPECT_TRUE(fort::sign(3.0Q, -0.0Q) == -3.0Q);
  // Here -7.5 = -3*2 - 1.5, so mod keeps the dividend's sign; modulo uses -4*2 + 0.5, taking the
  // divisor's sign.
  EXPECT_TRUE(fort::mod(-7.5Q, 2.0Q) == -1.5Q);
  EXPECT_TRUE(fort::modulo(-7.5Q, 2.0Q) == 0.5Q);
  EXPECT_EQ(fort::mod(int64{-7}, int64{2}), -1);
  EXPECT_EQ(fort::modulo(int64{-7}, int64{2}), 1);
  real nan = __builtin_nanq("");
  // A NaN operand is passed over in favour of the other.
  EXPECT_TRUE(fort::max(nan, 1.0Q) == 1.0Q);
  EXPECT_TRUE(fort::min(2.0Q, 1.0Q, 3.0Q) == 1.0Q);
}

TEST(Real, ModelNumbers) {
  EXPECT_TRUE(fort::EPSILON == fort::ipow(2.0Q, -112));
  EXPECT_TRUE(fort::TINY == FLT128_MIN);
  EXPECT_TRUE(fort::HUGE == FLT128_MAX);
  EXPECT_EQ(fort::DIGITS, FLT128_MANT_DIG);
}

TEST(Real, DecimalConversionIsCorrectlyRounded) {
  struct Case {
    const char* text;
    real expect;
  } cases[] = {
      {"8.3144", 8.3144Q},
      {"0.1", 0.1Q},
      {"-1.5D2", -150.0Q},
      {"2.5d-1", 0.25Q},
      {"1q3", 1000.0Q},
      {"4.016539432984144", 4.016539432984144Q},
      {"18.0152E0", 18.0152Q},
  };
  for (const auto& c : cases) {
    real v = 0;
    // D, d and q exponent letters parse like E.
    ASSERT_TRUE(fort::parse_real(c.text, v)) << c.text;
    EXPECT_TRUE(v == c.expect) << c.text;
  }
  for (const char* bad : {"", "+", ".", "1e", "0x10", "inf", "nan", "1.5+3", "1 2"}) {
    real v = 7;
    EXPECT_FALSE(fort::parse_real(bad, v)) << bad;
    // A rejected text leaves the output untouched.
    EXPECT_TRUE(v == 7.0Q);
  }
}

}  // namespace
