/*
 * Builds the state a cold solve needs and runs the major iterations on it. layout sizes the
 * integer and real workspaces, and the MajorRun constructor allocates them with guard words after
 * the real one. start then finds a point feasible for the bounds and linear rows, takes
 * derivatives there (differencing any left unset), sets R to the identity and puts the gradient in
 * Q's coordinates. major hands all of this to SQMAJR and copies the outcome into a Result. solve
 * runs start and then major, and reports code 2 when start finds no feasible point.
 */
#include "test_major_support.h"

#include <utility>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_major_fdiff.h"
#include "optimiser/sqp_major_loop.h"
#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_loop.h"
#include "optimiser/sqp_qp_start.h"
#include "optimiser/sqp_vector.h"
#include "optimiser/sqp_workspace.h"
#include "test_qp_support.h"

namespace majortest {

namespace {
// These words sit after the LWTOTL words the layout asks for, so any write past the end of the
// real workspace changes one of them.
constexpr int64 kGuard = 8;
// guard_intact compares each guard word with this value for exact equality.
const real kGuardValue = -7.25e111Q;
}  // namespace

// With general constraints (NCLIN + NCNLN > 0) the factors are N x N; with bounds only, NQ, NTROWS
// and NTCOLS are 1. The two lengths are zeroed before SQWKSP fills them in.
void layout(int64 N, int64 NCLIN, int64 NCNLN, int64& LITOTL, int64& LWTOTL) {
  const bool general = NCLIN + NCNLN > 0;
  SQP::NQ = general ? N : 1;
  SQP::NTROWS = general ? N : 1;
  SQP::NTCOLS = general ? N : 1;
  LITOTL = 0;
  LWTOTL = 0;
  SQP::SQWKSP(N, NCLIN, NCNLN, N + NCLIN + NCNLN, LITOTL, LWTOTL);
}

// MAJITLIM is at least 50; for N = 4, NCLIN = 2, NCNLN = 0 the formula gives 3 * 6 = 18, so 50 is
// used. MAJDBGIT is one past the limit, so the debug iteration is never reached. NJMISS is reset
// here because start adds to it.
void defaults(int64 N, int64 NCLIN, int64 NCNLN) {
  qptest::reset_optimiser_settings(N, NCLIN + NCNLN);
  const real eps = SQP::MCHEPS();
  SQP::MAJITLIM = fort::max(int64{50}, 3 * (N + NCLIN) + 10 * NCNLN);
  SQP::MAJDBGIT = SQP::MAJITLIM + 1;
  SQP::MAJPRINT = 0;
  SQP::MINPRINT = 0;
  SQP::DERLEVEL = 3;
  SQP::NNLVAR = N;
  SQP::FUNPREC = SQP::EPS90;
  SQP::OPTMTOL = fort::pow(SQP::FUNPREC, 0.8Q);
  SQP::LSTOL = 0.9Q;
  SQP::STEPLIM = 2;
  SQP::CONDLIM = fort::max(1.0Q / (100 * eps * static_cast<real>(N)), 1e6Q);
  SQP::RCNDBD = fort::sqrt(SQP::CONDLIM);
  SQP::DIFMODE = 1;
  SQP::DIFINT = fort::sqrt(SQP::FUNPREC);
  SQP::CDIFINT = fort::pow(SQP::FUNPREC, 0.33Q);
  SQP::NJMISS = 0;
  SQP::DEBUGNP = false;
}

// AX has at least one element even with no linear rows, and an empty A is replaced by LDA x N
// zeros, so the pointers passed on are never to empty storage. With nonlinear rows, AQP points
// into the workspace at LOCSQPW(3) with NCLIN + NCNLN rows, and start copies the linear rows into
// its top.
MajorRun::MajorRun(Problem problem) : p(std::move(problem)) {
  N = p.n;
  NCLIN = p.nclin;
  NCNLN = p.ncnln;
  NCTOTL = N + NCLIN + NCNLN;
  LDA = fort::max(int64{1}, NCLIN);
  LDCJ = fort::max(int64{1}, NCNLN);
  LDR = N;
  layout(N, NCLIN, NCNLN, LITOTL, LWTOTL);
  IW.assign(static_cast<std::size_t>(LITOTL + 1), 0);
  W.assign(static_cast<std::size_t>(LWTOTL + kGuard), 0);
  for (int64 k = 0; k < kGuard; ++k) W[static_cast<std::size_t>(LWTOTL + k)] = kGuardValue;
  X = p.x0;
  AX.assign(static_cast<std::size_t>(LDA), 0);
  CLAMDA.assign(static_cast<std::size_t>(NCTOTL), 0);
  R.assign(static_cast<std::size_t>(LDR * N), 0);
  C.assign(static_cast<std::size_t>(LDCJ), 0);
  CJACU.assign(static_cast<std::size_t>(LDCJ * N), 0);
  GRADU.assign(static_cast<std::size_t>(N), 0);
  ISTATE.assign(static_cast<std::size_t>(NCTOTL), 0);
  if (p.A.empty()) p.A.assign(static_cast<std::size_t>(LDA * N), 0);
  AQP = p.A.data();
  LDAQP = LDA;
  if (NCNLN > 0) {
    AQP = part(SQP::LOCSQPW(3));
    LDAQP = NCLIN + NCNLN;
  }
}

bool MajorRun::guard_intact() const {
  for (int64 k = 0; k < kGuard; ++k)
    if (!(W[static_cast<std::size_t>(LWTOTL + k)] == kGuardValue)) return false;
  return true;
}

// This must run before major, which relies on the working set, X, the derivatives, GQ and R that
// it leaves. It returns false as soon as QPLOOP reports inform > 0, leaving X wherever QPLOOP
// stopped.
bool MajorRun::start() {
  const int64 NPLIN = N + NCLIN;
  int64* const KACTIV = ipart(SQP::LOCQPW(1));
  int64* const KX = ipart(SQP::LOCSQPW(1));
  real* const FEATOL = part(SQP::LOCSQPW(10));
  real* const WRK1 = part(SQP::LOCQPW(14));
  real* const WRK2 = part(SQP::LOCSQPW(12));
  real* const GQ = part(SQP::LOCQPW(9));
  real* const ZY = part(SQP::LOCQPW(12));
  real* const GRAD = part(SQP::LOCSQPW(28));
  real* const CJAC = part(SQP::LOCSQPW(27));
  real* const CMUL = part(SQP::LOCSQPW(16));

  // Every constraint, including each variable, gets the problem's single feasibility tolerance.
  for (int64 j = 1; j <= NCTOTL; ++j) FEATOL[j - 1] = p.featol;
  int64 NARTIF = 0, NRZ = 0, inform = 0, ITER = 0, NUMINF = 0;
  real CTX = 0, SSQ = 0, SUMINF = 0;
  qptest::start_working_set(qptest::StartArrays{N, NCLIN, LDA, LDR, p.A.data(), p.bl.data(), p.bu.data(), FEATOL,
                                                X.data(), AX.data(), R.data(), W.data(), WRK2, ISTATE.data(), KACTIV,
                                                KX, NACTIV, NFREE, NZ, NARTIF, UNITQ, CTX, XNORM},
                            true, 0);
  static const fort::FChar<8> names[1];
  SQP::QPLOOP("FP problem", false, names, false, UNITQ, inform, ITER, 0, NCLIN, NPLIN, NACTIV, NFREE, 0, NZ, NRZ, N,
              LDA, LDR, ISTATE.data(), KACTIV, KX, CTX, SSQ, 0, SUMINF, NUMINF, XNORM, p.bl.data(), p.bu.data(),
              p.A.data(), WRK2, AX.data(), FEATOL, R.data(), X.data(), W.data());
  if (inform > 0) return false;

  // Derivatives at the feasible point; elements left unset are differenced.
  NFUN = 1;
  NGRAD = 1;
  int64 MODE = 2;
  // Prefilling with MISSING lets any element the user routine leaves unset be found afterwards by
  // equality with MISSING.
  SQP::LAFILL(N, SQP::MISSING, GRADU.data(), 1);
  if (NCNLN > 0) {
    IVec needc(static_cast<std::size_t>(NCNLN), 1);
    SQP::LAMSET("General", NCNLN, N, SQP::MISSING, SQP::MISSING, CJACU.data(), LDCJ);
    p.confun(MODE, NCNLN, N, LDCJ, needc.data(), X.data(), C.data(), CJACU.data(), 1, p.iuser.data(),
             p.user.data());
    SQP::LAMCPY("General", NCNLN, N, CJACU.data(), LDCJ, CJAC, LDCJ);
    for (real v : CJACU)
      if (v == SQP::MISSING) ++SQP::NJMISS;
  }
  p.objfun(MODE, N, X.data(), OBJF, GRADU.data(), 1, p.iuser.data(), p.user.data());
  SQP::DCOPY(N, GRADU.data(), 1, GRAD, 1);
  bool missing = SQP::NJMISS > 0;
  for (real v : GRADU) missing = missing || v == SQP::MISSING;
  // Differencing runs only when at least one gradient or Jacobian element is still MISSING.
  if (missing) {
    int64 fdinform = 0;
    SQP::SQFDDR(false, fdinform, LDCJ, LDCJ, N, NCNLN, SQP::INFBND, SQP::CDIFINT, SQP::DIFINT, FDNORM, OBJF,
                p.confun, p.objfun, ipart(SQP::LOCSQPW(24)), p.bl.data(), p.bu.data(), C.data(), WRK2,
                part(SQP::LOCSQPW(21)), CJAC, CJACU.data(), GRAD, GRADU.data(), part(SQP::LOCSQPW(25)),
                part(SQP::LOCSQPW(26)), X.data(), W.data(), LWTOTL, p.iuser.data(), p.user.data());
  }

  // Hessian factor: the identity; the transformed gradient.
  SQP::DCOPY(N, GRAD, 1, GQ, 1);
  // GQ becomes Q'GRAD (mode 6), the gradient in the coordinates of the working-set factor.
  SQP::QPZYMV(6, N, NZ, NFREE, SQP::NQ, UNITQ, KX, GQ, ZY, WRK1);
  SQP::LAMSET("Upper-triangular", N, N, 0, 1, R.data(), LDR);
  // This is the Frobenius norm of the N x N identity; for N = 4 it is 2.
  SQP::RFROBN = fort::sqrt(static_cast<real>(N));
  if (NCNLN > 0) {
    // The nonlinear multipliers start at zero.
    SQP::LAFILL(NCNLN, 0, CMUL, 1);
    if (NCLIN > 0) SQP::LAMCPY("General", NCLIN, N, p.A.data(), LDA, AQP, LDAQP);
  }
  XNORM = SQP::DNRM2(N, X.data(), 1);
  return true;
}

// The Result also records whether the guard words survived the iterations.
Result MajorRun::major() {
  Result res;
  static const fort::FChar<8> names[1];
  SQP::SQMAJR(false, names, UNITQ, res.inform, res.majits, N, NCLIN, NCNLN, NCTOTL, NACTIV, NFREE, NZ, LDCJ, LDCJ,
              LDAQP, LDR, NFUN, NGRAD, ISTATE.data(), ipart(SQP::LOCQPW(1)), ipart(SQP::LOCSQPW(1)), OBJF, FDNORM,
              XNORM, p.confun, p.objfun, AQP, AX.data(), p.bl.data(), p.bu.data(), C.data(),
              part(SQP::LOCSQPW(27)), CJACU.data(), CLAMDA.data(), part(SQP::LOCSQPW(10)), part(SQP::LOCSQPW(28)),
              GRADU.data(), R.data(), X.data(), IW.data(), W.data(), LWTOTL, p.iuser.data(), p.user.data());
  res.x = X;
  res.clamda = CLAMDA;
  res.istate = ISTATE;
  res.objf = OBJF;
  res.nfun = NFUN;
  res.ngrad = NGRAD;
  res.r = R;
  res.guard_intact = guard_intact();
  return res;
}

namespace {
void linear_objective(int64& MODE, int64, const real* X, real& OBJF, real* OBJGRD, int64, int64*, real*) {
  OBJF = X[0] + X[1];
  if (MODE > 0) OBJGRD[0] = OBJGRD[1] = 1;
}
// CJAC is stored by columns with leading dimension LDCJ, so CJAC[LDCJ] is row 1 of column 2.
void circle(int64& MODE, int64, int64, int64 LDCJ, const int64*, const real* X, real* C, real* CJAC, int64, int64*,
            real*) {
  C[0] = X[0] * X[0] + X[1] * X[1];
  if (MODE > 0) {
    CJAC[0] = 2 * X[0];
    CJAC[LDCJ] = 2 * X[1];
  }
}
}  // namespace

Problem circle_problem() {
  Problem p;
  p.n = 2;
  p.ncnln = 1;
  p.bl = {-10, -10, -1e20Q};
  p.bu = {10, 10, 2};
  p.x0 = {0.5Q, 0.25Q};
  p.objfun = linear_objective;
  p.confun = circle;
  p.featol = 1e-20Q;
  return p;
}

Result solve(const Problem& p) {
  MajorRun run(p);
  if (!run.start()) {
    Result res;
    res.inform = 2;
    res.x = run.X;
    return res;
  }
  return run.major();
}

}  // namespace majortest
