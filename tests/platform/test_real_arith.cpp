// The products, sums, differences and comparisons that the programs form in
// place of the compiler's soft-float routines must be those routines' results
// to the bit: each case is formed both ways, the operators of the test
// program (linked as the programs are) against the library's own routines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/fformat_gfortran.h"
#include "platform/real_arith.h"

namespace {

using real_arith::Bits;
using real_arith::bits_of;
using real_arith::of_bits;
using fformat_test::from_hex_bits;

Bits make(bool negative, unsigned exponent, Bits fraction) {
  return (Bits{negative} << 127) | (Bits{exponent & 0x7fffu} << 112) | (fraction & ((Bits{1} << 112) - 1));
}

std::string hex(real x) {
  const Bits u = bits_of(x);
  char s[40];
  std::snprintf(s, sizeof s, "%016llx%016llx", static_cast<unsigned long long>(u >> 64),
                static_cast<unsigned long long>(u));
  return s;
}

// The three operations of the program (through the operators, which the
// link hands to real_arith) and of the library, on A and B, each result by
// its bits: a NaN is the library's own (the routines hand every case that
// gives one to the library), its sign and payload included. Then the six
// comparisons, as the operators decide them and as the values of the
// routines would, and those values.
struct Mismatch {
  int count = 0;
  std::string first;
};

void compare(real a, real b, Mismatch& m) {
  volatile real va = a, vb = b;  // formed at run time, not folded
  const real ours[3] = {va * vb, va + vb, va - vb};
  const real theirs[3] = {__real___multf3(a, b), __real___addtf3(a, b), __real___subtf3(a, b)};
  static const char* const op[3] = {" * ", " + ", " - "};
  for (int k = 0; k < 3; ++k) {
    if (bits_of(ours[k]) == bits_of(theirs[k])) continue;
    if (m.count++ == 0) m.first = hex(a) + op[k] + hex(b) + " gave " + hex(ours[k]) + ", not " + hex(theirs[k]);
  }
  const bool decided[6] = {va == vb, va != vb, va >= vb, va > vb, va <= vb, va < vb};
  const long library[6] = {__real___eqtf2(a, b), __real___netf2(a, b), __real___getf2(a, b),
                           __real___gttf2(a, b), __real___letf2(a, b), __real___lttf2(a, b)};
  const bool libraryDecides[6] = {library[0] == 0, library[1] != 0, library[2] >= 0,
                                  library[3] > 0,  library[4] <= 0, library[5] < 0};
  const long ourValues[6] = {__wrap___eqtf2(a, b), __wrap___netf2(a, b), __wrap___getf2(a, b),
                             __wrap___gttf2(a, b), __wrap___letf2(a, b), __wrap___lttf2(a, b)};
  static const char* const rel[6] = {" == ", " != ", " >= ", " > ", " <= ", " < "};
  for (int k = 0; k < 6; ++k) {
    if (decided[k] == libraryDecides[k] && ourValues[k] == library[k]) continue;
    if (m.count++ == 0) m.first = hex(a) + rel[k] + hex(b) + " decided otherwise than the library";
  }
}

TEST(RealArith, EdgeOperandsGiveTheLibrarysResults) {
  const real maxNormal = of_bits(make(false, 0x7ffe, ~Bits{0}));
  const real minNormal = of_bits(make(false, 1, 0));
  const real subnormal = of_bits(make(false, 0, Bits{0x1234567} << 40));
  const real inf = of_bits(make(false, 0x7fff, 0));
  const real nan = of_bits(make(false, 0x7fff, Bits{1} << 111));
  const real nanPayload = of_bits(make(false, 0x7fff, (Bits{1} << 111) | 0xabc));
  const real signalling = of_bits(make(false, 0x7fff, 1));  // the library quiets it
  const real one = 1, ulpAboveOne = of_bits(make(false, 16383, 1));
  const real powerBelow = of_bits(make(false, 16383, 0));      // 1
  const real allOnes = of_bits(make(false, 16383, ~Bits{0}));  // 2 - 2^-112
  const std::vector<real> values = {
      0, 1, 2, 3, 0.1Q, 1.0Q / 3, 1e-300Q, 1e300Q, maxNormal, minNormal, subnormal, inf, nan, ulpAboveOne,
      powerBelow, allOnes, 1 + 0x1p-60Q, 1 + 0x1p-112Q, 0x1p-113Q, 0x1p-114Q, 0x1p-115Q, 0x1p-126Q, 0x1p-127Q,
      0x1p-200Q, 0x1p8000Q, 0x1p-8000Q, 0x1p-8180Q, 0x1p8191Q, 0x1.8p8192Q, one + 0x1p-56Q, nanPayload, signalling};
  Mismatch m;
  int cases = 0;
  for (const real a : values)
    for (const real b : values)
      for (const real sa : {1.0Q, -1.0Q})
        for (const real sb : {1.0Q, -1.0Q}) {
          // The sign turned by its bit, so that zeros and NaNs turn too.
          const real x = sa < 0 ? of_bits(bits_of(a) ^ (Bits{1} << 127)) : a;
          const real y = sb < 0 ? of_bits(bits_of(b) ^ (Bits{1} << 127)) : b;
          compare(x, y, m);
          ++cases;
        }
  EXPECT_EQ(m.count, 0) << "first of them: " << m.first;
  EXPECT_EQ(cases, static_cast<int>(values.size() * values.size() * 4));
}

TEST(RealArith, RoundingAtEachBoundaryGivesTheLibrarysResult) {
  // Products, sums and differences whose bits below the result decide it:
  // exactly half-way between two numbers, with the lower neighbour even and
  // odd, and just off half-way either side; half-way but for the one bit
  // that the sticky bit alone keeps, at the top of what each step gathers
  // into it (the product's low part at either place of its leading bit, the
  // sum's alignment, the shift of a sum's carry and of a difference's
  // cancellation); a difference that rounds as its exact value only with a
  // third guard bit. Each gives the bits written here, and so does the
  // library.
  const real ulp = 0x1p-112Q;
  struct Case {
    char op;
    real a, b, expected;
    const char* what;
  };
  const Case cases[] = {
      {'+', 1, ulp / 2, 1, "half-way, 1 even: stays"},
      {'+', 1 + ulp, ulp / 2, 1 + 2 * ulp, "half-way, odd below: up"},
      {'+', 1, ulp / 2 + ulp / 1024, 1 + ulp, "above half-way: up"},
      {'+', 1 + ulp, ulp / 2 - ulp / 1024, 1 + ulp, "below half-way: stays"},
      {'+', 2, -ulp / 2, 2, "2 - 2^-113 lies half-way below 2 (its ulp halves): even is 2"},
      // (1 + 2^-56)^2 = 1 + 2^-55 + 2^-112 exactly; (1 + 2^-56)(1 + 2^-57) =
      // 1 + 3 2^-57 + 2^-113 lies half-way, its lower neighbour even: down;
      // (1 + 2^-112) 1.5 = 1.5 + 2^-112 + 2^-113 lies half-way, its lower
      // neighbour odd: up.
      {'*', 1 + 0x1p-56Q, 1 + 0x1p-56Q, 1 + 0x1p-55Q + 0x1p-112Q, "exact"},
      {'*', 1 + 0x1p-56Q, 1 + 0x1p-57Q, 1 + 3 * 0x1p-57Q, "half-way, even below: down"},
      {'*', 1 + ulp, 1.5Q, 1.5Q + 2 * ulp, "half-way, odd below: up"},
      // (1 + 2^-20)(1 + 2^-93 + 2^-108) lies 2^-128 above half-way: the
      // highest of the product's bits that the sticky bit gathers when the
      // product is below 2.
      {'*', from_hex_bits("3fff0000100000000000000000000000"), from_hex_bits("3fff0000000000000000000000080010"),
       from_hex_bits("3fff0000100000000000000000080011"), "the top sticky bit of a product below 2"},
      // (1.5 + 2^-109)(1.625 + 2^-18) = 2.4375 + 2^-18 + 2^-19 + 2^-109 +
      // 2^-110 + 2^-112 + 2^-127: half-way (the ulp is 2^-111) but for
      // 2^-127, the highest sticky bit when the product is 2 or more.
      {'*', from_hex_bits("3fff8000000000000000000000000008"), from_hex_bits("3fffa000400000000000000000000000"),
       from_hex_bits("40003800300000000000000000000007"), "the top sticky bit of a product of 2 or more"},
      // 1 + (2^-113 + 2^-125): the alignment leaves 2^-125 to the sticky bit
      // alone, the highest bit it gathers there.
      {'+', 1, from_hex_bits("3f8e0010000000000000000000000000"), 1 + ulp, "the top sticky bit of an alignment"},
      // (2 - 2^-112) + (2^-111 + 2^-200) = 2 + 2^-112 + 2^-200 carries to 2
      // and lies above half-way by the sticky bit alone, which the carry's
      // shift must keep.
      {'+', 2 - ulp, 0x1p-111Q + 0x1p-200Q, 2 + 2 * ulp, "the sticky bit through a carry"},
      // 1 - (2^-114 + 2^-226) lies below half-way under 1 by the sticky bit
      // alone, which the cancellation's shift must keep: 1 - 2^-113. So near
      // an operand that lies 114 binary places below, the smaller operand
      // still counts.
      {'-', 1, 0x1p-114Q + 0x1p-226Q, 1 - ulp / 2, "the sticky bit through a cancellation"},
      // 1.5 - (2^-113 + 2^-200) lies below half-way by the sticky bit alone,
      // which the difference must take away with the rest of its operand:
      // 1.5 - 2^-112.
      {'-', 1.5Q, 0x1p-113Q + 0x1p-200Q, 1.5Q - ulp, "the sticky bit taken away"},
      // (1.5 + 2^-112) - (2^-113 - 2^-124 + 2^-200) lies above half-way by
      // 2^-124 - 2^-200, less than the lowest guard bit, whose place the
      // difference shares with the sticky bit: up.
      {'-', 1.5Q + ulp, 0x1p-113Q - 0x1p-124Q + 0x1p-200Q, 1.5Q + ulp, "the lowest place of a difference"},
      // (1 + 2^-112) - 2^113 = -(2^113 - 1 - 2^-112): two guard bits round it
      // to -(2^113 - 2), three or more to -(2^113 - 1).
      {'-', 1 + ulp, 0x1p113Q, from_hex_bits("c06fffffffffffffffffffffffffffff"), "a third guard bit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + hex(c.a) + " " + c.op + " " + hex(c.b));
    volatile real a = c.a, b = c.b;
    const real ours = c.op == '*' ? a * b : c.op == '+' ? a + b : a - b;
    const real library = c.op == '*'   ? __real___multf3(c.a, c.b)
                         : c.op == '+' ? __real___addtf3(c.a, c.b)
                                       : __real___subtf3(c.a, c.b);
    EXPECT_EQ(hex(ours), hex(c.expected));
    EXPECT_EQ(hex(library), hex(c.expected));
  }
}

TEST(RealArith, RandomOperandsGiveTheLibrarysResults) {
  // Operands drawn over the whole range and near its ends, and pairs that
  // cancel, nearly cancel, or lie any number of binary places apart (the
  // sums' alignment), each formed by the three operations.
  std::mt19937_64 draw(20261215);
  auto any = [&] { return (Bits{draw()} << 64) | draw(); };
  auto operand = [&]() -> real {
    Bits u = any();
    const Bits fraction = u & ((Bits{1} << 112) - 1);
    const bool negative = (u >> 127) != 0;
    switch (draw() % 6) {
      case 0: return of_bits(make(negative, static_cast<unsigned>(draw() % 3), fraction));  // zero, subnormal, smallest
      case 1: return of_bits(make(negative, 0x7ffd + static_cast<unsigned>(draw() % 3), fraction));  // huge, inf, NaN
      case 2: return of_bits(make(negative, 16383 - 150 + static_cast<unsigned>(draw() % 300), fraction));
      case 3: return of_bits(make(negative, 16383, fraction | ((Bits{1} << 112) - 1 - (draw() % 4))));
      case 4: return of_bits(make(negative, 8192 + static_cast<unsigned>(draw() % 16384),
                                  Bits{draw() % 8} << (draw() % 110)));  // few bits: exact results, ties
      default: return of_bits(u);
    }
  };
  auto near = [&](real a) -> real {
    Bits u = bits_of(a);
    switch (draw() % 4) {
      case 0: return of_bits((u ^ (Bits{1} << 127)) + static_cast<Bits>(static_cast<std::int64_t>(draw() % 9) - 4));
      case 1: return of_bits((u ^ (Bits{1} << 127)) + (Bits{draw() % (1u << 20)} << (draw() % 100)));
      case 2: {
        const unsigned e = static_cast<unsigned>(u >> 112) & 0x7fff;
        return of_bits(make((u >> 127) == 0, e + static_cast<unsigned>(draw() % 261) - 130, u));
      }
      default: return of_bits(u + static_cast<Bits>(static_cast<std::int64_t>(draw() % 9) - 4));
    }
  };
  Mismatch m;
  for (int i = 0; i < 1000000; ++i) {
    const real a = operand();
    compare(a, (i & 1) != 0 ? operand() : near(a), m);
  }
  EXPECT_EQ(m.count, 0) << "first of them: " << m.first;
}

TEST(RealArith, OnlyTheCommonCaseIsTakenHere) {
  // Where either operand is neither a normal number nor a zero, or the
  // result is not a normal number (overflow, underflow), the routines leave
  // the case to the library; a zero with any finite number, a subnormal one
  // too, they take themselves (the result is exact). A comparison leaves
  // NaNs alone to the library.
  Bits out = 7;
  const Bits one = bits_of(1.0Q), zero = bits_of(0.0Q), negZero = bits_of(-0.0Q);
  const Bits huge = make(false, 0x7ffe, 0), tiny = make(false, 1, 0), sub = make(false, 0, 1);
  const Bits inf = make(false, 0x7fff, 0);
  EXPECT_FALSE(real_arith::multiply(huge, huge, out));
  EXPECT_FALSE(real_arith::multiply(tiny, bits_of(0.5Q), out));
  EXPECT_FALSE(real_arith::multiply(sub, one, out));
  EXPECT_FALSE(real_arith::multiply(zero, inf, out));
  EXPECT_FALSE(real_arith::add(huge, huge, out));
  EXPECT_FALSE(real_arith::add(tiny, make(true, 1, 1), out));  // tiny - (tiny + ulp): subnormal
  EXPECT_FALSE(real_arith::add(inf, one, out));
  EXPECT_EQ(out, Bits{7});
  ASSERT_TRUE(real_arith::multiply(negZero, one, out));
  EXPECT_EQ(out, negZero);
  ASSERT_TRUE(real_arith::add(negZero, negZero, out));
  EXPECT_EQ(out, negZero);
  ASSERT_TRUE(real_arith::add(one, one ^ (Bits{1} << 127), out));
  EXPECT_EQ(out, zero);
  ASSERT_TRUE(real_arith::multiply(sub, negZero, out));
  EXPECT_EQ(out, negZero);
  ASSERT_TRUE(real_arith::add(zero, sub ^ (Bits{1} << 127), out));
  EXPECT_EQ(out, sub ^ (Bits{1} << 127));
  int order = 7;
  EXPECT_FALSE(real_arith::compare(make(false, 0x7fff, 1), one, order));
  EXPECT_FALSE(real_arith::compare(one, make(true, 0x7fff, Bits{1} << 111), order));
  EXPECT_EQ(order, 7);
  ASSERT_TRUE(real_arith::compare(negZero, zero, order));
  EXPECT_EQ(order, 0);
  ASSERT_TRUE(real_arith::compare(make(true, 0x7fff, 0), sub, order));
  EXPECT_EQ(order, -1);
}

}  // namespace
