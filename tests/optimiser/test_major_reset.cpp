// Rebuilding the Hessian factor. What must not change: the reduced Hessian
// Z R11'R11 Z' and the reduced gradient Z GQ(1..NZ), in the variables (the
// column order of Z moves with the interchanges); what must hold afterwards:
// R upper triangular, its condition bounded by RCNDBD, RFROBN its norm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_major_reset.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using Vec = std::vector<real>;
using qptest::Dense;
constexpr int64 n = 4, ldr = 5, nq = 4;

struct Reset {
  Vec r = Vec(ldr * n, 0);
  Vec zy = Vec(nq * n, 0);
  Vec gq{0.5Q, -1, 2, 0.25Q};
  std::vector<int64> kx{3, 1, 4, 2}, iperm = std::vector<int64>(n, 0);
  bool unitq = true;
  real& rr(int64 i, int64 j) { return r[static_cast<std::size_t>((i - 1) + (j - 1) * ldr)]; }
  real rr(int64 i, int64 j) const { return r[static_cast<std::size_t>((i - 1) + (j - 1) * ldr)]; }

  Reset() {
    const real vals[4][4] = {{0.1Q, 3, -1, 0.5Q}, {0, 2, 0.7Q, 1}, {0, 0, 5, -2}, {0, 0, 0, 0.8Q}};
    for (int64 i = 1; i <= n; ++i)
      for (int64 j = i; j <= n; ++j) rr(i, j) = vals[i - 1][j - 1];
    rr(2, 1) = 77;  // below the diagonal: cleared in the block, kept outside it
    rr(4, 1) = 66;
    // An orthogonal Q for the case without a unit Q: a rotation in (1,2) and
    // one in (3,4), composed with a permutation.
    const real c = 0.6Q, s = 0.8Q;
    auto z = [&](int64 i, int64 j) -> real& { return zy[static_cast<std::size_t>((i - 1) + (j - 1) * nq)]; };
    z(1, 1) = c, z(2, 1) = s, z(1, 3) = -s, z(2, 3) = c;
    z(3, 2) = s, z(4, 2) = c, z(3, 4) = c, z(4, 4) = -s;
  }
  // Column j of Q in the natural order of the variables.
  Vec qcol(int64 j) const {
    Vec v(n, 0);
    if (unitq)
      v[kx[j - 1] - 1] = 1;
    else
      for (int64 i = 1; i <= n; ++i) v[kx[i - 1] - 1] = zy[static_cast<std::size_t>((i - 1) + (j - 1) * nq)];
    return v;
  }
  // Z R11'R11 Z' and Z GQ(1..NZ).
  Dense reduced_hessian(int64 nz) const {
    Dense h(n, n);
    for (int64 a = 1; a <= nz; ++a)
      for (int64 b = 1; b <= nz; ++b) {
        real m = 0;
        for (int64 k = 1; k <= fort::min(a, b); ++k) m += rr(k, a) * rr(k, b);
        const Vec qa = qcol(a), qb = qcol(b);
        for (int64 i = 1; i <= n; ++i)
          for (int64 j = 1; j <= n; ++j) h(i, j) += qa[i - 1] * m * qb[j - 1];
      }
    return h;
  }
  Vec reduced_gradient(int64 nz) const {
    Vec g(n, 0);
    for (int64 a = 1; a <= nz; ++a) {
      const Vec qa = qcol(a);
      for (int64 i = 0; i < n; ++i) g[i] += qa[i] * gq[a - 1];
    }
    return g;
  }
  real frobenius() const {
    real s = 0;
    for (int64 j = 1; j <= n; ++j)
      for (int64 i = 1; i <= j; ++i) s += rr(i, j) * rr(i, j);
    return fort::sqrt(s);
  }
  void run(int64 nz) {
    Vec hh(n), cn(2 * n);
    SQP::SQRRST(unitq, n, n, nz, nq, ldr, iperm.data(), kx.data(), gq.data(), r.data(), zy.data(), hh.data(),
                cn.data());
  }
};

void settings(real rcndbd) {
  qptest::reset_optimiser_settings(n, 0);
  SQP::RCNDBD = rcndbd;
}

TEST(HessianReset, FullRankBlockKeepsTheReducedHessianAndGradient) {
  for (bool unitq : {true, false}) {
    SCOPED_TRACE(unitq ? "unit Q" : "stored Q");
    settings(1e10Q);
    Reset s;
    s.unitq = unitq;
    s.rr(2, 1) = 0;  // part of the block: the reduced Hessian sees only its triangle
    const int64 nz = 3;
    const Dense h0 = s.reduced_hessian(nz);
    const Vec g0 = s.reduced_gradient(nz);
    const std::vector<int64> kx0 = s.kx;
    const Vec zy0 = s.zy;
    s.run(nz);

    const Dense h1 = s.reduced_hessian(nz);
    const Vec g1 = s.reduced_gradient(nz);
    for (int64 i = 1; i <= n; ++i) {
      EXPECT_LE(fort::abs(g1[i - 1] - g0[i - 1]), 1e-32Q);
      for (int64 j = 1; j <= n; ++j) EXPECT_LE(fort::abs(h1(i, j) - h0(i, j)), 1e-30Q) << i << "," << j;
    }
    // The column of largest norm comes first, so something moved.
    EXPECT_NE(s.iperm[0], 1);
    if (unitq) {
      EXPECT_TRUE(s.zy == zy0);
    } else {
      EXPECT_TRUE(s.kx == kx0);
    }
    // Block triangular (reflections below the diagonal are the factorisation's
    // business), trailing column DRGM times the identity, the element of the
    // trailing rows below the block untouched.
    const real drgm = 0.5Q * fort::sqrt(fort::abs(s.rr(1, 1) * s.rr(nz, nz)));
    for (int64 i = 1; i <= 3; ++i) EXPECT_TRUE(s.rr(i, 4) == 0);
    EXPECT_TRUE(s.rr(4, 4) == drgm);
    EXPECT_TRUE(s.rr(4, 1) == 66);
    EXPECT_LE(fort::abs(SQP::RFROBN - s.frobenius()), 1e-30Q * s.frobenius());
  }
}

TEST(HessianReset, DependentColumnsOfTheBlockGetABoundedDiagonal) {
  // Column 1 of the block is nearly a multiple of nothing: its diagonal 1e-12
  // falls below 1/RCNDBD of the largest. After the reset every diagonal of
  // the block is at least |R(1,1)|/RCNDBD and the dropped columns have
  // nothing above their diagonal.
  settings(1e6Q);
  Reset s;
  s.rr(1, 1) = 1e-12Q;
  s.rr(1, 2) = 0;
  s.rr(1, 3) = 0;
  s.rr(2, 1) = 0;
  s.rr(2, 2) = 1;
  s.rr(2, 3) = 0;
  s.rr(3, 3) = 1e-9Q;
  const int64 nz = 3;
  s.run(nz);
  const real floor = fort::abs(s.rr(1, 1)) / SQP::RCNDBD;
  int64 dropped = 0;
  for (int64 j = 1; j <= nz; ++j) {
    EXPECT_GE(fort::abs(s.rr(j, j)), floor);
    if (s.rr(j, j) == floor) {
      ++dropped;
      for (int64 i = 1; i < j; ++i) EXPECT_TRUE(s.rr(i, j) == 0);
    }
  }
  EXPECT_EQ(dropped, 2);
  EXPECT_LE(fort::abs(SQP::RFROBN - s.frobenius()), 1e-30Q * s.frobenius());
}

struct SmallCase {
  std::string name;
  int64 nz;
  bool zero_block;
};

TEST(HessianReset, SmallAndEmptyBlocks) {
  const std::vector<SmallCase> cases = {
      {"no null space: the identity", 0, false},
      {"block of order 1: no factorisation", 1, false},
      {"block of zeros: the identity, not a singular factor", 2, true},
  };
  for (const SmallCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings(1e10Q);
    Reset s;
    if (c.zero_block)
      for (int64 j = 1; j <= c.nz; ++j)
        for (int64 i = 1; i <= c.nz; ++i) s.rr(i, j) = 0;
    const real r11 = s.rr(1, 1);
    const std::vector<int64> kx0 = s.kx;
    const Vec gq0 = s.gq;
    s.run(c.nz);
    real diag = c.nz == 1 ? fort::abs(r11) / 2 : 1.0Q;
    for (int64 j = c.nz + 1; j <= n; ++j) {
      EXPECT_TRUE(s.rr(j, j) == diag);
      for (int64 i = 1; i < j; ++i) EXPECT_TRUE(s.rr(i, j) == 0);
    }
    if (c.nz == 1) {
      EXPECT_TRUE(s.rr(1, 1) == r11);
    } else {
      EXPECT_LE(fort::abs(SQP::RFROBN - 2), 1e-32Q);  // sqrt(N)
    }
    if (c.zero_block) {
      for (int64 j = 1; j <= c.nz; ++j) EXPECT_TRUE(s.rr(j, j) == 1);
    }
    if (c.nz == 0) {
      EXPECT_TRUE(s.kx == kx0);
      EXPECT_TRUE(s.gq == gq0);
    }
  }
}

}  // namespace
