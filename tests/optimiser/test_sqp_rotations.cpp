// Safe norms, the guarded quotient, plane rotations and reflections.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_rotations.h"
#include "optimiser/sqp_rotseq.h"
#include "sqp_test_util.h"

namespace {

using namespace sqp_test;
using std::vector;

const real FLMAX = 1.0Q / SQP::MCHTNY();

// ------------------------------------------------------------ norms
TEST(Norms, EuclideanNormCases) {
  struct Case {
    const char* what;
    vector<real> x;
    int64 n, inc;
    real expected;
  };
  const Case cases[] = {
      {"empty", {7}, 0, 1, 0},
      {"negative length", {7}, -2, 1, 0},
      {"one element, any increment", {-3}, 1, 0, 3},
      {"3-4-5 exactly", {3, 4}, 2, 1, 5},
      {"zeros", {0, -0.0Q, 0}, 3, 1, 0},
      {"stride skips the gaps", {3, 99, 4}, 2, 2, 5},
      {"clamped at the optimiser's largest number", {1e308Q, 1e308Q}, 2, 1, FLMAX},
      {"no overflow below the clamp", {1e300Q, 1e300Q, 1e300Q, 1e300Q}, 4, 1, 2e300Q},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SQP::DNRM2(c.n, c.x.data(), c.inc) == c.expected) << c.what;
    EXPECT_TRUE(SQP::LANRM2(c.n, c.x.data(), c.inc) == c.expected) << c.what;
  }
}

TEST(Norms, ScaledSumOfSquaresSteps) {
  real scale = 0, ssq = 1;
  const real three = 3, four = 4;
  SQP::LASSQU(1, &three, 1, scale, ssq);
  EXPECT_TRUE(scale == 3.0Q && ssq == 1.0Q);
  SQP::LASSQU(1, &four, 1, scale, ssq);
  EXPECT_TRUE(scale == 4.0Q && ssq == 1.5625Q);
  SQP::LASSQU(1, &four, 1, scale, ssq);   // an element equal to the scale adds exactly 1
  EXPECT_TRUE(scale == 4.0Q && ssq == 2.5625Q);
  real s2 = 0, q2 = 42;
  const real zeros[3] = {0, 0, 0};
  SQP::LASSQU(3, zeros, 1, s2, q2);   // all zero: the entry values stay
  EXPECT_TRUE(s2 == 0.0Q && q2 == 42.0Q);
  EXPECT_TRUE(SQP::LANORM(4.0Q, 1.5625Q) == 5.0Q);
  EXPECT_TRUE(SQP::LANORM(1e300Q, 1e20Q) == FLMAX);
}

// The norm agrees with the plain square root of the sum of squares, and does
// not depend on the order or signs of the elements beyond rounding.
TEST(Norms, AgreesWithPlainSumAndIgnoresOrderAndSign) {
  Random r(11);
  for (int n = 2; n <= 40; n += 7) {
    vector<real> x = r.vec(static_cast<std::size_t>(n));
    real plain = 0;
    for (real v : x) plain = plain + v * v;
    plain = fort::sqrt(plain);
    const real nrm = SQP::DNRM2(n, x.data(), 1);
    EXPECT_TRUE(fort::abs(nrm - plain) <= 1e-32Q * plain) << n;
    std::reverse(x.begin(), x.end());
    for (std::size_t k = 0; k < x.size(); k += 2) x[k] = -x[k];
    EXPECT_TRUE(fort::abs(SQP::DNRM2(n, x.data(), 1) - nrm) <= 1e-32Q * nrm) << n;
  }
}

// The norms of the leading parts of one vector, asked for with lengths that
// do not fall, carry one scaled sum of squares on: each is LANRM2 of its
// part to the last bit, with zeros, a largest element late, a single
// element and parts past the clamp among them; a length below the last
// one asked is formed afresh. The first element that counts sets the scale
// and a sum of 1 for any finite entry sum (the 1 + SUMSQ (0/x)^2 of the
// other elements), while an infinite or NaN entry sum stays NaN.
TEST(Norms, LeadingPartsAreTheNormsOfEachPart) {
  Random r(29);
  vector<vector<real>> vectors = {r.vec(12), {0, 0, 3, 0, 4, 1e-20Q, 7e5Q, 0}, {1e308Q, 1e308Q, 5, 1e308Q}};
  vectors[0][9] = 1e30Q;
  const vector<vector<int64>> lengths = {{0, 1, 2, 2, 5, 12}, {1, 3, 4, 8}, {2, 3, 4}, {-1, 4, 6, 3, 12}};
  for (std::size_t v = 0; v < vectors.size(); ++v)
    for (const auto& ns : lengths) {
      SQP::LeadingNorms norms(vectors[v].data());
      for (const int64 n : ns) {
        if (n > static_cast<int64>(vectors[v].size())) continue;
        EXPECT_TRUE(norms(n) == SQP::LANRM2(n, vectors[v].data(), 1)) << v << " " << n;
      }
    }
  const real five = 5, INF = 1 / real(0);
  for (const real entry : {real(0), real(1), real(-2.5Q), 1e4000Q, INF, -INF, fort::sqrt(real(-1))}) {
    real scale = 0, ssq = entry;
    SQP::LASSQU(1, &five, 1, scale, ssq);
    const real want = 1 + entry * ((0 / five) * (0 / five));
    EXPECT_TRUE(scale == 5 && (ssq == want || (ssq != ssq && want != want))) << fort::to_string(entry);
  }
}

TEST(Norms, GuardedQuotient) {
  struct Case {
    real a, b, expected;
    bool fail;
  };
  const Case cases[] = {
      {1, 0, FLMAX, true},
      {-1, 0, -FLMAX, true},
      {-1, -0.0Q, -FLMAX, true},      // the sign comes from A alone
      {0, 0, 0, true},
      {0, 5, 0, false},
      {6, 3, 2, false},
      {1e300Q, 1e-10Q, FLMAX, true},
      {-1e300Q, 1e-10Q, -FLMAX, true},
      {1e300Q, -1e-10Q, -FLMAX, true},
      {-1e300Q, -1e-10Q, FLMAX, true},
      {1e-300Q, 1e10Q, 0, false},     // below the smallest number: flushed, no failure
      {1e-300Q, 0.5Q, 2e-300Q, false},
  };
  for (const Case& c : cases) {
    bool fail = !c.fail;
    const real q = SQP::LADIVG(c.a, c.b, fail);
    EXPECT_TRUE(q == c.expected) << str(c.a) << " / " << str(c.b) << " gave " << str(q);
    EXPECT_EQ(fail, c.fail) << str(c.a) << " / " << str(c.b);
  }
}

// ------------------------------------------------------------ rotations
void expect_near(real got, real want, real rel, const char* what) {
  EXPECT_TRUE(fort::abs(got - want) <= rel * fort::abs(want))
      << what << ": " << str(got) << " vs " << str(want);
}

TEST(Rotations, GenerateCases) {
  struct Case {
    real a, b;
    real c, s, a_out, b_out;
  };
  const Case cases[] = {
      {3, 4, 0.6Q, 0.8Q, 5, 4.0Q / 3.0Q},
      {-3, 4, 0.6Q, -0.8Q, -5, -4.0Q / 3.0Q},
      {-4, -3, 0.8Q, 0.6Q, -5, 0.75Q},
  };
  for (const Case& c : cases) {
    real a = c.a, b = c.b, cc, ss;
    SQP::LAROTG(a, b, cc, ss);
    expect_near(cc, c.c, 1e-33Q, "C");
    expect_near(ss, c.s, 1e-33Q, "S");
    expect_near(a, c.a_out, 1e-33Q, "A");
    expect_near(b, c.b_out, 1e-33Q, "B");
  }
  // A zero B (either sign) is no rotation at all, even against a zero A.
  for (real a0 : {2.5Q, 0.0Q, -0.0Q}) {
    for (real b0 : {0.0Q, -0.0Q}) {
      real a = a0, b = b0, cc = 7, ss = 7;
      SQP::LAROTG(a, b, cc, ss);
      EXPECT_TRUE(cc == 1.0Q && is_pos_zero(ss) && same_bits(a, a0) && same_bits(b, b0));
    }
  }
  // A zero A: the tangent is clamped, so C is tiny but not zero.
  real a = 0, b = 5, cc, ss;
  SQP::LAROTG(a, b, cc, ss);
  EXPECT_TRUE(a == 5.0Q && b == FLMAX && ss == 1.0Q && cc == 1.0Q / FLMAX);
  a = 0, b = -5;
  SQP::LAROTG(a, b, cc, ss);
  EXPECT_TRUE(a == 5.0Q && b == -FLMAX && ss == -1.0Q && cc > 0.0Q);
}

TEST(Rotations, CosineAndSineFromTangent) {
  struct Case {
    real t, c, s;
  };
  const Case cases[] = {
      {0, 1, 0},
      {1e-20Q, 1, 1e-20Q},
      {1e20Q, 1e-20Q, 1},
      {-1e20Q, 1e-20Q, -1},
  };
  for (const Case& k : cases) {
    real c, s;
    SQP::LACSFT(k.t, c, s);
    EXPECT_TRUE(c == k.c || fort::abs(c - k.c) <= 1e-33Q * k.c) << str(k.t);
    EXPECT_TRUE(s == k.s) << str(k.t);
  }
  real c, s;
  SQP::LACSFT(0.75Q, c, s);
  expect_near(c, 0.8Q, 1e-33Q, "C(0.75)");
  expect_near(s, 0.6Q, 1e-33Q, "S(0.75)");
}

// Every generated rotation is orthogonal and annihilates its target, across
// magnitudes from tiny to huge.
TEST(Rotations, GeneratedRotationsAreOrthogonal) {
  Random r(3);
  const real scales[] = {1e-200Q, 1e-10Q, 1.0Q, 1e10Q, 1e200Q};
  for (real sa : scales) {
    for (real sb : scales) {
      for (int k = 0; k < 4; ++k) {
        const real a0 = sa * r.next(), b0 = sb * r.next();
        real a = a0, b = b0, c, s;
        SQP::LAROTG(a, b, c, s);
        EXPECT_TRUE(fort::abs(c * c + s * s - 1.0Q) <= 1e-32Q);
        const real scale = fort::max(fort::abs(a0), fort::abs(b0));
        EXPECT_TRUE(fort::abs(c * b0 - s * a0) <= 1e-32Q * scale);
        EXPECT_TRUE(fort::abs(a - (c * a0 + s * b0)) <= 1e-32Q * scale);
        EXPECT_TRUE(c >= 0.0Q);
      }
    }
  }
}

// The four orders reduce (ALPHA, x) to one number. Applied as a sequence with
// the matching planes, the stored rotations carry the original vector to that
// number and zeros.
TEST(Rotations, SequenceGeneratorsMatchTheirPlanes) {
  struct Case {
    const char* pivot;
    const char* direct;
    const char* seq_pivot;   // planes of the same sequence applied by LAMROT
    bool alpha_last;         // ALPHA sits after x in the rotated vector
  };
  const Case cases[] = {
      {"Fixed", "Forward", "T", false},
      {"F", "b", "B", true},
      {"variable", "Backward", "V", false},
      {"V", "F", "V", true},
  };
  Random r(5);
  for (const Case& c : cases) {
    for (int64 n : {1, 2, 5}) {
      const real alpha0 = r.next();
      const vector<real> x0 = r.vec(static_cast<std::size_t>(n));
      real alpha = alpha0;
      vector<real> x = x0, C(static_cast<std::size_t>(n)), S(static_cast<std::size_t>(n));
      SQP::LAROTQ(c.pivot, c.direct, n, alpha, x.data(), 1, C.data(), S.data());
      vector<real> v;
      if (!c.alpha_last) v.push_back(alpha0);
      v.insert(v.end(), x0.begin(), x0.end());
      if (c.alpha_last) v.push_back(alpha0);
      SQP::LAMROT("L", c.seq_pivot, c.direct, n + 1, 1, 1, n + 1, C.data(), S.data(), v.data(), n + 1);
      const std::size_t at = c.alpha_last ? static_cast<std::size_t>(n) : 0;
      for (std::size_t k = 0; k < v.size(); ++k) {
        const real want = k == at ? alpha : 0.0Q;
        EXPECT_TRUE(fort::abs(v[k] - want) <= 1e-32Q) << c.pivot << c.direct << " n=" << n << " k=" << k;
      }
      for (int64 k = 0; k < n; ++k) EXPECT_TRUE(fort::abs(C[k] * C[k] + S[k] * S[k] - 1.0Q) <= 1e-32Q);
    }
  }
  real alpha = 1;
  vector<real> x = {2, 3}, C = {9, 9}, S = {9, 9};
  SQP::LAROTQ("V", "X", 2, alpha, x.data(), 1, C.data(), S.data());
  SQP::LAROTQ(" V", "F", 2, alpha, x.data(), 1, C.data(), S.data());
  EXPECT_TRUE(alpha == 1.0Q && x[0] == 2.0Q && C[0] == 9.0Q);
}

TEST(Rotations, SymmetricRotation) {
  vector<real> x = {1, -0.0Q, kNaN}, y = {4, 5, 6};
  SQP::LAROTS(3, x.data(), 1, y.data(), 1, 0.0Q, 1.0Q);   // an exact exchange
  EXPECT_TRUE(x[0] == 4.0Q && y[0] == 1.0Q && is_neg_zero(y[1]) && fort::isnan(y[2]));
  SQP::LAROTS(3, x.data(), 1, y.data(), 1, -1.0Q, 0.0Q);   // S = 0: nothing, whatever C
  EXPECT_TRUE(x[0] == 4.0Q && y[0] == 1.0Q);
  vector<real> p = {1, 2}, q = {3, 4};
  SQP::LAROTS(2, p.data(), 1, q.data(), 1, 0.0Q, -1.0Q);
  EXPECT_TRUE(p[0] == -3.0Q && p[1] == -4.0Q && q[0] == -1.0Q && q[1] == -2.0Q);
  // x_1 pairs with the last stored element of y under a negative increment.
  vector<real> u = {1, 2, 3}, w = {10, 20, 30};
  SQP::LAROTS(3, u.data(), 1, w.data(), -1, 0.0Q, 1.0Q);
  EXPECT_TRUE(u[0] == 30.0Q && u[2] == 10.0Q && w[0] == 3.0Q && w[2] == 1.0Q);
  // Applied twice the symmetric rotation is the identity.
  Random r(9);
  real a = r.next(), b = r.next(), c, s;
  SQP::LAROTG(a, b, c, s);
  const vector<real> x0 = r.vec(4), y0 = r.vec(4);
  vector<real> x1 = x0, y1 = y0;
  SQP::LAROTS(4, x1.data(), 1, y1.data(), 1, c, s);
  SQP::LAROTS(4, x1.data(), 1, y1.data(), 1, c, s);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(fort::abs(x1[k] - x0[k]) <= 1e-33Q && fort::abs(y1[k] - y0[k]) <= 1e-33Q);
  }
}

// ------------------------------------------------------------ reflections
TEST(Reflections, GeneratorCases) {
  struct Case {
    const char* what;
    int64 n;
    real alpha;
    vector<real> x;
    real tol;
    real zeta, alpha_out;
    vector<real> x_out;
  };
  const Case cases[] = {
      {"zero single element", 1, 3, {0}, 0, 0, 3, {0}},
      {"zero ALPHA, single element", 1, 0, {-2}, 0, 1, 2, {1}},
      {"zero ALPHA ignores TOL for one element", 1, 0, {1e-40Q}, 1, 1, 1e-40Q, {-1}},
      {"zero ALPHA, two elements", 2, 0, {3, 4}, 0, 1, 5, {-0.6Q, -0.8Q}},
      {"negligible against EPS*ALPHA", 2, 1, {1e-40Q, 0}, 0, 0, 1, {1e-40Q, 0}},
      {"TOL tested first for two elements", 2, 0, {1e-40Q, 0}, 1, 0, 0, {1e-40Q, 0}},
      {"TOL above the element", 1, 1, {0.5Q}, 0.5Q, 0, 1, {0.5Q}},
  };
  for (const Case& c : cases) {
    real alpha = c.alpha, zeta = -1;
    vector<real> x = c.x;
    SQP::LAREFG(c.n, alpha, x.data(), 1, c.tol, zeta);
    EXPECT_TRUE(zeta == c.zeta) << c.what;
    expect_near(alpha, c.alpha_out, 1e-33Q, c.what);
    for (std::size_t k = 0; k < x.size(); ++k) expect_near(x[k], c.x_out[k], 1e-33Q, c.what);
  }
  real alpha = 3, zeta;
  real x = 4;
  SQP::LAREFG(1, alpha, &x, 1, 0, zeta);
  expect_near(alpha, -5, 1e-33Q, "BETA");
  expect_near(zeta, fort::sqrt(1.6Q), 1e-33Q, "ZETA");
  expect_near(x, 4.0Q / (5.0Q * fort::sqrt(1.6Q)), 1e-33Q, "z");
  alpha = 7;
  SQP::LAREFG(0, alpha, nullptr, 1, 0, zeta);
  EXPECT_TRUE(zeta == 0.0Q && alpha == 7.0Q);
}

// P = I - u*u' is orthogonal (u'u = 2), maps (ALPHA, x) to (BETA, 0) and BETA
// has the sign opposite to ALPHA, at every scale.
TEST(Reflections, GeneratedReflectionsAreOrthogonal) {
  Random r(21);
  const real scales[] = {1e-150Q, 1.0Q, 1e150Q};
  for (int64 n : {1, 2, 3, 7}) {
    for (real sa : scales) {
      for (real sx : scales) {
        const real alpha0 = sa * r.next();
        vector<real> x0 = r.vec(static_cast<std::size_t>(n));
        for (real& v : x0) v = sx * v;
        real alpha = alpha0, zeta;
        vector<real> z = x0;
        SQP::LAREFG(n, alpha, z.data(), 1, 0.0Q, zeta);
        if (zeta == 0.0Q) continue;   // negligible against EPS*|ALPHA|
        EXPECT_TRUE(zeta >= 1.0Q && zeta <= fort::sqrt(2.0Q) + 1e-33Q);
        real utu = zeta * zeta, utv = zeta * alpha0;
        for (int64 k = 0; k < n; ++k) {
          utu = utu + z[k] * z[k];
          utv = utv + z[k] * x0[k];
        }
        EXPECT_TRUE(fort::abs(utu - 2.0Q) <= 1e-32Q) << n;
        const real scale = fort::abs(alpha);
        EXPECT_TRUE(fort::abs(alpha0 - utv * zeta - alpha) <= 1e-32Q * scale);
        for (int64 k = 0; k < n; ++k) EXPECT_TRUE(fort::abs(x0[k] - utv * z[k]) <= 1e-32Q * scale);
        EXPECT_TRUE((alpha0 > 0.0Q) == (alpha < 0.0Q));
      }
    }
  }
}

}  // namespace
