// The steps of one iteration of the core loop, where their exact rules decide
// the path of the iterations: the ratio test, the choice among the
// multipliers, the phase objective, the search direction and the step.
#include <gtest/gtest.h>

#include "optimiser/sqp_qp_iter.h"
#include "optimiser/sqp_settings.h"
#include "test_qp_support.h"

namespace {

using namespace qptest;

const real INF = 1e10Q;
const real BNDINF = 9999900000.0Q;
const real TOL = 1e-28Q;

// ------------------------------------------------------------------ QPRATI
struct RatioCase {
  const char* name;
  Vec x, p, bl, bu;
  IVec istate;
  int64 numinf;
  bool firstv;
  int64 jadd;      // expected constraint (0: none)
  bool hitlow;
  real alfhit;     // expected step (checked to 1e-33 relative)
  int64 inform;
};

TEST(QPRatioTest, ChoiceOfTheConstraintAndTheStep) {
  reset_optimiser_settings(3, 0);
  const real bigalf = 1e20Q;
  const std::vector<RatioCase> cases = {
      {"nothing met: the step is infinite", {0, 0, 0}, {1, -1, 0}, {-INF, -INF, -1}, {INF, INF, 1}, {0, 0, 0}, 0,
       true, 0, false, bigalf, 3},
      {"a zero direction meets nothing", {0, 0, 0}, {0, 0, 0}, {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}, 0, true, 0, false,
       bigalf, 3},
      {"the nearest bound", {0, 0, 0}, {1, -2, 0.5Q}, {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}, 0, true, 2, true, 0.5Q, 0},
      {"working-set constraints never limit the step", {0, 0, 0}, {1, -2, 0.5Q}, {-1, -1, -1}, {1, 1, 1}, {0, 1, 4}, 0,
       true, 1, false, 1, 0},
      // Both bounds lie within the relaxed step of the nearer one and have the
      // same rate: the smaller index wins although the other is met first.
      {"equal rates: the smaller index", {0, 0, 0}, {1, 1, 0}, {-1, -1, -1}, {0.5Q + 1e-29Q, 0.5Q, 1}, {0, 0, 0}, 0,
       true, 1, false, 0.5Q + 1e-29Q, 0},
      // Within its tolerance beyond its upper bound already: a step back, as
      // far as every constraint allows along -p.
      {"violated within tolerance: a negative step", {1 + 4e-29Q, 0, 0}, {1, 0.1Q, 0}, {-INF, -1, -1}, {1, 1, 1},
       {0, 0, 0}, 0, true, 1, false, -4e-29Q, 0},
      {"a violated constraint is no candidate when nothing is violated", {0, 0, 0}, {1, 1, 0}, {0.5Q, -1, -1},
       {INF, 0.75Q, 1}, {-2, 0, 0}, 0, true, 2, false, 0.75Q, 0},
      // Phase 1: x1 becomes satisfied at step 1, just after x2 meets its upper
      // bound but within the relaxed step. The last violated constraint to be
      // satisfied is preferred at an equal rate; the first only when sooner.
      {"phase 1, last violated constraint", {0, 0, 0}, {1, 1, 0}, {1, -1, -1}, {INF, 1 - 5e-29Q, 1}, {-2, 0, 0}, 1,
       false, 1, true, 1, 0},
      {"phase 1, first violated constraint", {0, 0, 0}, {1, 1, 0}, {1, -1, -1}, {INF, 1 - 5e-29Q, 1}, {-2, 0, 0}, 1,
       true, 2, false, 1 - 5e-29Q, 0},
      {"an absent bound is never met", {0, 0, 0}, {1, -1, 0}, {-BNDINF, -BNDINF, -1}, {BNDINF, BNDINF, 1}, {0, 0, 0}, 0,
       true, 0, false, bigalf, 3},
  };
  const Vec featol(3, TOL);
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Any positive scale serves as the norm of p; the sum of magnitudes keeps
    // equal rates exactly equal.
    real pnorm = 0;
    for (real v : c.p) pnorm += fort::abs(v);
    bool hitlow = !c.hitlow;
    int64 inform = -1, jadd = -1;
    real alfhit = 0, palfa = 0, atphit = 0;
    SQP::QPRATI(c.firstv, hitlow, c.istate.data(), inform, jadd, 3, 3, c.numinf, alfhit, palfa, atphit, bigalf, BNDINF,
                pnorm, nullptr, nullptr, nullptr, c.bl.data(), c.bu.data(), featol.data(), c.p.data(), c.x.data());
    EXPECT_EQ(jadd, c.jadd);
    EXPECT_EQ(inform, c.inform);
    EXPECT_TRUE(fort::abs(alfhit - c.alfhit) <= 1e-33Q * fort::max(1.0Q, fort::abs(c.alfhit)))
        << fort::to_string(alfhit);
    if (c.jadd > 0) {
      EXPECT_EQ(hitlow, c.hitlow);
      EXPECT_TRUE(atphit == c.p[static_cast<std::size_t>(c.jadd - 1)]);
    } else {
      EXPECT_TRUE(palfa == bigalf);
    }
  }
}

TEST(QPRatioTest, GeneralRowsAreComparedByTheirScaledRate) {
  // Row 1 (norm 3) and the bound on x1 have the same step; the row's rate
  // scaled by 1 + its norm is smaller, so the bound is chosen; a row met
  // alone gives the exact step to its bound.
  reset_optimiser_settings(2, 1);
  const Vec x = {0, 0}, p = {1, 0}, bl = {-1, -1, -INF}, bu = {1, 1, 3}, ax = {0}, ap = {3}, anorm = {3};
  const Vec featol(3, TOL);
  const IVec istate = {0, 0, 0};
  for (bool with_bound : {true, false}) {
    Vec b = bu;
    if (!with_bound) b[0] = INF;
    bool hitlow = true;
    int64 inform = -1, jadd = -1;
    real alfhit = 0, palfa = 0, atphit = 0;
    SQP::QPRATI(true, hitlow, istate.data(), inform, jadd, 2, 3, 0, alfhit, palfa, atphit, 1e20Q, BNDINF, 1,
                anorm.data(), ap.data(), ax.data(), bl.data(), b.data(), featol.data(), p.data(), x.data());
    EXPECT_EQ(jadd, with_bound ? 1 : 3);
    EXPECT_TRUE(alfhit == 1);
    EXPECT_FALSE(hitlow);
  }
}

// ------------------------------------------------------------------ QPMULT
// A working set of row 1 (T = t) and the fixed variables x2, x3 (KX = 1 2 3,
// NFREE = 1, NZ = 0, row 1 = (1 0 0)): the multipliers are GQ(1)/t, GQ(2), GQ(3).
struct MultCase {
  const char* name;
  real t, anorm;
  Vec gq;
  IVec istate;  // of x1, x2, x3, row 1
  int64 numinf;
  int64 jsmlst, ksmlst, jtiny, jbigst;
};

TEST(QPMultipliers, ChoiceOfTheConstraintToDelete) {
  const real D = 1e-10Q;  // DINKY
  const std::vector<MultCase> cases = {
      {"at a minimum nothing is deleted; the smallest tiny one is named", 1, 1, {0.5Q, 0.3Q * D, -0.4Q * D},
       {0, 1, 1, 1}, 0, 0, 0, 3, 0},
      {"-10 then -2 (in DINKY): delete the first, the second is 'tiny'", 1, 1, {1, -10 * D, -2 * D}, {0, 1, 1, 1}, 0, 2,
       2, 3, 0},
      {"an upper bound with a positive multiplier", 1, 1, {1, 5 * D, 1}, {0, 2, 1, 1}, 0, 2, 2, 0, 0},
      {"a temporary bound goes whatever the sign", 1, 1, {1, 1, 7 * D}, {0, 1, 4, 1}, 0, 3, 3, 0, 0},
      {"an equality is never deleted", 1, 1, {1, -5, 1}, {0, 3, 1, 1}, 0, 0, 0, 0, 0},
      // Row multiplier -2 scaled by its norm 10 beats the bound's -15 (which,
      // scanned after it and below DINKY, is then the 'tiny' one).
      {"rows compare by multiplier times row norm", 1, 10, {-2, -15, 1}, {0, 1, 1, 1}, 0, 4, 1, 2, 0},
      {"the row multiplier is the range-space part over T", -2, 1, {4, 1, 1}, {0, 1, 1, 1}, 0, 4, 1, 0, 0},
      // Phase 1 (DINKY 0): the largest multiplier over its weight above 1 is
      // the constraint to move off; an equality qualifies.
      {"phase 1, an equality moved off", 1, 1, {1, 3, 1.5Q}, {0, 3, 1, 1}, 1, 0, 0, 0, 2},
      {"phase 1, ratios of at most 1 do not count", 1, 1, {1, 1, 0.5Q}, {0, 1, 1, 1}, 1, 0, 0, 0, 0},
  };
  for (const MultCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_optimiser_settings(3, 1);
    const int64 N = 3;
    const Vec A = {1, 0, 0};
    const Vec T = {c.t};
    const Vec anorms = {c.anorm};
    const Vec wtinf = {1, 1, 1, 1};
    const IVec kx = {1, 2, 3}, kactiv = {1};
    Vec rlamda(3, 99);
    int64 jsmlst = -9, ksmlst = -9, jtiny = -9, jbigst = -9, kbigst = -9;
    real trulam = 77;
    const real dinky = c.numinf > 0 ? 0.0Q : D;
    SQP::QPMULT("QP", 0, N, 1, 1, 1, 1, c.numinf, 0, 0, c.istate.data(), kactiv.data(), kx.data(), dinky, jsmlst,
                ksmlst, 0, jtiny, jbigst, kbigst, trulam, A.data(), anorms.data(), c.gq.data(), rlamda.data(), T.data(),
                wtinf.data());
    EXPECT_EQ(jsmlst, c.jsmlst);
    EXPECT_EQ(ksmlst, c.ksmlst);
    EXPECT_EQ(jtiny, c.jtiny);
    EXPECT_EQ(jbigst, c.jbigst);
    EXPECT_TRUE(rlamda[0] * c.t == c.gq[0]);
    if (c.jbigst == 0) {
      EXPECT_TRUE(trulam == 77);
    } else {
      EXPECT_TRUE(trulam == rlamda[static_cast<std::size_t>(kbigst - 1)]);
    }
  }
}

TEST(QPMultipliers, ArtificialConstraintsComeFirst) {
  // No working set; Z has three columns of which NRZ = 1 carry the reduced
  // Hessian: columns 2 and 3 are held by artificial constraints whose
  // multipliers are -|GQ(j)|.
  reset_optimiser_settings(3, 0);
  const IVec kx = {1, 2, 3}, istate = {0, 0, 0};
  const Vec gq = {0, 3e-10Q, -5e-10Q};
  Vec rlamda(3, 99);
  int64 jsmlst = 0, ksmlst = 9, jtiny = 0, jbigst = 0, kbigst = 0;
  real trulam = 0;
  SQP::QPMULT("QP", 0, 3, 0, 3, 1, 1, 0, 3, 1, istate.data(), nullptr, kx.data(), 1e-10Q, jsmlst, ksmlst, 0, jtiny,
              jbigst, kbigst, trulam, nullptr, nullptr, gq.data(), rlamda.data(), nullptr, nullptr);
  EXPECT_EQ(jsmlst, -3);
  EXPECT_EQ(ksmlst, 0);
  EXPECT_EQ(jtiny, 0);  // column 2 was the smallest when scanned, then beaten
  for (real l : rlamda) EXPECT_TRUE(l == 99);  // nothing in the working set
}

// ------------------------------------------------------------------ QPPHOB
TEST(QPPhaseObjective, ViolationsAndTheirGradient) {
  // Bounds of three variables and one row (x1 + x2); a violation equal to its
  // tolerance is not one, a violated lower bound is not looked at on its upper
  // side, working-set constraints are skipped, earlier marks re-examined.
  reset_optimiser_settings(3, 1);
  const Vec A = {1, 1, 0};
  const Vec bl = {1, -BNDINF, 0, -INF};
  const Vec bu = {2, 0, 1, 1.5Q};
  const Vec featol = {TOL, TOL, TOL, TOL};
  const Vec wtinf = {2, 3, 5, 7};
  const IVec kx = {1, 2, 3};
  struct Case {
    const char* name;
    Vec x;
    IVec istate_in, istate_out;
    int64 numinf;
    real suminf;
    Vec gq;
  };
  const std::vector<Case> cases = {
      {"one bound violated by its tolerance only", {1 - TOL, 0, 0.5Q}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, {0, 0, 0}},
      {"a lower bound, an earlier mark cleared", {1 - 2 * TOL, 0, 0.5Q}, {-1, 0, 0, -2}, {-2, 0, 0, 0}, 1,
       2 * (2 * TOL), {-2, 0, 0}},
      {"upper bound of x2 (its lower bound is absent) and the row", {1.5Q, 3, 0.5Q}, {0, 0, 0, 0}, {0, -1, 0, -1}, 2,
       3 * 3 + 7 * 3, {7, 3 + 7, 0}},
      {"working-set constraints are not counted", {0, 3, 2}, {1, 0, 2, 0}, {1, -1, 2, -1}, 2, 3 * 3 + 7 * 1.5Q,
       {7, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IVec istate = c.istate_in;
    Vec gq(3, 99), work(3);
    bool singlr = true, unitgz = false;
    int64 nrz = 5, numinf = -1;
    real suminf = -1;
    SQP::QPPHOB("FP problem", false, singlr, unitgz, true, 3, 1, 3, 1, 1, 3, 0, 3, nrz, istate.data(), kx.data(),
                BNDINF, 0, numinf, suminf, bl.data(), bu.data(), A.data(), nullptr, featol.data(), gq.data(), nullptr,
                nullptr, c.x.data(), wtinf.data(), nullptr, work.data());
    EXPECT_EQ(istate, c.istate_out);
    EXPECT_EQ(numinf, c.numinf);
    EXPECT_TRUE(fort::abs(suminf - c.suminf) < 1e-32Q) << fort::to_string(suminf);
    for (int64 j = 0; j < 3; ++j) EXPECT_TRUE(gq[static_cast<std::size_t>(j)] == c.gq[static_cast<std::size_t>(j)]);
    EXPECT_FALSE(singlr);
    EXPECT_TRUE(unitgz);
    EXPECT_EQ(nrz, 5);  // left alone in phase 1 and for a feasible point
  }
}

TEST(QPPhaseObjective, PhaseTwoGradientAndTheRankOfR) {
  // Feasible x: the gradient -R'RES + CQ, and NRZ = the leading non-zero
  // diagonal elements of R (within NZ).
  reset_optimiser_settings(3, 0);
  const Vec bl(3, -1), bu(3, 1), featol(3, TOL), wtinf(3, 1), x = {0, 0, 0};
  const IVec kx = {1, 2, 3};
  const Vec res = {1, 2, 3}, cq = {0.5Q, 0.25Q, 0};
  struct Case {
    Vec R;
    int64 nz, nrz;
  };
  for (const Case& c : {Case{{2, 0, 0, 1, 3, 0, 1, 1, 4}, 3, 3}, Case{{2, 0, 0, 1, 0, 0, 1, 1, 4}, 3, 1},
                        Case{{2, 0, 0, 1, 3, 0, 1, 1, 4}, 2, 2}, Case{{0, 0, 0, 1, 3, 0, 1, 1, 4}, 3, 0}}) {
    IVec istate(3, 0);
    Vec gq(3), work(3);
    bool singlr = true, unitgz = true;
    int64 nrz = -1, numinf = -1;
    real suminf = 0;
    SQP::QPPHOB("QP", true, singlr, unitgz, true, 3, 0, 3, 1, 1, 3, 3, c.nz, nrz, istate.data(), kx.data(), BNDINF, 0,
                numinf, suminf, bl.data(), bu.data(), nullptr, res.data(), featol.data(), gq.data(), cq.data(),
                c.R.data(), x.data(), wtinf.data(), nullptr, work.data());
    EXPECT_EQ(nrz, c.nrz);
    EXPECT_FALSE(unitgz);
    for (int64 j = 1; j <= 3; ++j) {
      real g = cq[static_cast<std::size_t>(j - 1)];
      for (int64 i = 1; i <= j; ++i) g -= c.R[static_cast<std::size_t>((i - 1) + (j - 1) * 3)] * res[static_cast<std::size_t>(i - 1)];
      EXPECT_TRUE(gq[static_cast<std::size_t>(j - 1)] == g);
    }
  }
}

// ------------------------------------------------------------------ QPSDIR, QPTAKE
TEST(QPDirection, NewtonStepAndSingularDirection) {
  // Unit Q, R of order 3, Z1 = the first NRZ columns.
  reset_optimiser_settings(3, 0);
  const Vec R = {2, 0, 0, 0.5Q, 1.5Q, 0, -1, 0.25Q, 3};
  const Vec gq = {0.7Q, -1.1Q, 0.4Q}, cq = gq, res(3, 0);
  const IVec kx = {1, 2, 3};
  for (int64 nrz : {1, 2, 3}) {
    for (bool singlr : {false, true}) {
      SCOPED_TRACE("NRZ " + std::to_string(nrz) + (singlr ? " singular" : " Newton"));
      Vec p(3), hz(3), work(3);
      real ctp = 0, pnorm = 0;
      SQP::QPSDIR(true, singlr, false, true, 3, 0, 3, 1, 1, 3, 3, 0, nrz, kx.data(), ctp, pnorm, nullptr, nullptr,
                  res.data(), hz.data(), p.data(), gq.data(), cq.data(), R.data(), nullptr, work.data());
      auto r = [&](int64 i, int64 j) { return i <= j ? R[static_cast<std::size_t>((i - 1) + (j - 1) * 3)] : 0.0Q; };
      real gtp = 0, pp = 0;
      for (int64 j = 1; j <= 3; ++j) {
        gtp += gq[static_cast<std::size_t>(j - 1)] * p[static_cast<std::size_t>(j - 1)];
        pp += p[static_cast<std::size_t>(j - 1)] * p[static_cast<std::size_t>(j - 1)];
        if (j > nrz) {
          EXPECT_TRUE(p[static_cast<std::size_t>(j - 1)] == 0);
        }
      }
      EXPECT_TRUE(fort::abs(pnorm - fort::sqrt(pp)) < 1e-32Q);
      EXPECT_TRUE(ctp == gtp);
      if (!singlr) {
        // Z1'(H p + g) = 0 with H = R'R on Z1.
        for (int64 k = 1; k <= nrz; ++k) {
          real hp = 0;
          for (int64 i = 1; i <= nrz; ++i)
            for (int64 j = 1; j <= nrz; ++j) hp += r(i, k) * r(i, j) * p[static_cast<std::size_t>(j - 1)];
          EXPECT_TRUE(fort::abs(hp + gq[static_cast<std::size_t>(k - 1)]) < 1e-32Q);
        }
      } else {
        // Not uphill, and R1 p vanishes above its last row.
        EXPECT_LE(gtp, 0);
        EXPECT_TRUE(fort::abs(p[static_cast<std::size_t>(nrz - 1)]) == 1);
        for (int64 i = 1; i < nrz; ++i) {
          real rp = 0;
          for (int64 j = 1; j <= nrz; ++j) rp += r(i, j) * p[static_cast<std::size_t>(j - 1)];
          EXPECT_TRUE(fort::abs(rp) < 1e-32Q);
        }
      }
    }
  }
}

TEST(QPStep, ABoundHitIsMetExactly) {
  // x + alfa*p rounds away from the bound; the variable is put on it.
  reset_optimiser_settings(2, 0);
  const real bu1 = 1.0Q / 3.0Q;
  const Vec bl = {-1, -1}, bu = {bu1, 1}, p = {0.1Q, 0.3Q};
  for (bool hitlow : {false, true}) {
    Vec x = {0.2Q, 0};
    const real alfa = (bu1 - 0.2Q) / 0.1Q;
    real ctx = 1, xnorm = 0;
    Vec gq(2), res(2), work(2);
    SQP::QPTAKE(true, hitlow, true, true, 0, 0, 1, 2, 2, 1, 0, alfa, 2, ctx, xnorm, nullptr, nullptr, bl.data(),
                bu.data(), gq.data(), nullptr, p.data(), res.data(), nullptr, x.data(), work.data());
    EXPECT_TRUE(x[0] == (hitlow ? bl[0] : bu1));
    EXPECT_TRUE(x[1] == alfa * 0.3Q);
    EXPECT_TRUE(ctx == 1 + alfa * 2);
    EXPECT_TRUE(fort::abs(xnorm - fort::sqrt(x[0] * x[0] + x[1] * x[1])) < 1e-33Q);
  }
}

}  // namespace
