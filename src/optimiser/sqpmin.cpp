#include "optimiser/sqpmin.h"

#include <string_view>

#include "optimiser/sqp_dercheck.h"
#include "optimiser/sqp_defaults.h"
#include "optimiser/sqp_errors.h"
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_major_loop.h"
#include "optimiser/sqp_major_reset.h"
#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_loop.h"
#include "optimiser/sqp_qp_start.h"
#include "optimiser/sqp_qr.h"
#include "optimiser/sqp_records.h"
#include "optimiser/sqp_vector.h"
#include "optimiser/sqp_verify.h"
#include "optimiser/sqp_workspace.h"

namespace SQP {

namespace {

// The working set of the last call, which a hot start takes up as it stands:
// its counts, and the sizes of the problem it belongs to (N < 0: none yet).
struct WorkingSet {
  int64 NACTIV = 0, NFREE = 0, NZ = 0;
  bool UNITQ = true;
  int64 N = -1, NCLIN = -1, NCNLN = -1;
};
WorkingSet g_ws;

// The exit message of a result code.
void exit_message(int64 INFORM, int64 NERROR) {
  if (INFORM < 0) {
    detail::put_records(NOUT, 80, "(/' Exit SQPMIN - User requested termination.')");
    return;
  }
  switch (INFORM) {
    case 0:
      detail::put_records(NOUT, 80, "(/' Exit SQPMIN - Optimal solution found.')");
      break;
    case 1:
      detail::put_records(NOUT, 80,
                          "(/' Exit SQPMIN - Optimal solution found,  but requested accuracy not achieved.')");
      break;
    case 2:
      detail::put_records(NOUT, 80, "(/' Exit SQPMIN - No feasible point for the linear constraints.')");
      break;
    case 3:
      detail::put_records(NOUT, 80, "(/' Exit SQPMIN - No feasible point for the nonlinear constraints.')");
      break;
    case 4:
      detail::put_records(NOUT, 80, "(/' Exit SQPMIN - Too many major iterations.')");
      break;
    case 6:
      detail::put_records(NOUT, 80, "(/' Exit SQPMIN - Current point cannot be improved upon.')");
      break;
    case 7:
      detail::put_records(NOUT, 80, "(/' Exit SQPMIN - Large errors found in the derivatives.')");
      break;
    case 9:
      detail::put_records(NOUT, 80,
                          "(/' Exit SQPMIN - ',I7,' errors found in the input parameters.  Problem abandoned.')",
                          NERROR);
      break;
    default:
      break;
  }
}

}  // namespace

void SQPMIN(int64 N, int64 NCLIN, int64 NCNLN, int64 LDA, int64 LDJACU, int64 LDR, const real* A, const real* BL,
            const real* BU, CONFUN_T CONFUN, OBJFUN_T OBJFUN, int64& ITER, int64* ISTATE, real* C, real* CJAC,
            real* CLAMDA, real& OBJF, real* OBJGRD, real* R, real* X, int64* IWORK, int64 LIWORK, real* WORK,
            int64 LWORK, int64* IUSER, real* USER, int64& IFAIL) {
  // ---------------------------------------------------------------- set-up
  MCHSET_POWERS();
  NOUT = fort::int_(MACHCONST(11));
  const real ROOTN = fort::sqrt(static_cast<real>(N));
  DEBUGLS = false;
  const bool NAMED = false;
  const fort::FChar<8> NAMES[1];
  int64 INFORM = 0;
  ITER = 0;

  SQDFLT(N, NCLIN, NCNLN, " *** SQPMIN");

  const bool COLD = STARTMODE == 0;
  const int64 NPLIN = N + NCLIN;
  const int64 NCTOTL = NPLIN + NCNLN;
  const int64 MINACT = 0, MINFXD = 0;
  const int64 MXFREE = N - MINFXD;
  const int64 MAXACT = fort::max(int64{1}, fort::min(N, NCLIN));
  const int64 MAXNZ = N - (MINFXD + MINACT);
  const bool general = NCLIN + NCNLN > 0;
  NQ = general ? fort::max(int64{1}, MXFREE) : 1;
  NTROWS = general ? fort::max(MAXNZ, MAXACT) : 1;
  NTCOLS = general ? MXFREE : 1;
  NNAMES = 1;
  int64 LDAQP = fort::max(int64{1}, NCLIN + NCNLN);
  if (NCNLN == 0 && NCLIN > 0) LDAQP = LDA;
  const int64 LDCJ = fort::max(int64{1}, NCNLN);

  int64 LITOTL = 0, LWTOTL = 0;
  SQWKSP(N, NCLIN, NCNLN, NCTOTL, LITOTL, LWTOTL);
  int64 LAX = LWTOTL + 1;
  LWTOTL = LAX + NCLIN - 1;
  LAX = fort::min(LAX, LWTOTL);

  int64 NERROR = 0;
  QPCHKI(NERROR, MAJPRINT, COLD, false, LIWORK, LWORK, LITOTL, LWTOTL, N, NCLIN, NCNLN, ISTATE, IWORK, NAMED, NAMES,
         NNAMES, BL, BU, X);
  // A hot start takes up the working set of the last call as it stands, which
  // is only meaningful for a problem of the same size.
  if (STARTMODE == 2 && (g_ws.N != N || g_ws.NCLIN != NCLIN || g_ws.NCNLN != NCNLN)) {
    ++NERROR;
    if (MAJPRINT >= 0)
      detail::put_records(NOUT, 80, "(/' XXX  Hot start without a previous call of the same size.')");
  }

  int64 NLPERR = 0;
  real SUMINF = 0.0Q;
  int64 NFUN = 0, NGRAD = 0;
  real* GRAD = nullptr;
  real* CJACI = nullptr;

  // The working-set counts live on between calls for the hot start.
  int64& NACTIV = g_ws.NACTIV;
  int64& NFREE = g_ws.NFREE;
  int64& NZ = g_ws.NZ;
  bool& UNITQ = g_ws.UNITQ;

  if (NERROR > 0) {
    INFORM = 9;
  } else {
    auto w = [&](int64 L) { return WORK + (L - 1); };
    int64* const KACTIV = IWORK + (LOCQPW(loc::LKACTV) - 1);
    int64* const KX = IWORK + (LOCSQPW(loc::LKX) - 1);
    int64* const NEEDC = IWORK + (LOCSQPW(loc::LNEEDC) - 1);
    int64* const IPERM = IWORK + (LOCSQPW(loc::LIPERM) - 1);
    real* const ANORM = w(LOCQPW(loc::LANORM));
    real* const CJDX = w(LOCQPW(loc::LQPADX));
    real* const PX = w(LOCQPW(loc::LQPDX));
    real* const RES = w(LOCQPW(loc::LRPQ));
    real* const RES0 = w(LOCQPW(loc::LRPQ0));
    real* const GQ = w(LOCQPW(loc::LGQ));
    real* const RLAM = w(LOCQPW(loc::LRLAM));
    real* const T = w(LOCQPW(loc::LT));
    real* const ZY = w(LOCQPW(loc::LZY));
    real* const WTINF = w(LOCQPW(loc::LWTINF));
    real* const WRK1 = w(LOCQPW(loc::LWRK1));
    real* const AQP = w(LOCSQPW(loc::LAQP));
    real* const FEATOL = w(LOCSQPW(loc::LFEATL));
    real* const WRK2 = w(LOCSQPW(loc::LWRK2));
    real* const CMUL = w(LOCSQPW(loc::LCMUL));
    real* const WRK3 = w(LOCSQPW(loc::LWRK3));
    real* const HFORWD = w(LOCSQPW(loc::LHFRWD));
    real* const HCNTRL = w(LOCSQPW(loc::LHCTRL));
    CJACI = w(LOCSQPW(loc::LCJAC));
    GRAD = w(LOCSQPW(loc::LGRAD));
    real* const AX = w(LAX);

    RNKTOL = 0.0Q;
    RCNDBD = fort::sqrt(CONDLIM);
    if (LINFEAS > 0.0Q) LAFILL(NPLIN, LINFEAS, FEATOL, 1);
    if (NCNLN > 0 && NLFEAS > 0.0Q) LAFILL(NCNLN, NLFEAS, FEATOL + NPLIN, 1);

    real FDCHK = 0.0Q;
    if (DIFMODE == 0)
      FDCHK = fort::sqrt(FUNPREC);
    else if (DIFMODE == 1)
      FDCHK = DIFINT;
    else
      FDCHK = HFORWD[0];

    int64 NSTATE = 1;
    real FDNORM = 0.0Q, XNORM = 0.0Q;
    auto derivative_check = [&](int64& INFO) {
      SQDCHK(INFO, MAJPRINT, NSTATE, DERLEVEL, NFUN, NGRAD, LDCJ, LDJACU, N, NCNLN, CONFUN, OBJFUN, NEEDC, INFBND,
             FUNPREC, CDIFINT, DIFINT, FDCHK, FDNORM, OBJF, XNORM, BL, BU, C, WRK3, CJACI, CJAC, CJDX, PX, GRAD, OBJGRD,
             HFORWD, HCNTRL, X, WRK1, WRK2, WORK, LWORK, IUSER, USER);
      if (INFO > 0) INFORM = 7;
      if (INFO < 0) INFORM = INFO;
      return INFO == 0;
    };

    bool ok = true;
    // With a verify level of 10 or more the derivatives are checked at the
    // caller's point too, before it is moved.
    if (VFYLEVEL >= 10) {
      XNORM = DNRM2(N, X, 1);
      VFYCUR = VFYLEVEL - 10;
      int64 INFO = 0;
      ok = derivative_check(INFO);
      if (ok) NSTATE = 0;
    }

    if (ok && STARTMODE < 2) {
      // A point that satisfies the bounds and the linear constraints.
      for (int64 I = 1; I <= 5; ++I) ICMDBG(I) = ILSDBG(I);
      if (NCLIN > 0) {
        for (int64 J = 1; J <= NCLIN; ++J) ANORM[J - 1] = DNRM2(N, A + (J - 1), LDA);
        real AMIN = 0.0Q;
        LAAMNX(NCLIN, ANORM, 1, ASIZE, AMIN);
      }
      real FEAMAX = 0.0Q, FEAMIN = 0.0Q;
      LAAMNX(NPLIN, FEATOL, 1, FEAMAX, FEAMIN);
      DCOPY(NPLIN, FEATOL, 1, WTINF, 1);
      DSCAL(NPLIN, 1.0Q / FEAMIN, WTINF, 1);

      const bool VERTEX = false;
      int64 NARTIF = 0;
      QPINWS(COLD, VERTEX, NCLIN, NPLIN, NACTIV, NARTIF, NFREE, N, LDA, ISTATE, KACTIV, INFBND, CRSHTOL, A, AX, BL,
             BU, X, WRK1, WRK2);
      UNITQ = true;
      const int64 NRES = 0, NGQ = 0;
      const real CONDMX = 1.0Q / EPS50;
      for (int64 i = 1; i <= N; ++i) KX[i - 1] = i;
      int64 NRANK = 0;
      if (!COLD) {
        // The caller's R enters the feasibility phase as a factor of full rank.
        NRANK = NNLVAR;
        LAFILL(NNLVAR, 0.0Q, RES0, 1);
      }
      int64 INFOQP = 0;
      QPORDR(UNITQ, INFOQP, NZ, NFREE, NRANK, NRES, NGQ, N, NQ, LDA, LDR, NTROWS, ISTATE, KX, CONDMX, A, R, T, RES0,
             GQ, ZY, WRK1, PX, RLAM);
      if (NACTIV > 0) {
        const int64 NACT1 = NACTIV;
        NACTIV = 0;
        int64 NREJTD = 0;
        QPADDG(UNITQ, VERTEX, INFOQP, 1, NACT1, NACTIV, NARTIF, NZ, NFREE, NRANK, NREJTD, NRES, NGQ, N, NQ, LDA, LDR,
               NTROWS, ISTATE, KACTIV, KX, CONDMX, A, R, T, RES0, GQ, ZY, WRK1, PX, RLAM);
      }
      const real SSQ1 = 0.0Q;
      const bool LINOBJ = false;
      bool ROWERR = false;
      int64 JMAX = 0;
      real ERRMAX = 0.0Q, CTX = 0.0Q;
      QPONWS(LINOBJ, ROWERR, UNITQ, NCLIN, NACTIV, NFREE, NRANK, NZ, N, NPLIN, NQ, LDA, LDR, NTROWS, ISTATE, KACTIV,
             KX, JMAX, ERRMAX, CTX, XNORM, A, AX, BL, BU, GQ, RES, RES0, FEATOL, R, T, X, ZY, WRK1, WRK2);
      // No debug output while the feasibility problem runs.
      const int64 JINF = 0;
      const int64 IDBGSV = MAJDBGIT;
      if (MAJDBGIT > 0) MAJDBGIT = ITERATION_AFTER(MINITLIM);
      int64 NRZ = 0, NUMINF = 0;
      real OBJ = 0.0Q;
      QPLOOP("FP problem", NAMED, NAMES, LINOBJ, UNITQ, NLPERR, ITER, JINF, NCLIN, NPLIN, NACTIV, NFREE, NRANK, NZ,
             NRZ, N, LDA, LDR, ISTATE, KACTIV, KX, CTX, OBJ, SSQ1, SUMINF, NUMINF, XNORM, BL, BU, A, WRK2, AX, FEATOL,
             R, X, WORK);
      g_ws.N = N;
      g_ws.NCLIN = NCLIN;
      g_ws.NCNLN = NCNLN;
      if (NLPERR > 0) {
        INFORM = 2;
        ok = false;
      } else {
        MAJDBGIT = IDBGSV;
      }
    }

    if (ok) {
      // The derivatives at the first feasible point (at the caller's point on
      // a hot start).
      for (int64 I = 1; I <= 5; ++I) ICMDBG(I) = INPDBG(I);
      VFYCUR = VFYLEVEL >= 10 ? -1 : VFYLEVEL;
      int64 INFO = 0;
      ok = derivative_check(INFO);
    }

    if (ok) {
      // The Hessian factor: the identity on a cold start, the caller's R
      // otherwise unless its condition is too poor.
      DCOPY(N, GRAD, 1, GQ, 1);
      QPZYMV(6, N, NZ, NFREE, NQ, UNITQ, KX, GQ, ZY, WRK1);
      if (COLD) {
        LAMSET("Upper-triangular", N, N, 0.0Q, 1.0Q, R, LDR);
        RFROBN = ROOTN;
        if (NCNLN > 0) LAFILL(NCNLN, 0.0Q, CMUL, 1);
      } else {
        if (NCNLN > 0) DCOPY(NCNLN, CLAMDA + NPLIN, 1, CMUL, 1);
        real SCALE = 0.0Q, SUMSQ = 1.0Q;
        for (int64 J = 1; J <= N; ++J) LASSQU(J, R + (J - 1) * LDR, 1, SCALE, SUMSQ);
        RFROBN = LANORM(SCALE, SUMSQ);
        real COND = 0;
        if (detail::r_too_ill_conditioned(N, R, LDR, COND))
          SQRRST(UNITQ, N, NFREE, NZ, NQ, LDR, IPERM, KX, GQ, R, ZY, WRK1, RES0);
      }

      // Without nonlinear constraints the major iterations work on the
      // caller's A, which they only read (they write the Jacobian rows below
      // row NCLIN, and there are none); otherwise on a copy with room for them.
      real* AQPM = const_cast<real*>(A);
      if (NCNLN > 0) {
        if (NCLIN > 0) LAMCPY("General", NCLIN, N, A, LDA, AQP, LDAQP);
        // A hot start takes up the whole working set of the last call, whose
        // nonlinear rows are already in it: adding them again would count
        // them twice.
        if (STARTMODE < 2)
          SQNLWS(COLD, N, NCLIN, NCNLN, NCTOTL, NACTIV, NFREE, NZ, ISTATE, KACTIV, INFBND, CRSHTOL, BL, BU, C);
        AQPM = AQP;
      }
      SQMAJR(NAMED, NAMES, UNITQ, INFORM, ITER, N, NCLIN, NCNLN, NCTOTL, NACTIV, NFREE, NZ, LDCJ, LDJACU, LDAQP, LDR,
             NFUN, NGRAD, ISTATE, KACTIV, KX, OBJF, FDNORM, XNORM, CONFUN, OBJFUN, AQPM, AX, BL, BU, C, CJACI, CJAC,
             CLAMDA, FEATOL, GRAD, OBJGRD, R, X, IWORK, WORK, LWORK, IUSER, USER);

      // ------------------------------------------------------------ exit: R in the natural order
      if (HESSOPT > 0) {
        real* const V = WRK2;
        for (int64 J = 1; J <= N; ++J) {
          if (J > 1) LAFILL(J - 1, 0.0Q, V, 1);
          DCOPY(N - J + 1, R + (J - 1) + (J - 1) * LDR, LDR, V + (J - 1), 1);
          QPZYMV(3, N, NZ, NFREE, NQ, UNITQ, KX, V, ZY, WRK1);
          DCOPY(N, V, 1, R + (J - 1), LDR);
        }
        int64 INFO = 0;
        LAQRNP(N, N, R, LDR, WRK1, INFO);
      }
    }
  }

  // ---------------------------------------------------------------- exit
  if (MAJPRINT > 0) {
    exit_message(INFORM, NERROR);
    if (INFORM >= 0 && INFORM < 7) {
      if (NLPERR == 0)
        detail::put_records(NOUT, 80, "(/' Final nonlinear objective value =',G16.7)", OBJF);
      else if (NLPERR == 3)
        detail::put_records(NOUT, 80, "(/' Minimum sum of infeasibilities =',G16.7)", SUMINF);
      else
        detail::put_records(NOUT, 80, "(/' Final sum of infeasibilities =',G16.7)", SUMINF);
    }
  }
  restore_options();
  // The derivatives go out only when this call evaluated them: otherwise the
  // work arrays hold whatever an earlier call left there.
  if (INFORM < 9 && NFUN > 0) {
    if (NCNLN > 0) LAMCPY("General", NCNLN, N, CJACI, LDCJ, CJAC, LDJACU);
    DCOPY(N, GRAD, 1, OBJGRD, 1);
  }
  IFAIL = ERREXT(IFAIL, INFORM, "SQPMIN", 0);
}

// ------------------------------------------------------------ SQNLWS

void SQNLWS(bool COLD, int64 N, int64 NCLIN, int64 NCNLN, int64 NCTOTL, int64& NACTIV, int64 NFREE, int64& NZ,
            int64* ISTATE, int64* KACTIV, real INFBND, real CRSHTOL, const real* BL, const real* BU, const real* C) {
  const int64 NFIXED = N - NFREE;
  const int64 LINACT = NACTIV;
  const int64 NPLIN = N + NCLIN;

  if (COLD) {
    for (int64 J = NPLIN + 1; J <= NCTOTL; ++J) ISTATE[J - 1] = BL[J - 1] == BU[J - 1] ? 3 : 0;
  }
  // Equalities (cold) or the caller's active constraints (warm), while there
  // is room.
  for (int64 J = NPLIN + 1; J <= NCTOTL; ++J) {
    if (NFIXED + NACTIV == N) ISTATE[J - 1] = 0;
    if (ISTATE[J - 1] > 0) {
      ++NACTIV;
      KACTIV[NACTIV - 1] = J - N;
    }
  }

  if (COLD) {
    // The crash: one nearly active inequality per pass, the closest first.
    detail::crash_rows(NCNLN, C, BL + NPLIN, BU + NPLIN, ISTATE + NPLIN, NCLIN, CRSHTOL, -INFBND, INFBND, N, NFIXED,
                       NACTIV, KACTIV);
  }

  const int64 NLNACT = NACTIV - LINACT;
  NZ = NFREE - NACTIV;
  if (DEBUGNP && INPDBG(1) > 0)
    detail::put_records(NOUT, 80,
                        "(/' //SQNLWS//  Working set selected....'/' //SQNLWS// NFIXED LINACT NLNACT     '/"
                        "' //SQNLWS//',3I7)",
                        NFIXED, LINACT, NLNACT);
}

void reset_sqpmin() { g_ws = WorkingSet{}; }

}  // namespace SQP
