// The working-set factorisation: products with Q, solves with T, and the
// updates that add and delete constraints, checked after every operation
// against the invariants of the factorisation and the quantities an update
// must not change (Hessian, gradients and R'RES in the variables).
#include <gtest/gtest.h>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using namespace qptest;

// Deterministic pseudo-random numbers in (-1, 1).
struct Rng {
  std::uint64_t s;
  explicit Rng(std::uint64_t seed) : s(seed * 2654435761u + 1) {}
  real next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto v = static_cast<int64>((s >> 11) % 2000001) - 1000000;
    return static_cast<real>(v) / 1000001.0Q;
  }
};

// A problem of N free variables and NCLIN random rows, with random R (NRANK
// rows), GQ and RES (two columns each, adjacent like the core loop's).
Solve random_state(int64 n, int64 nclin, int64 nrank, std::uint64_t seed) {
  Rng rng(seed);
  Problem p;
  p.n = n;
  p.nclin = nclin;
  p.A.resize(static_cast<std::size_t>(fort::max(int64{1}, nclin) * n));
  for (real& a : p.A) a = rng.next();
  p.bl.assign(static_cast<std::size_t>(n + nclin), -1.0Q);
  p.bu.assign(static_cast<std::size_t>(n + nclin), 1.0Q);
  p.x0.assign(static_cast<std::size_t>(n), 0.0Q);
  Solve s(p);
  s.apply_layout();
  s.NRANK = nrank;
  for (int64 j = 1; j <= n; ++j)
    for (int64 i = 1; i <= fort::min(j, nrank); ++i) s.R[static_cast<std::size_t>((i - 1) + (j - 1) * n)] = rng.next() + (i == j ? 2.0Q : 0.0Q);
  for (int64 k = 0; k < 2 * n; ++k) {
    s.GQ()[k] = rng.next();
    s.RES()[k] = rng.next();
  }
  s.NFREE = n;
  s.NZ = n;
  s.NACTIV = 0;
  s.NRZ = 0;
  s.UNITQ = true;
  SQP::ASIZE = 0;
  for (int64 i = 1; i <= nclin; ++i) {
    real nrm = 0;
    for (int64 j = 1; j <= n; ++j) nrm += p.A[static_cast<std::size_t>((i - 1) + (j - 1) * nclin)] * p.A[static_cast<std::size_t>((i - 1) + (j - 1) * nclin)];
    SQP::ASIZE = fort::max(SQP::ASIZE, fort::sqrt(nrm));
  }
  return s;
}

int64 position(const Solve& s, int64 var) {
  for (int64 k = 1; k <= s.N; ++k)
    if (s.KX[static_cast<std::size_t>(k - 1)] == var) return k;
  return 0;
}

// One operation on the working set, with the bookkeeping its callers do.
struct Op {
  char kind;  // 'b' fix variable, 'r' add row, 'R' delete row at position, 'B' free variable,
              // 'a' delete artificial, 'z' start a new Z1 of arg columns
  int64 arg;
};

void apply(Solve& s, const Op& op) {
  const int64 N = s.N;
  int64 inform = 77;
  switch (op.kind) {
    case 'b': {
      const int64 ifix = position(s, op.arg);
      ASSERT_GE(ifix, 1);
      ASSERT_LE(ifix, s.NFREE);
      SQP::QPADDC(s.UNITQ, inform, ifix, 0, op.arg, s.NACTIV, s.NZ, s.NFREE, s.NRANK, 2, 2, N, s.LDA, s.NQ, s.LDR,
                  s.NTROWS, s.KX.data(), SQP::MACHCONST(7), s.A.data(), s.R.data(), s.T(), s.RES(), s.GQ(), s.ZY(),
                  s.WRK(), s.RLAMDA(), s.P());
      s.NFREE -= 1;
      s.NZ -= 1;
      s.NRZ = fort::min(s.NRZ, s.NZ);
      s.ISTATE[static_cast<std::size_t>(op.arg - 1)] = 1;
      break;
    }
    case 'r': {
      SQP::QPADDC(s.UNITQ, inform, 0, op.arg, N + op.arg, s.NACTIV, s.NZ, s.NFREE, s.NRANK, 2, 2, N, s.LDA, s.NQ,
                  s.LDR, s.NTROWS, s.KX.data(), SQP::MACHCONST(7), s.A.data(), s.R.data(), s.T(), s.RES(), s.GQ(),
                  s.ZY(), s.WRK(), s.RLAMDA(), s.P());
      ASSERT_EQ(inform, 0);
      s.NACTIV += 1;
      s.KACTIV[static_cast<std::size_t>(s.NACTIV - 1)] = op.arg;
      s.NZ -= 1;
      s.NRZ = fort::min(s.NRZ, s.NZ);
      s.ISTATE[static_cast<std::size_t>(N + op.arg - 1)] = 1;
      break;
    }
    case 'R': {
      const int64 jdel = N + s.KACTIV[static_cast<std::size_t>(op.arg - 1)];
      SQP::QPDELC(s.UNITQ, N, s.NACTIV, s.NFREE, 2, 2, s.NZ, s.NRZ, s.LDA, s.NQ, s.LDR, s.NTROWS, s.NRANK, jdel,
                  op.arg, s.KACTIV.data(), s.KX.data(), s.A.data(), s.RES(), s.R.data(), s.T(), s.GQ(), s.ZY(),
                  s.RLAMDA(), s.P());
      s.ISTATE[static_cast<std::size_t>(jdel - 1)] = 0;
      break;
    }
    case 'B': {
      const int64 kdel = position(s, op.arg) - s.NZ;
      ASSERT_GT(kdel, s.NACTIV);
      SQP::QPDELC(s.UNITQ, N, s.NACTIV, s.NFREE, 2, 2, s.NZ, s.NRZ, s.LDA, s.NQ, s.LDR, s.NTROWS, s.NRANK, op.arg,
                  kdel, s.KACTIV.data(), s.KX.data(), s.A.data(), s.RES(), s.R.data(), s.T(), s.GQ(), s.ZY(),
                  s.RLAMDA(), s.P());
      s.ISTATE[static_cast<std::size_t>(op.arg - 1)] = 0;
      break;
    }
    case 'z':
      s.NRZ = op.arg;
      break;
    case 'a': {
      ASSERT_LT(s.NRZ, s.NZ);
      SQP::QPDELC(s.UNITQ, N, s.NACTIV, s.NFREE, 2, 2, s.NZ, s.NRZ, s.LDA, s.NQ, s.LDR, s.NTROWS, s.NRANK, -op.arg, 0,
                  s.KACTIV.data(), s.KX.data(), s.A.data(), s.RES(), s.R.data(), s.T(), s.GQ(), s.ZY(), s.RLAMDA(),
                  s.P());
      break;
    }
  }
}

struct Script {
  const char* name;
  int64 n, nclin;
  std::vector<Op> ops;
};

class FactorUpdates : public ::testing::TestWithParam<int64> {
 protected:
  void SetUp() override { reset_optimiser_settings(6, 4); }
};

// The sequences visit every branch of the updates: bounds with a unit and a
// non-unit Q, bounds while general rows are held (T follows the rotations),
// rows that leave from the middle and the end of T, freed variables that must
// move past others (a column interchange of R), artificial constraints.
const std::vector<Script>& scripts() {
  static const std::vector<Script> s = {
      {"bounds with a unit Q then rows", 6, 4,
       {{'b', 2}, {'b', 5}, {'r', 1}, {'r', 3}, {'b', 1}, {'r', 2}, {'R', 2}, {'B', 5}, {'R', 2}, {'B', 2}, {'R', 1}}},
      {"rows first, bounds under T", 6, 4,
       {{'r', 4}, {'r', 2}, {'r', 1}, {'b', 6}, {'b', 3}, {'B', 6}, {'R', 1}, {'b', 1}, {'R', 2}, {'B', 3}, {'B', 1}}},
      {"artificial constraints", 6, 3,
       {{'r', 1}, {'b', 4}, {'a', 4}, {'a', 4}, {'r', 2}, {'R', 1}, {'a', 4}, {'B', 4}, {'z', 1}, {'a', 5}, {'a', 3}}},
      {"free a variable behind others", 5, 2,
       {{'b', 1}, {'b', 3}, {'b', 5}, {'r', 2}, {'B', 1}, {'B', 5}, {'r', 1}, {'B', 3}, {'R', 2}, {'R', 1}}},
  };
  return s;
}

TEST_P(FactorUpdates, EveryUpdateKeepsTheFactorisationAndWhatItRepresents) {
  const int64 rank_choice = GetParam();
  for (const Script& sc : scripts()) {
    const int64 nrank = rank_choice < 0 ? sc.n : rank_choice;
    SCOPED_TRACE(std::string(sc.name) + ", NRANK " + std::to_string(nrank));
    Solve s = random_state(sc.n, sc.nclin, nrank, 11 + static_cast<std::uint64_t>(sc.n));
    for (std::size_t k = 0; k < sc.ops.size(); ++k) {
      SCOPED_TRACE("operation " + std::to_string(k + 1) + " '" + sc.ops[k].kind + "' " + std::to_string(sc.ops[k].arg));
      const Snapshot before = snapshot(factors_of(s, 2, 2));
      apply(s, sc.ops[k]);
      if (HasFatalFailure()) return;
      const Factors f = factors_of(s, 2, 2);
      ASSERT_TRUE(factors_consistent(f));
      ASSERT_TRUE(same_snapshot(before, snapshot(f), 1e-28Q));
      // DTMAX/DTMIN describe T's diagonal (a new row's size is its norm, the
      // diagonal its rotated value: equal to rounding).
      if (s.NACTIV > 0) {
        real tmax = 0, tmin = 1e300Q;
        for (int64 i = 1; i <= s.NACTIV; ++i) {
          const real d = fort::abs(s.T()[(s.NACTIV - i) + (s.NZ + i - 1) * s.NTROWS]);
          tmax = fort::max(tmax, d);
          tmin = fort::min(tmin, d);
        }
        EXPECT_TRUE(fort::abs(SQP::DTMAX - tmax) <= 1e-32Q * tmax && fort::abs(SQP::DTMIN - tmin) <= 1e-32Q * tmax);
      }
      EXPECT_TRUE(s.guard_intact());
    }
  }
}

// R of full rank, of fewer rows than the free variables (extra rotations and
// permutations on its columns), and absent.
INSTANTIATE_TEST_SUITE_P(Ranks, FactorUpdates, ::testing::Values(int64{-1}, int64{3}, int64{1}, int64{0}));

TEST(FactorAdd, RowRefusalChangesNothing) {
  reset_optimiser_settings(4, 2);
  // A row with its coefficients only on fixed variables has no part in Z.
  Problem p;
  p.n = 4;
  p.nclin = 2;
  p.A = {0, 0.5Q, 0, 1, 2, 0, 0, 1};  // rows (0 0 2 0) and (0.5 1 0 1), by columns
  p.bl.assign(6, -1);
  p.bu.assign(6, 1);
  p.x0.assign(4, 0);
  Solve s(p);
  s.apply_layout();
  s.NFREE = 4;
  s.NZ = 4;
  s.UNITQ = true;
  SQP::ASIZE = 2;
  int64 inform = 77;
  // Fix variables 3 and 1; row 1 = (0, 0, 2, 0) lies on them.
  for (int64 var : {3, 1}) {
    const int64 ifix = position(s, var);
    SQP::QPADDC(s.UNITQ, inform, ifix, 0, var, 0, s.NZ, s.NFREE, 0, 0, 0, 4, s.LDA, s.NQ, s.LDR, s.NTROWS, s.KX.data(),
                1e10Q, s.A.data(), s.R.data(), s.T(), s.RES(), s.GQ(), s.ZY(), s.WRK(), s.RLAMDA(), s.P());
    s.NFREE -= 1;
    s.NZ -= 1;
  }
  EXPECT_EQ(inform, 77);  // a bound with no general rows leaves INFORM alone
  const IVec kx = s.KX;
  const Vec zy(s.ZY(), s.ZY() + s.NQ * s.NQ);
  SQP::DTMAX = 5;
  SQP::DTMIN = 3;
  SQP::QPADDC(s.UNITQ, inform, 0, 1, 5, 0, s.NZ, s.NFREE, 0, 0, 0, 4, s.LDA, s.NQ, s.LDR, s.NTROWS, s.KX.data(), 1e10Q,
              s.A.data(), s.R.data(), s.T(), s.RES(), s.GQ(), s.ZY(), s.WRK(), s.RLAMDA(), s.P());
  EXPECT_EQ(inform, 1);
  EXPECT_TRUE(s.UNITQ);
  EXPECT_EQ(s.KX, kx);
  EXPECT_EQ(Vec(s.ZY(), s.ZY() + s.NQ * s.NQ), zy);
  EXPECT_TRUE(SQP::DTMAX == 5 && SQP::DTMIN == 3);
}

TEST(FactorAdd, ConditionBoundOfAFirstRow) {
  // The first row's estimate is ASIZE over the norm of its part in Z: here
  // 2/1. A row that would bring the estimate to the bound is refused; one below
  // it enters and sets DTMAX = DTMIN = its norm.
  struct Case {
    real condmx;
    int64 inform;
  };
  for (const Case c : {Case{1.5Q, 1}, Case{2.0Q, 1}, Case{2.5Q, 0}}) {
    reset_optimiser_settings(3, 1);
    Problem p;
    p.n = 3;
    p.nclin = 1;
    p.A = {0.6Q, 0, 0.8Q};
    p.bl.assign(4, -1);
    p.bu.assign(4, 1);
    p.x0.assign(3, 0);
    Solve s(p);
    s.apply_layout();
    s.NFREE = 3;
    s.NZ = 3;
    SQP::ASIZE = 2;
    int64 inform = 77;
    SQP::QPADDC(s.UNITQ, inform, 0, 1, 4, 0, 3, 3, 0, 0, 0, 3, s.LDA, s.NQ, s.LDR, s.NTROWS, s.KX.data(), c.condmx,
                s.A.data(), s.R.data(), s.T(), s.RES(), s.GQ(), s.ZY(), s.WRK(), s.RLAMDA(), s.P());
    EXPECT_EQ(inform, c.inform) << "CONDMX " << fort::to_string(c.condmx);
    EXPECT_EQ(s.UNITQ, c.inform == 1);
    if (c.inform == 0) {
      EXPECT_TRUE(fort::abs(SQP::DTMAX - 1) < 1e-32Q && SQP::DTMAX == SQP::DTMIN);
      s.NACTIV = 1;
      s.NZ = 2;
      s.KACTIV[0] = 1;
      s.ISTATE[3] = 1;
      EXPECT_TRUE(factors_consistent(factors_of(s, 0, 0)));
    }
  }
}

// ------------------------------------------------------------------ Q and T
TEST(FactorProducts, TransposedProductsInvertTheProducts) {
  // Q from three general rows on six variables with two fixed: every mode of
  // QPZYMV against the dense Q, and modes 3 and 6 inverse to each other.
  reset_optimiser_settings(6, 4);
  Solve s = random_state(6, 4, 0, 5);
  for (const Op& op : {Op{'b', 2}, Op{'r', 1}, Op{'r', 3}, Op{'b', 6}, Op{'r', 2}}) apply(s, op);
  for (bool unit : {false, true}) {
    SCOPED_TRACE(unit ? "unit Q" : "stored Q");
    Solve u = unit ? random_state(6, 4, 0, 5) : s;
    if (unit) {
      apply(u, {'b', 2});
      apply(u, {'b', 6});
    }
    const Factors f = factors_of(u, 0, 0);
    const Dense Q = qnat(f);
    Rng rng(9);
    Vec v(6);
    for (real& x : v) x = rng.next();
    auto run = [&](int64 mode, Vec in) {
      Vec wrk(6);
      SQP::QPZYMV(mode, 6, u.NZ, u.NFREE, u.NQ, u.UNITQ, u.KX.data(), in.data(), u.ZY(), wrk.data());
      return in;
    };
    // Q v from v in Q's order; modes 1 and 2 split it into its Z and Y parts.
    const Vec qv = run(3, v);
    Vec zpart = v, ypart = v;
    for (int64 j = u.NZ + 1; j <= 6; ++j) zpart[static_cast<std::size_t>(j - 1)] = 0;
    for (int64 j = 1; j <= u.NZ; ++j) ypart[static_cast<std::size_t>(j - 1)] = 0;
    const Vec zv = run(1, zpart), yv = run(2, ypart);
    for (int64 i = 1; i <= 6; ++i) {
      real ref = 0;
      for (int64 j = 1; j <= 6; ++j) ref += Q(i, j) * v[static_cast<std::size_t>(j - 1)];
      EXPECT_TRUE(fort::abs(qv[static_cast<std::size_t>(i - 1)] - ref) < 1e-30Q);
      EXPECT_TRUE(fort::abs(zv[static_cast<std::size_t>(i - 1)] + yv[static_cast<std::size_t>(i - 1)] - ref) < 1e-30Q);
    }
    const Vec back = run(6, qv);
    for (int64 i = 1; i <= 6; ++i) EXPECT_TRUE(fort::abs(back[static_cast<std::size_t>(i - 1)] - v[static_cast<std::size_t>(i - 1)]) < 1e-30Q);
    // Modes 4, 5, 7 and 8 write their ranges of Q'v.
    const Vec qtv = run(6, v);
    const Vec m4 = run(4, v), m5 = run(5, v), m7 = run(7, v), m8 = run(8, v);
    for (int64 j = 1; j <= 6; ++j) {
      const real ref = qtv[static_cast<std::size_t>(j - 1)];
      if (j <= u.NZ) {
        EXPECT_TRUE(fort::abs(m4[static_cast<std::size_t>(j - 1)] - ref) < 1e-30Q);
      }
      if (j > u.NZ) {
        EXPECT_TRUE(fort::abs(m5[static_cast<std::size_t>(j - 1)] - ref) < 1e-30Q);
      }
      if (j > u.NZ && j <= u.NFREE) {
        EXPECT_TRUE(fort::abs(m7[static_cast<std::size_t>(j - 1)] - ref) < 1e-30Q);
      }
      if (j <= u.NFREE) {
        EXPECT_TRUE(fort::abs(m8[static_cast<std::size_t>(j - 1)] - ref) < 1e-30Q);
      }
    }
  }
}

TEST(FactorProducts, AllVariablesFixedGatherThroughKX) {
  const int64 KX[3] = {3, 1, 2};
  Vec v = {10, 20, 30}, wrk(3);
  SQP::QPZYMV(6, 3, 0, 0, 1, true, KX, v.data(), nullptr, wrk.data());
  EXPECT_EQ(v, (Vec{30, 10, 20}));
}

TEST(FactorProducts, SolvesWithTAndItsTranspose) {
  // T of order 3 in columns 2..4 of a 4 x 4 array (NZ = 1), its upper-left
  // triangle holding garbage that must not be read.
  const int64 LDT = 4;
  Vec T(16, 1e30Q);
  auto t = [&](int64 i, int64 j) -> real& { return T[static_cast<std::size_t>((i - 1) + (1 + j - 1) * LDT)]; };
  t(1, 3) = 2;
  t(2, 2) = -3;
  t(2, 3) = 1;
  t(3, 1) = 4;
  t(3, 2) = 0.5Q;
  t(3, 3) = -1;
  for (int64 mode : {1, 2}) {
    for (const Vec& y : {Vec{1, 2, 3}, Vec{1, 0, -2}}) {
      Vec x = y;
      SQP::QPRTSV(mode, LDT, 3, T.data() + LDT, x.data());
      for (int64 i = 1; i <= 3; ++i) {
        real sum = 0;
        for (int64 j = 4 - i; j <= 3; ++j) sum += (mode == 1 ? t(i, j) : t(j, i)) * x[static_cast<std::size_t>(j - 1)];
        EXPECT_TRUE(fort::abs(sum - y[static_cast<std::size_t>(i - 1)]) < 1e-32Q) << "mode " << mode << " row " << i;
      }
    }
  }
}

// ------------------------------------------------------------------ QPRCOL
TEST(FactorInterchange, ColumnsSwapAndTheFormIsRestored) {
  struct Case {
    int64 n, nrank, i, j;
  };
  // Spikes of several lengths, a single-element spike (I = LENJ - 1), J past
  // the rank, and I at the rank (only the stored parts change places).
  for (const Case c : {Case{5, 5, 1, 5}, Case{5, 5, 2, 3}, Case{6, 4, 1, 6}, Case{6, 4, 2, 4}, Case{5, 2, 2, 4},
                       Case{5, 5, 3, 4}}) {
    SCOPED_TRACE("N " + std::to_string(c.n) + " NRANK " + std::to_string(c.nrank) + " I " + std::to_string(c.i) +
                 " J " + std::to_string(c.j));
    Rng rng(static_cast<std::uint64_t>(c.n * 7 + c.i));
    Vec R(static_cast<std::size_t>(c.n * c.n), 0.0Q), U(static_cast<std::size_t>(c.n * 2), 0.0Q);
    for (int64 j = 1; j <= c.n; ++j)
      for (int64 i = 1; i <= fort::min(j, c.nrank); ++i) R[static_cast<std::size_t>((i - 1) + (j - 1) * c.n)] = rng.next();
    for (int64 i = 1; i <= c.nrank; ++i)
      for (int64 k = 1; k <= 2; ++k) U[static_cast<std::size_t>((i - 1) + (k - 1) * c.n)] = rng.next();
    Factors f;
    f.N = c.n;
    f.LDR = c.n;
    f.NRANK = c.nrank;
    f.NFREE = c.n;
    f.NZ = c.n;
    IVec kx(static_cast<std::size_t>(c.n));
    for (int64 k = 1; k <= c.n; ++k) kx[static_cast<std::size_t>(k - 1)] = k;
    f.KX = kx.data();
    f.R = R.data();
    f.RES = U.data();
    f.NRES = 2;
    Snapshot before = snapshot(f);
    Vec C(static_cast<std::size_t>(c.n)), S(static_cast<std::size_t>(c.n));
    SQP::QPRCOL(c.n, 2, c.nrank, c.n, c.i, c.j, R.data(), U.data(), C.data(), S.data());
    ASSERT_TRUE(factors_consistent(f));
    // The interchange is a permutation of the variables: Q'Q invariants in
    // the swapped order.
    std::swap(kx[static_cast<std::size_t>(c.i - 1)], kx[static_cast<std::size_t>(c.j - 1)]);
    EXPECT_TRUE(same_snapshot(before, snapshot(f), 1e-30Q));
  }
}

// ------------------------------------------------------------------ QPRK1U
TEST(RankOneUpdate, FactorOfTheModifiedMatrix) {
  struct Case {
    int64 n, nrank, lenv, lenw;
    bool zero_w;
  };
  for (const Case c : {Case{5, 5, 5, 5, false}, Case{5, 5, 5, 3, false}, Case{5, 5, 3, 5, false},
                       Case{5, 3, 5, 5, false}, Case{4, 4, 1, 4, false}, Case{5, 5, 5, 5, true}}) {
    SCOPED_TRACE("N " + std::to_string(c.n) + " NRANK " + std::to_string(c.nrank) + " LENV " + std::to_string(c.lenv) +
                 " LENW " + std::to_string(c.lenw));
    Rng rng(static_cast<std::uint64_t>(c.n + 3 * c.lenv + c.lenw));
    const int64 n = c.n;
    Vec R(static_cast<std::size_t>(n * n), 0.0Q), U(static_cast<std::size_t>(n * 2), 0.0Q);
    Vec v(static_cast<std::size_t>(n), 0.0Q), w(static_cast<std::size_t>(c.lenw), 0.0Q);
    for (int64 j = 1; j <= n; ++j)
      for (int64 i = 1; i <= fort::min(j, c.nrank); ++i) R[static_cast<std::size_t>((i - 1) + (j - 1) * n)] = rng.next() + (i == j ? 1.5Q : 0.0Q);
    for (real& x : U) x = rng.next();
    for (int64 i = 1; i <= c.lenv; ++i) v[static_cast<std::size_t>(i - 1)] = rng.next();
    if (!c.zero_w)
      for (real& x : w) x = rng.next();
    // The rows that take part: M = R(1..J,:) + v(1..J) w'.
    const int64 J = fort::min(c.lenv, c.nrank);
    Dense M(J, n);
    for (int64 i = 1; i <= J; ++i)
      for (int64 k = 1; k <= n; ++k)
        M(i, k) = (i <= k ? R[static_cast<std::size_t>((i - 1) + (k - 1) * n)] : 0.0Q) +
                  (k <= c.lenw ? v[static_cast<std::size_t>(i - 1)] * w[static_cast<std::size_t>(k - 1)] : 0.0Q);
    const Vec R0 = R, U0 = U;
    SQP::QPRK1U(n, 2, c.nrank, n, c.lenv, c.lenw, R.data(), U.data(), v.data(), w.data());
    for (int64 a = 1; a <= n; ++a)
      for (int64 b = 1; b <= n; ++b) {
        real ref = 0, got = 0;
        for (int64 i = 1; i <= J; ++i) {
          ref += M(i, a) * M(i, b);
          got += (i <= a ? R[static_cast<std::size_t>((i - 1) + (a - 1) * n)] : 0.0Q) * (i <= b ? R[static_cast<std::size_t>((i - 1) + (b - 1) * n)] : 0.0Q);
        }
        EXPECT_TRUE(fort::abs(ref - got) < 1e-29Q) << "(R'R)(" << a << "," << b << ")";
      }
    // U took the same rotations: R'U is M'U0 over the rows 1..J.
    for (int64 a = 1; a <= n; ++a)
      for (int64 k = 1; k <= 2; ++k) {
        real ref = 0, got = 0;
        for (int64 i = 1; i <= J; ++i) {
          ref += M(i, a) * U0[static_cast<std::size_t>((i - 1) + (k - 1) * n)];
          got += (i <= a ? R[static_cast<std::size_t>((i - 1) + (a - 1) * n)] : 0.0Q) * U[static_cast<std::size_t>((i - 1) + (k - 1) * n)];
        }
        EXPECT_TRUE(fort::abs(ref - got) < 1e-29Q);
      }
    for (int64 i = 1; i <= n; ++i)
      for (int64 j = 1; j < i; ++j) EXPECT_TRUE(R[static_cast<std::size_t>((i - 1) + (j - 1) * n)] == 0);
    for (int64 i = 1; i < J; ++i) EXPECT_TRUE(v[static_cast<std::size_t>(i - 1)] == 0);
    for (int64 k = J; k <= n; ++k) EXPECT_TRUE(v[static_cast<std::size_t>(k - 1)] == R[static_cast<std::size_t>((J - 1) + (k - 1) * n)]);
    // Rows beyond J are untouched; with w = 0 rows change at most in sign.
    for (int64 i = J + 1; i <= n; ++i)
      for (int64 k = 1; k <= n; ++k) EXPECT_TRUE(R[static_cast<std::size_t>((i - 1) + (k - 1) * n)] == R0[static_cast<std::size_t>((i - 1) + (k - 1) * n)]);
    if (c.zero_w) {
      for (int64 i = 1; i <= n; ++i)
        for (int64 k = i; k <= n; ++k)
          EXPECT_TRUE(fort::abs(fort::abs(R[static_cast<std::size_t>((i - 1) + (k - 1) * n)]) - fort::abs(R0[static_cast<std::size_t>((i - 1) + (k - 1) * n)])) < 1e-32Q);
    }
  }
}

TEST(RankOneUpdate, NothingToDoLeavesEverythingAlone) {
  // Without rows of R, or without a leading element of v, nothing changes (an
  // empty v must not be indexed at position 0).
  struct Case {
    int64 nrank, lenv;
  };
  for (const Case c : {Case{0, 3}, Case{3, 0}}) {
    Vec R = {1, 0, 0, 2, 3, 0, 4, 5, 6}, U = {1, 2, 3}, v = {7, 8, 9}, w = {1, 1, 1};
    const Vec R0 = R, U0 = U, v0 = v;
    SQP::QPRK1U(3, 1, c.nrank, 3, c.lenv, 3, R.data(), U.data(), v.data(), w.data());
    EXPECT_EQ(R, R0);
    EXPECT_EQ(U, U0);
    EXPECT_EQ(v, v0);
  }
}

}  // namespace
