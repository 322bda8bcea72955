/*
 * Builds the arrays of one QP solve for tests, drives the optimiser's start, feasible-point and QP
 * routines on them, and checks the results against independent references. Solve's constructor
 * copies a Problem into flat arrays and carves one workspace W into partitions whose 1-based
 * starts sit in LOC, followed by guard words. start, run_fp and run_qp each call apply_layout
 * first, because the optimiser reads partition starts and T/ZY dimensions from shared settings
 * rather than from the Solve. factors_of, qnat, snapshot and factors_consistent view and check the
 * resulting factorisation. brute_force_qp, brute_force_suminf and kkt_holds give answers computed
 * without the optimiser.
 */
#include "test_qp_support.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_loop.h"
#include "optimiser/sqp_qp_start.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"
#include "platform/funits.h"

namespace qptest {

namespace {
// Guard words placed after the last partition of W; guard_intact reports whether any routine wrote
// past the end of the laid-out workspace.
constexpr int64 kGuard = 8;
const real kGuardValue = -7.25e111Q;

// Formats a real through fort::to_string for the failure messages below.
std::string show(real x) { return fort::to_string(x); }
}  // namespace

// Must run before each solve: it clears shared state and settings, then derives every tolerance
// from the machine precision.
void reset_optimiser_settings(int64 n, int64 nclin) {
  SQP::reset_state();
  SQP::reset_settings();
  SQP::MCHSET();
  const real eps = SQP::MCHEPS();
  // The EPS powers and RECIPEPS are all taken from MCHEPS after MCHSET has run.
  SQP::EPS33 = fort::pow(eps, 0.33Q);
  SQP::EPS50 = fort::sqrt(eps);
  SQP::EPS80 = fort::pow(eps, 0.8Q);
  SQP::EPS90 = fort::pow(eps, 0.9Q);
  SQP::RECIPEPS = 1.0Q / eps;
  SQP::NOUT = -1;
  // Same magnitude as kBig below, so a bound counts as infinite in the optimiser exactly when the
  // reference routines skip it.
  SQP::INFBND = 9999900000.0Q;
  SQP::INFSTEP = 9999900000.0Q;
  SQP::CRSHTOL = 0.0Q;
  SQP::RNKTOL = 0.0Q;
  // Iteration limits grow with problem size but never fall below 50: n=20, nclin=10 gives 3*30 =
  // 90, while n=3, nclin=2 gives max(50, 15) = 50.
  SQP::QPFPLIM = fort::max(int64{50}, 3 * (n + nclin));
  SQP::MINITLIM = fort::max(int64{50}, 3 * (n + nclin));
  SQP::MINPRINT = 0;
  SQP::QPDBGIT = SQP::UNSET;
  SQP::DEBUGLS = false;
  SQP::DEBUGCM = false;
}

// ------------------------------------------------------------------ Solve
Solve::Solve(const Problem& p) {
  N = p.n;
  NCLIN = p.nclin;
  NCTOTL = N + NCLIN;
  // Kept at least 1 so A has a valid leading dimension even when there are no general rows.
  LDA = fort::max(int64{1}, NCLIN);
  LDR = N;
  A = p.A;
  // A Problem without rows may leave A empty; a zero LDA x N block keeps A.data() usable by the
  // routines.
  if (A.empty()) A.assign(static_cast<std::size_t>(LDA * N), 0.0Q);
  BL = p.bl;
  BU = p.bu;
  FEATOL.assign(static_cast<std::size_t>(NCTOTL), p.featol);
  X = p.x0;
  AX.assign(static_cast<std::size_t>(fort::max(int64{1}, NCLIN)), 0.0Q);
  CLAMDA.assign(static_cast<std::size_t>(NCTOTL), 0.0Q);
  R.assign(static_cast<std::size_t>(LDR * N), 0.0Q);
  // A given R0 replaces the zero R and must then hold N*N entries, since LDR is N.
  if (!p.R0.empty()) R = p.R0;
  WRK2.assign(static_cast<std::size_t>(NCTOTL), 0.0Q);
  C = p.c;
  ISTATE.assign(static_cast<std::size_t>(NCTOTL), 0);
  KACTIV.assign(static_cast<std::size_t>(N), 0);
  KX.assign(static_cast<std::size_t>(N), 0);
  // KX starts as the identity permutation: position j holds variable j.
  for (int64 j = 1; j <= N; ++j) KX[j - 1] = j;

  // The partitions in the order of the optimiser's workspace map; RES0 follows
  // RES and CQ follows GQ.
  if (NCLIN > 0) {
    // With no general rows, NQ, NTROWS and NTCOLS keep their default 1 and T and ZY get length 0.
    NQ = N;
    NTROWS = N;
    NTCOLS = N;
  }
  const int64 LENT = NCLIN > 0 ? NTROWS * NTCOLS : 0;
  const int64 LENZY = NCLIN > 0 ? NQ * NQ : 0;
  int64 next = 1;
  // Gives slot its 1-based start and advances. With N=2, NCLIN=1 (NCTOTL=3): LOC[2]=1, LOC[8]=2,
  // LOC[9]=4, LOC[10]=6, LOC[11]=8, LOC[12]=12, LOC[3]=16, LOC[4]=17, LOC[5]=19, LOC[6]=21,
  // LOC[7]=23, LOC[13]=25, LOC[14]=28, ending with next=31.
  auto take = [&](int64 slot, int64 len) {
    LOC[slot] = next;
    next += len;
  };
  take(2, NCLIN);   // row norms
  take(8, N);       // GQ of the core
  take(9, N);       // CQ of the core
  take(10, N);      // multipliers
  take(11, LENT);   // T
  take(12, LENZY);  // ZY
  take(3, NCLIN);   // A*p
  take(4, N);       // p
  take(5, N);       // RES
  take(6, N);       // RES0
  take(7, N);       // HZ
  take(13, NCTOTL); // weights
  take(14, NCTOTL); // scratch
  // next-1 entries of partitions (30 in the example above) plus kGuard guard words.
  W.assign(static_cast<std::size_t>(next - 1 + kGuard), 0.0Q);
  for (int64 k = 0; k < kGuard; ++k) W[W.size() - 1 - static_cast<std::size_t>(k)] = kGuardValue;
}

// The optimiser reads partition starts and dimensions from shared settings, so whichever Solve
// called this last is the one the routines see.
void Solve::apply_layout() const {
  for (int64 k = 2; k <= 14; ++k) SQP::LOCQPW(k) = LOC[k];
  SQP::NQ = NQ;
  SQP::NTROWS = NTROWS;
  SQP::NTCOLS = NTCOLS;
}

// Written as a negated equality so a NaN in a guard word also counts as damage.
bool Solve::guard_intact() const {
  for (int64 k = 0; k < kGuard; ++k)
    if (!(W[W.size() - 1 - static_cast<std::size_t>(k)] == kGuardValue)) return false;
  return true;
}

// part reads LOCQPW, so the layout must already be applied, as start does through apply_layout.
void start_working_set(const StartArrays& s, bool cold, int64 nrank) {
  auto part = [&](int64 k) { return s.W + (SQP::LOCQPW(k) - 1); };
  real* const ANORMS = part(2);
  real* const P = part(4);
  real* const RES = part(5);
  real* const RES0 = part(6);
  real* const CQ = part(9);
  real* const RLAMDA = part(10);
  real* const T = part(11);
  real* const ZY = part(12);
  real* const WTINF = part(13);
  real* const WRK = part(14);
  const int64 N = s.N, NCLIN = s.NCLIN, NPLIN = N + NCLIN;
  if (NCLIN > 0) {
    // Stride LDA walks row j of the column-major A, giving the Euclidean norm of general row j.
    for (int64 j = 1; j <= NCLIN; ++j) ANORMS[j - 1] = SQP::DNRM2(N, s.A + (j - 1), s.LDA);
    real amin = 0;
    SQP::LAAMNX(NCLIN, ANORMS, 1, SQP::ASIZE, amin);
  }
  real feamax = 0, feamin = 0;
  // WTINF is FEATOL divided by feamin, so when every tolerance is equal, as a Problem's single
  // featol makes them, each weight is 1.
  SQP::LAAMNX(NPLIN, s.FEATOL, 1, feamax, feamin);
  SQP::DCOPY(NPLIN, s.FEATOL, 1, WTINF, 1);
  SQP::DSCAL(NPLIN, 1.0Q / feamin, WTINF, 1);

  SQP::QPINWS(cold, false, NCLIN, NPLIN, s.NACTIV, s.NARTIF, s.NFREE, N, s.LDA, s.ISTATE, s.KACTIV, SQP::INFBND,
              SQP::CRSHTOL, s.A, s.AX, s.BL, s.BU, s.X, WRK, s.WRK2);
  // The free/fixed ordering always begins from the identity Q and natural order, whatever an
  // earlier call left in UNITQ and KX.
  s.UNITQ = true;
  for (int64 j = 1; j <= N; ++j) s.KX[j - 1] = j;
  // When R rows are carried, the first nrank entries of RES0 are zeroed.
  if (nrank > 0) SQP::LAFILL(nrank, 0.0Q, RES0, 1);
  // With eps the machine precision, the condition limit is 1/sqrt(eps).
  const real CONDMX = 1.0Q / SQP::EPS50;
  int64 inform = 0;
  SQP::QPORDR(s.UNITQ, inform, s.NZ, s.NFREE, nrank, 0, 0, N, SQP::NQ, s.LDA, s.LDR, SQP::NTROWS, s.ISTATE, s.KX,
              CONDMX, s.A, s.R, T, RES0, CQ, ZY, WRK, P, RLAMDA);
  // NACTIV is reset to 0 and its old value passed as the last index to add, so the count is built
  // up again as KACTIV entries 1..nact1 are added.
  if (s.NACTIV > 0) {
    const int64 nact1 = s.NACTIV;
    s.NACTIV = 0;
    int64 nrejtd = 0;
    SQP::QPADDG(s.UNITQ, false, inform, 1, nact1, s.NACTIV, s.NARTIF, s.NZ, s.NFREE, nrank, nrejtd, 0, 0, N, SQP::NQ,
                s.LDA, s.LDR, SQP::NTROWS, s.ISTATE, s.KACTIV, s.KX, CONDMX, s.A, s.R, T, RES0, CQ, ZY, WRK, P,
                RLAMDA);
  }
  bool rowerr = false;
  int64 jmax = 0;
  real errmax = 0;
  SQP::QPONWS(false, rowerr, s.UNITQ, NCLIN, s.NACTIV, s.NFREE, nrank, s.NZ, N, NPLIN, SQP::NQ, s.LDA, s.LDR,
              SQP::NTROWS, s.ISTATE, s.KACTIV, s.KX, jmax, errmax, s.CTX, s.XNORM, s.A, s.AX, s.BL, s.BU, CQ, RES,
              RES0, s.FEATOL, s.R, T, s.X, ZY, WRK, s.WRK2);
}

// StartArrays holds references to the counts, UNITQ, CTX and XNORM, so what start_working_set
// writes there lands directly in s.
void start(Solve& s, bool cold, int64 nrank) {
  s.apply_layout();
  s.NRANK = nrank;
  start_working_set(StartArrays{s.N, s.NCLIN, s.LDA, s.LDR, s.A.data(), s.BL.data(), s.BU.data(), s.FEATOL.data(),
                                s.X.data(), s.AX.data(), s.R.data(), s.W.data(), s.WRK2.data(), s.ISTATE.data(),
                                s.KACTIV.data(), s.KX.data(), s.NACTIV, s.NFREE, s.NZ, s.NARTIF, s.UNITQ, s.CTX,
                                s.XNORM},
                    cold, nrank);
}

// ITER, INFORM, ISTATE, X and CLAMDA come back in s; it continues from the working set a prior
// start left.
void run_fp(Solve& s) {
  s.apply_layout();
  static const fort::FChar<8> names[1];
  SQP::QPLOOP("FP problem", false, names, false, s.UNITQ, s.INFORM, s.ITER, 0, s.NCLIN, s.NCTOTL, s.NACTIV, s.NFREE,
              s.NRANK, s.NZ, s.NRZ, s.N, s.LDA, s.LDR, s.ISTATE.data(), s.KACTIV.data(), s.KX.data(), s.CTX, s.SSQ,
              0.0Q, s.SUMINF, s.NUMINF, s.XNORM, s.BL.data(), s.BU.data(), s.A.data(), s.CLAMDA.data(), s.AX.data(),
              s.FEATOL.data(), s.R.data(), s.X.data(), s.W.data());
}

// Calls QPONWS with its first flag true, whereas the start calls it with false.
void run_qp(Solve& s, const Vec& c, int64 nrank) {
  s.apply_layout();
  const int64 N = s.N;
  // Every infeasibility weight over all NCTOTL constraints is set to 1.
  SQP::LAFILL(s.NCTOTL, 1.0Q, s.WTINF(), 1);
  // The linear term in Q's coordinates, the constant part of the residual 0.
  SQP::DCOPY(N, c.data(), 1, s.CQ(), 1);
  SQP::QPZYMV(6, N, s.NZ, s.NFREE, s.NQ, s.UNITQ, s.KX.data(), s.CQ(), s.ZY(), s.WRK());
  // NRANK is set before QPONWS and QPLOOP, which both receive it.
  s.NRANK = nrank;
  // The constant part of the residual is zeroed over all N entries, not only nrank.
  SQP::LAFILL(N, 0.0Q, s.RES0(), 1);
  bool rowerr = false;
  int64 jmax = 0;
  real errmax = 0;
  SQP::QPONWS(true, rowerr, s.UNITQ, s.NCLIN, s.NACTIV, s.NFREE, s.NRANK, s.NZ, N, s.NCTOTL, s.NQ, s.LDA, s.LDR,
              s.NTROWS, s.ISTATE.data(), s.KACTIV.data(), s.KX.data(), jmax, errmax, s.CTX, s.XNORM, s.A.data(),
              s.AX.data(), s.BL.data(), s.BU.data(), s.CQ(), s.RES(), s.RES0(), s.FEATOL.data(), s.R.data(), s.T(),
              s.X.data(), s.ZY(), s.P(), s.WRK());
  static const fort::FChar<8> names[1];
  SQP::QPLOOP("QP subproblem", false, names, true, s.UNITQ, s.INFORM, s.ITER, s.NCTOTL, s.NCLIN, s.NCTOTL,
              s.NACTIV, s.NFREE, s.NRANK, s.NZ, s.NRZ, N, s.LDA, s.LDR, s.ISTATE.data(), s.KACTIV.data(),
              s.KX.data(), s.CTX, s.SSQ, 0.0Q, s.SUMINF, s.NUMINF, s.XNORM, s.BL.data(), s.BU.data(), s.A.data(),
              s.CLAMDA.data(), s.AX.data(), s.FEATOL.data(), s.R.data(), s.X.data(), s.W.data());
}

// ------------------------------------------------------------------ factors
Factors factors_of(Solve& s, int64 ngq, int64 nres) {
  Factors f;
  f.N = s.N;
  f.LDA = s.LDA;
  f.LDQ = s.NQ;
  f.LDT = s.NTROWS;
  f.LDR = s.LDR;
  f.NRANK = s.NRANK;
  f.NACTIV = s.NACTIV;
  f.NFREE = s.NFREE;
  f.NZ = s.NZ;
  f.UNITQ = s.UNITQ;
  f.A = s.A.data();
  f.T = s.T();
  f.ZY = s.ZY();
  f.R = s.R.data();
  f.KX = s.KX.data();
  f.KACTIV = s.KACTIV.data();
  f.ISTATE = s.ISTATE.data();
  f.GQ = s.GQ();
  f.NGQ = ngq;
  f.RES = s.RES();
  f.NRES = nres;
  return f;
}

// Builds Q in natural variable order: row KX[k] is position k. Free positions copy row k of ZY (or
// of the identity when UNITQ) across the first NFREE columns, and fixed positions get a unit in
// column k. With N=3, NFREE=1, UNITQ and KX=(2,3,1): Q(2,1)=Q(3,2)=Q(1,3)=1.
Dense qnat(const Factors& f) {
  Dense Q(f.N, f.N);
  for (int64 k = 1; k <= f.N; ++k) {
    const int64 v = f.KX[k - 1];
    if (k <= f.NFREE) {
      for (int64 j = 1; j <= f.NFREE; ++j)
        Q(v, j) = f.UNITQ ? (k == j ? 1.0Q : 0.0Q) : f.ZY[(k - 1) + (j - 1) * f.LDQ];
    } else {
      Q(v, k) = 1.0Q;
    }
  }
  return Q;
}

namespace {
// Only the upper triangle of R is read; entries below the diagonal count as 0 whatever is stored
// there.
real rupper(const Factors& f, int64 i, int64 j) { return i <= j ? f.R[(i - 1) + (j - 1) * f.LDR] : 0.0Q; }
}  // namespace

// M = R Q' gives H = M'M = Q R'R Q'. M keeps at least one row so an NRANK of 0 still builds; H
// then stays zero. Each g is Q times a GQ column, and each rtres is M' times a RES column, that is
// Q R' RES.
Snapshot snapshot(const Factors& f) {
  const int64 N = f.N;
  const Dense Q = qnat(f);
  Snapshot s;
  // M = R Q' (NRANK x N), H = M'M.
  Dense M(fort::max(f.NRANK, int64{1}), N);
  for (int64 i = 1; i <= f.NRANK; ++i)
    for (int64 v = 1; v <= N; ++v) {
      real sum = 0;
      for (int64 j = i; j <= N; ++j) sum += rupper(f, i, j) * Q(v, j);
      M(i, v) = sum;
    }
  s.H = Dense(N, N);
  for (int64 u = 1; u <= N; ++u)
    for (int64 v = 1; v <= N; ++v) {
      real sum = 0;
      for (int64 i = 1; i <= f.NRANK; ++i) sum += M(i, u) * M(i, v);
      s.H(u, v) = sum;
    }
  for (int64 c = 1; c <= f.NGQ; ++c) {
    Vec g(static_cast<std::size_t>(N), 0.0Q);
    for (int64 v = 1; v <= N; ++v) {
      real sum = 0;
      for (int64 j = 1; j <= N; ++j) sum += Q(v, j) * f.GQ[(j - 1) + (c - 1) * N];
      g[static_cast<std::size_t>(v - 1)] = sum;
    }
    s.g.push_back(g);
  }
  for (int64 c = 1; c <= f.NRES; ++c) {
    Vec r(static_cast<std::size_t>(N), 0.0Q);
    for (int64 v = 1; v <= N; ++v) {
      real sum = 0;
      for (int64 i = 1; i <= f.NRANK; ++i) sum += M(i, v) * f.RES[(i - 1) + (c - 1) * N];
      r[static_cast<std::size_t>(v - 1)] = sum;
    }
    s.rtres.push_back(r);
  }
  return s;
}

::testing::AssertionResult same_snapshot(const Snapshot& a, const Snapshot& b, real tol) {
  // Tolerances are relative to the largest magnitude but never below 1: a vector peaking at 1e-3
  // is compared against tol, one peaking at 50 against 50*tol.
  auto scale = [](const Vec& v) {
    real m = 1;
    for (real x : v) m = fort::max(m, fort::abs(x));
    return m;
  };
  // b is indexed by a's sizes, so both snapshots must come from factors of the same dimensions and
  // column counts.
  const real hs = scale(a.H.a);
  for (std::size_t k = 0; k < a.H.a.size(); ++k)
    if (fort::abs(a.H.a[k] - b.H.a[k]) > tol * hs)
      return ::testing::AssertionFailure() << "Hessian element " << k << " changed: " << show(a.H.a[k]) << " -> "
                                           << show(b.H.a[k]);
  for (std::size_t c = 0; c < a.g.size(); ++c)
    for (std::size_t k = 0; k < a.g[c].size(); ++k)
      if (fort::abs(a.g[c][k] - b.g[c][k]) > tol * scale(a.g[c]))
        return ::testing::AssertionFailure() << "gradient " << c + 1 << " element " << k + 1 << " changed: "
                                             << show(a.g[c][k]) << " -> " << show(b.g[c][k]);
  for (std::size_t c = 0; c < a.rtres.size(); ++c)
    for (std::size_t k = 0; k < a.rtres[c].size(); ++k)
      if (fort::abs(a.rtres[c][k] - b.rtres[c][k]) > tol * scale(a.rtres[c]))
        return ::testing::AssertionFailure() << "R'RES " << c + 1 << " element " << k + 1 << " changed: "
                                             << show(a.rtres[c][k]) << " -> " << show(b.rtres[c][k]);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult factors_consistent(const Factors& f, real tol) {
  const int64 N = f.N;
  // The null-space dimension must equal free variables minus working-set rows: NFREE=5, NACTIV=2
  // requires NZ=3.
  if (!(0 <= f.NACTIV && f.NACTIV <= f.NFREE && f.NFREE <= N && f.NZ == f.NFREE - f.NACTIV))
    return ::testing::AssertionFailure() << "counts NACTIV " << f.NACTIV << " NFREE " << f.NFREE << " NZ " << f.NZ;
  // KX is a permutation.
  std::vector<int> seen(static_cast<std::size_t>(N + 1), 0);
  for (int64 k = 1; k <= N; ++k) {
    const int64 v = f.KX[k - 1];
    if (v < 1 || v > N || seen[static_cast<std::size_t>(v)]++)
      return ::testing::AssertionFailure() << "KX is not a permutation at position " << k;
  }
  // An identity Q cannot carry general rows in the working set.
  if (f.UNITQ && f.NACTIV > 0) return ::testing::AssertionFailure() << "UNITQ with general rows";
  // State checks run only when ISTATE is given. Positions beyond NFREE must hold states 1..4, free
  // positions any other state, and each working-set row a state from 1 to 3.
  if (f.ISTATE) {
    for (int64 k = 1; k <= N; ++k) {
      const int64 is = f.ISTATE[f.KX[k - 1] - 1];
      const bool fixed = k > f.NFREE;
      if (fixed != (is >= 1 && is <= 4))
        return ::testing::AssertionFailure() << "variable " << f.KX[k - 1] << " at position " << k << " has state "
                                             << is;
    }
    for (int64 i = 1; i <= f.NACTIV; ++i) {
      const int64 is = f.ISTATE[N + f.KACTIV[i - 1] - 1];
      if (is < 1 || is > 3)
        return ::testing::AssertionFailure() << "working-set row " << f.KACTIV[i - 1] << " has state " << is;
    }
  }
  // Q_F orthogonal.
  if (!f.UNITQ) {
    // Checks the leading NFREE x NFREE block of ZY column by column against the identity, with
    // absolute tolerance tol.
    for (int64 i = 1; i <= f.NFREE; ++i)
      for (int64 j = 1; j <= f.NFREE; ++j) {
        real sum = 0;
        for (int64 k = 1; k <= f.NFREE; ++k)
          sum += f.ZY[(k - 1) + (i - 1) * f.LDQ] * f.ZY[(k - 1) + (j - 1) * f.LDQ];
        if (fort::abs(sum - (i == j ? 1.0Q : 0.0Q)) > tol)
          return ::testing::AssertionFailure() << "Q_F'Q_F(" << i << "," << j << ") = " << show(sum);
      }
  }
  // A_w Q_F = (0 T), T reverse-triangular.
  for (int64 i = 1; i <= f.NACTIV; ++i) {
    // The row is read in free-position order through KX, and the tolerance is scaled by its
    // largest free coefficient, never below 1.
    const int64 row = f.KACTIV[i - 1];
    real rownorm = 0;
    for (int64 k = 1; k <= f.NFREE; ++k) rownorm = fort::max(rownorm, fort::abs(f.A[(row - 1) + (f.KX[k - 1] - 1) * f.LDA]));
    for (int64 j = 1; j <= f.NFREE; ++j) {
      real sum = 0;
      for (int64 k = 1; k <= f.NFREE; ++k) {
        const real q = f.UNITQ ? (k == j ? 1.0Q : 0.0Q) : f.ZY[(k - 1) + (j - 1) * f.LDQ];
        sum += f.A[(row - 1) + (f.KX[k - 1] - 1) * f.LDA] * q;
      }
      // T occupies columns NZ+1..NFREE and entry (i, tj) is expected only when i+tj > NACTIV. With
      // NACTIV=2, NZ=1, NFREE=3: column 1 must be 0, column 2 nonzero only in row 2, column 3 in
      // both rows.
      const int64 tj = j - f.NZ;  // column of T
      const real expect = (tj >= 1 && i + tj > f.NACTIV) ? f.T[(i - 1) + (j - 1) * f.LDT] : 0.0Q;
      if (fort::abs(sum - expect) > tol * fort::max(rownorm, 1.0Q))
        return ::testing::AssertionFailure() << "(A_w Q_F)(" << i << "," << j << ") = " << show(sum) << ", T gives "
                                             << show(expect);
    }
  }
  // R upper triangular: nothing below its diagonal was ever stored.
  for (int64 j = 1; j <= N; ++j)
    for (int64 i = j + 1; i <= f.NRANK; ++i)
      if (f.R[(i - 1) + (j - 1) * f.LDR] != 0)
        return ::testing::AssertionFailure() << "R(" << i << "," << j << ") = " << show(f.R[(i - 1) + (j - 1) * f.LDR]);
  return ::testing::AssertionSuccess();
}

// ------------------------------------------------------------------ references
namespace {
// Solves M x = b by Gaussian elimination with partial pivoting; false when a
// pivot is negligible.
bool dense_solve(Dense M, Vec& b) {
  const int64 n = M.m;
  real scale = 0;
  for (real v : M.a) scale = fort::max(scale, fort::abs(v));
  for (int64 k = 1; k <= n; ++k) {
    int64 piv = k;
    for (int64 i = k + 1; i <= n; ++i)
      if (fort::abs(M(i, k)) > fort::abs(M(piv, k))) piv = i;
    // A pivot is negligible at or below 1e-24 times the largest entry of the original matrix, or
    // 1e-24 when that entry is smaller than 1.
    if (fort::abs(M(piv, k)) <= 1e-24Q * fort::max(scale, 1.0Q)) return false;
    if (piv != k) {
      for (int64 j = 1; j <= n; ++j) std::swap(M(k, j), M(piv, j));
      std::swap(b[static_cast<std::size_t>(k - 1)], b[static_cast<std::size_t>(piv - 1)]);
    }
    for (int64 i = k + 1; i <= n; ++i) {
      const real l = M(i, k) / M(k, k);
      for (int64 j = k; j <= n; ++j) M(i, j) -= l * M(k, j);
      b[static_cast<std::size_t>(i - 1)] -= l * b[static_cast<std::size_t>(k - 1)];
    }
  }
  for (int64 k = n; k >= 1; --k) {
    real sum = b[static_cast<std::size_t>(k - 1)];
    for (int64 j = k + 1; j <= n; ++j) sum -= M(k, j) * b[static_cast<std::size_t>(j - 1)];
    b[static_cast<std::size_t>(k - 1)] = sum / M(k, k);
  }
  return true;
}

// Row j of the constraint set (a bound for j <= n) and its value at x.
real con_value(const Problem& p, int64 j, const Vec& x) {
  if (j <= p.n) return x[static_cast<std::size_t>(j - 1)];
  real sum = 0;
  const int64 lda = fort::max(int64{1}, p.nclin);
  for (int64 v = 1; v <= p.n; ++v) sum += p.A[static_cast<std::size_t>((j - p.n - 1) + (v - 1) * lda)] * x[static_cast<std::size_t>(v - 1)];
  return sum;
}
real con_coef(const Problem& p, int64 j, int64 v) {
  if (j <= p.n) return j == v ? 1.0Q : 0.0Q;
  const int64 lda = fort::max(int64{1}, p.nclin);
  return p.A[static_cast<std::size_t>((j - p.n - 1) + (v - 1) * lda)];
}
// H = R0'R0; the inner sum stops at min(u, v) because R0 is upper triangular, so entries below its
// diagonal are never read.
Dense hessian(const Problem& p) {
  Dense H(p.n, p.n);
  if (p.R0.empty()) return H;
  for (int64 u = 1; u <= p.n; ++u)
    for (int64 v = 1; v <= p.n; ++v) {
      real sum = 0;
      for (int64 i = 1; i <= fort::min(u, v); ++i)
        sum += p.R0[static_cast<std::size_t>((i - 1) + (u - 1) * p.n)] * p.R0[static_cast<std::size_t>((i - 1) + (v - 1) * p.n)];
      H(u, v) = sum;
    }
  return H;
}
// Bounds at or beyond this magnitude are treated as infinite.
const real kBig = 9999900000.0Q;
}  // namespace

// An empty c means no linear term; H is zero when R0 is empty.
real objective(const Problem& p, const Vec& x) {
  const Dense H = hessian(p);
  real f = 0;
  for (int64 u = 1; u <= p.n; ++u) {
    if (!p.c.empty()) f += p.c[static_cast<std::size_t>(u - 1)] * x[static_cast<std::size_t>(u - 1)];
    for (int64 v = 1; v <= p.n; ++v) f += 0.5Q * x[static_cast<std::size_t>(u - 1)] * H(u, v) * x[static_cast<std::size_t>(v - 1)];
  }
  return f;
}

// Infinite bounds are skipped; the result is 0 when x satisfies everything.
real max_violation(const Problem& p, const Vec& x) {
  real worst = 0;
  for (int64 j = 1; j <= p.n + p.nclin; ++j) {
    const real v = con_value(p, j, x);
    if (p.bl[static_cast<std::size_t>(j - 1)] > -kBig) worst = fort::max(worst, p.bl[static_cast<std::size_t>(j - 1)] - v);
    if (p.bu[static_cast<std::size_t>(j - 1)] < kBig) worst = fort::max(worst, v - p.bu[static_cast<std::size_t>(j - 1)]);
  }
  return worst;
}

// Each of the 3^m choices fixes a candidate active set, and the KKT system [H A_w'; A_w 0][x;
// lambda] = [-c; b_w] gives a stationary point on that face. Multiplier signs are not checked; the
// lowest objective among feasible points is kept.
Reference brute_force_qp(const Problem& p) {
  const int64 n = p.n, m = p.n + p.nclin;
  const Dense H = hessian(p);
  Reference best;
  IVec choice(static_cast<std::size_t>(m), 0);
  // Every constraint: not active (0), at its lower (1) or upper (2) bound.
  for (;;) {
    IVec act;
    for (int64 j = 1; j <= m; ++j)
      if (choice[static_cast<std::size_t>(j - 1)] != 0) act.push_back(j);
    const int64 k = static_cast<int64>(act.size());
    // Choices are skipped when more than n constraints are active, an infinite bound is chosen, or
    // the upper side of an equality repeats its lower side.
    bool usable = k <= n;
    for (int64 j : act) {
      const int64 ch = choice[static_cast<std::size_t>(j - 1)];
      const real b = ch == 1 ? p.bl[static_cast<std::size_t>(j - 1)] : p.bu[static_cast<std::size_t>(j - 1)];
      if (fort::abs(b) >= kBig) usable = false;
      if (ch == 2 && p.bl[static_cast<std::size_t>(j - 1)] == p.bu[static_cast<std::size_t>(j - 1)]) usable = false;
    }
    if (usable) {
      Dense K(n + k, n + k);
      Vec rhs(static_cast<std::size_t>(n + k), 0.0Q);
      for (int64 u = 1; u <= n; ++u) {
        for (int64 v = 1; v <= n; ++v) K(u, v) = H(u, v);
        if (!p.c.empty()) rhs[static_cast<std::size_t>(u - 1)] = -p.c[static_cast<std::size_t>(u - 1)];
      }
      for (int64 i = 1; i <= k; ++i) {
        const int64 j = act[static_cast<std::size_t>(i - 1)];
        for (int64 v = 1; v <= n; ++v) {
          K(n + i, v) = con_coef(p, j, v);
          K(v, n + i) = con_coef(p, j, v);
        }
        rhs[static_cast<std::size_t>(n + i - 1)] =
            choice[static_cast<std::size_t>(j - 1)] == 1 ? p.bl[static_cast<std::size_t>(j - 1)] : p.bu[static_cast<std::size_t>(j - 1)];
      }
      if (dense_solve(K, rhs)) {
        Vec x(rhs.begin(), rhs.begin() + n);
        // Feasibility is judged with a fixed absolute 1e-24, not with featol.
        if (max_violation(p, x) <= 1e-24Q) {
          const real f = objective(p, x);
          if (!best.feasible || f < best.f) {
            best.feasible = true;
            best.f = f;
            best.x = x;
          }
        }
      }
    }
    // Odometer step in base 3 with digit 0 lowest: (2,2,0) becomes (0,0,1); a carry out of the
    // last digit ends the loop.
    int64 j = 0;
    while (j < m && ++choice[static_cast<std::size_t>(j)] > 2) choice[static_cast<std::size_t>(j++)] = 0;
    if (j == m) break;
  }
  return best;
}

// Every choice of n planes from the finite bounds is intersected, and the smallest sum of
// violations at those points is kept; the result stays -1 when no choice is solvable. Paired equal
// bounds give identical planes and a singular system, which dense_solve rejects.
real brute_force_suminf(const Problem& p) {
  const int64 n = p.n, m = p.n + p.nclin;
  // The hyperplanes of the finite bounds.
  std::vector<std::pair<int64, real>> planes;
  for (int64 j = 1; j <= m; ++j) {
    if (p.bl[static_cast<std::size_t>(j - 1)] > -kBig) planes.emplace_back(j, p.bl[static_cast<std::size_t>(j - 1)]);
    if (p.bu[static_cast<std::size_t>(j - 1)] < kBig) planes.emplace_back(j, p.bu[static_cast<std::size_t>(j - 1)]);
  }
  auto suminf = [&](const Vec& x) {
    real s = 0;
    for (int64 j = 1; j <= m; ++j) {
      const real v = con_value(p, j, x);
      if (p.bl[static_cast<std::size_t>(j - 1)] > -kBig) s += fort::max(0.0Q, p.bl[static_cast<std::size_t>(j - 1)] - v);
      if (p.bu[static_cast<std::size_t>(j - 1)] < kBig) s += fort::max(0.0Q, v - p.bu[static_cast<std::size_t>(j - 1)]);
    }
    return s;
  };
  real best = -1;
  const int64 np = static_cast<int64>(planes.size());
  IVec pick(static_cast<std::size_t>(n));
  // Starts from the first combination 0..n-1 of plane indices.
  for (int64 k = 0; k < n; ++k) pick[static_cast<std::size_t>(k)] = k;
  while (true) {
    Dense K(n, n);
    Vec rhs(static_cast<std::size_t>(n));
    for (int64 i = 1; i <= n; ++i) {
      const auto& pl = planes[static_cast<std::size_t>(pick[static_cast<std::size_t>(i - 1)])];
      for (int64 v = 1; v <= n; ++v) K(i, v) = con_coef(p, pl.first, v);
      rhs[static_cast<std::size_t>(i - 1)] = pl.second;
    }
    if (dense_solve(K, rhs)) {
      const real s = suminf(rhs);
      if (best < 0 || s < best) best = s;
    }
    // Next combination in lexicographic order: with np=4, n=2 the picks run
    // (0,1),(0,2),(0,3),(1,2),(1,3),(2,3).
    int64 i = n - 1;
    while (i >= 0 && pick[static_cast<std::size_t>(i)] == np - n + i) --i;
    if (i < 0) break;
    ++pick[static_cast<std::size_t>(i)];
    for (int64 k = i + 1; k < n; ++k) pick[static_cast<std::size_t>(k)] = pick[static_cast<std::size_t>(k - 1)] + 1;
  }
  return best;
}

::testing::AssertionResult kkt_holds(const Problem& p, const Solve& s, real tol) {
  // Stationarity uses the gradient c + Hx from the Problem, not the optimiser's arrays, compared
  // with absolute tol.
  const int64 n = p.n, m = p.n + p.nclin;
  const Dense H = hessian(p);
  for (int64 v = 1; v <= n; ++v) {
    real g = p.c.empty() ? 0.0Q : p.c[static_cast<std::size_t>(v - 1)];
    for (int64 u = 1; u <= n; ++u) g += H(v, u) * s.X[static_cast<std::size_t>(u - 1)];
    real sum = 0;
    for (int64 j = 1; j <= m; ++j) sum += s.CLAMDA[static_cast<std::size_t>(j - 1)] * con_coef(p, j, v);
    if (fort::abs(g - sum) > tol)
      return ::testing::AssertionFailure() << "stationarity fails in variable " << v << ": gradient " << show(g)
                                           << ", multipliers give " << show(sum);
  }
  for (int64 j = 1; j <= m; ++j) {
    const real lam = s.CLAMDA[static_cast<std::size_t>(j - 1)];
    const int64 is = s.ISTATE[static_cast<std::size_t>(j - 1)];
    // State 1 needs lambda >= -tol, state 2 lambda <= tol, state 0 exactly zero; other states are
    // not checked.
    if ((is == 1 && lam < -tol) || (is == 2 && lam > tol) || (is == 0 && lam != 0))
      return ::testing::AssertionFailure() << "multiplier " << show(lam) << " of constraint " << j << " in state "
                                           << is;
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> capture_output(const std::function<void()>& body) {
  const int64 unit = 77;
  // The process id in the name keeps test processes running at once from sharing a listing file.
  const std::string name = std::string(ERAZ_BINARY_DIR) + "/qp_listing_" + std::to_string(::getpid()) + ".txt";
  fort::units::OpenOptions how;
  how.status = fort::units::Status::Replace;
  EXPECT_EQ(fort::units::open(unit, name, how), 0);
  const int64 saved = SQP::NOUT;
  // Output goes to the unit only while body runs; the previous NOUT is restored afterwards.
  SQP::NOUT = unit;
  body();
  SQP::NOUT = saved;
  fort::units::close(unit);
  std::vector<std::string> lines;
  std::ifstream in(name);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The listing file is deleted once read, so only the returned lines remain.
  std::remove(name.c_str());
  return lines;
}

}  // namespace qptest
