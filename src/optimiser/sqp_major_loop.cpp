/*
 * Drives the SQP major iterations. Each pass solves the QP subproblem for a direction, measures
 * violations and condition estimates, tests convergence and logs, then bounds the step, runs the
 * line search, obtains gradients at the new point and updates or rebuilds the Hessian factor R.
 * The arrays live in partitions of WORK and IWORK located through LOCQPW and LOCSQPW. The
 * start-of-step copies (X1, GQ1, CJDX1, C1MUL, SLK1) must be taken before the line search and the
 * gradient step overwrite X, GQ, CJDX, CMUL and SLK. Print levels, the summary flags and the
 * penalty state are module-level settings shared with SQMLOG, SQMERT and SQLSRC, and the print
 * levels are restored on every exit.
 */
#include "optimiser/sqp_major_loop.h"

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_major_bfgs.h"
#include "optimiser/sqp_major_fdiff.h"
#include "optimiser/sqp_major_linesearch.h"
#include "optimiser/sqp_major_log.h"
#include "optimiser/sqp_major_merit.h"
#include "optimiser/sqp_major_reset.h"
#include "optimiser/sqp_major_stepsearch.h"
#include "optimiser/sqp_major_subproblem.h"
#include "optimiser/sqp_major_violations.h"
#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

namespace detail {
// Besides blanking the summary and the convergence tests, this also clears the state kept by the
// step searches.
void reset_major_iterations() {
  for (char& c : LSUMRY) c = ' ';
  CONVTS[0] = false;
  CONVTS[1] = false;
  reset_step_searches();
}
}  // namespace detail

namespace {
// The square of the condition estimate t of a triangular factor, or FLMAX
// when that would overflow.
real squared_condition(real t, real RTMAX, real FLMAX) { return t < RTMAX ? t * t : FLMAX; }
}  // namespace

void SQMAJR(bool NAMED, const fort::FChar<8>* NAMES, bool& UNITQ, int64& INFORM, int64& MAJITS, int64 N, int64 NCLIN,
            int64 NCNLN, int64 NCTOTL, int64& NACTIV, int64& NFREE, int64& NZ, int64 LDCJ, int64 LDJACU,
            int64 LDAQP, int64 LDR, int64& NFUN, int64& NGRAD, int64* ISTATE, int64* KACTIV, int64* KX, real& OBJF,
            real& FDNORM, real& XNORM, CONFUN_T CONFUN, OBJFUN_T OBJFUN, real* AQP, real* AX, const real* BL,
            const real* BU, real* C, real* CJAC, real* CJACU, real* CLAMDA, const real* FEATOL, real* GRAD,
            real* GRADU, real* R, real* X, int64* IWORK, real* WORK, int64 LWORK, int64* IUSER, real* USER) {
  // The location tables hold 1-based offsets, so location L maps to WORK + L - 1.
  auto part = [&](int64 L) { return WORK + (L - 1); };
  // Partitions of the QP level.
  real* const ANORM = part(LOCQPW(2));
  real* const RPQ = part(LOCQPW(5));
  real* const QRWRK = part(LOCQPW(6));
  real* const HPQ = part(LOCQPW(8));
  real* const GQ = part(LOCQPW(9));
  real* const RLAM = part(LOCQPW(10));
  real* const T = part(LOCQPW(11));
  real* const ZY = part(LOCQPW(12));
  real* const WTINF = part(LOCQPW(13));
  real* const WRK1 = part(LOCQPW(14));
  real* const QPTOL = part(LOCQPW(15));
  // Partitions of the major iterations.
  int64* const IPERM = IWORK + (LOCSQPW(2) - 1);
  real* const CJAC1 = part(LOCSQPW(3) + NCLIN);  // the Jacobian rows of the last subproblem
  real* const ADX = part(LOCSQPW(4));
  real* const CJDX = part(LOCSQPW(4) + NCLIN);  // CJAC*dx, the nonlinear rows of ADX
  real* const QPBL = part(LOCSQPW(5));
  real* const QPBU = part(LOCSQPW(6));
  real* const DX = part(LOCSQPW(7));
  real* const GQ1 = part(LOCSQPW(8));
  real* const X1 = part(LOCSQPW(11));
  real* const WRK2 = part(LOCSQPW(12));
  real* const CS1 = part(LOCSQPW(13));
  real* const CS2 = part(LOCSQPW(14));
  real* const C1MUL = part(LOCSQPW(15));
  real* const CMUL = part(LOCSQPW(16));
  real* const CJDX1 = part(LOCSQPW(17));
  real* const DLAM = part(LOCSQPW(18));
  real* const DSLK = part(LOCSQPW(19));
  real* const RHO = part(LOCSQPW(20));
  real* const WRK3 = part(LOCSQPW(21));
  // VIOLN and WRK3 are the same storage. The violations read by SQMERT and SQMLOG must therefore
  // be used before WRK3 is handed to SQFDDR or SQBFGS again.
  real* const VIOLN = WRK3;
  real* const SLK1 = part(LOCSQPW(22));
  real* const SLK = part(LOCSQPW(23));
  int64* const NEEDC = IWORK + (LOCSQPW(24) - 1);
  real* const HFRWD = part(LOCSQPW(25));
  real* const HCTRL = part(LOCSQPW(26));

  for (char& c : LSUMRY) c = ' ';
  int64 NQPINF = 0;
  const int64 NPLIN = N + NCLIN;
  const int64 NCQP = NCLIN + NCNLN;
  // NL is the first nonlinear row in CLAMDA. The min keeps QPMUL inside CLAMDA when there are no
  // nonlinear rows.
  const int64 NL = fort::min(NPLIN + 1, NCTOTL);
  real* const QPMUL = CLAMDA + (NL - 1);  // the multipliers of the nonlinear constraints
  // A leading dimension must be at least 1, even when there are no constraint rows.
  const int64 LDCJ1 = fort::max(int64{1}, NCQP);

  // Some derivatives are to be estimated by differences.
  const bool NEEDFD = DERLEVEL == 0 || DERLEVEL == 2 || (DERLEVEL == 1 && NCNLN > 0);

  real ALFA = 0;
  real ALFDX = 0;
  // RTFTOL serves two tests: the projected-gradient test (DINKY) and the step-size test (CONVRG).
  const real RTFTOL = fort::sqrt(OPTMTOL);
  const real FLMAX = MACHCONST(7);
  const real RTMAX = MACHCONST(8);

  // Output stays reduced until the debug-start iteration, if there is one.
  const int64 MSGSV1 = MAJPRINT;
  const int64 MSGSV2 = MINPRINT;
  // The saved levels come back when MAJITS reaches MAJDBGIT, or at exit.
  if (MAJDBGIT > 0 && MAJDBGIT <= MAJITLIM) {
    MAJPRINT = MSGSV1 >= 5 ? 5 : 0;
    MINPRINT = MSGSV2 >= 5 ? 5 : 0;
  }

  DCOPY(NCTOTL, FEATOL, 1, QPTOL, 1);
  MAJITS = 0;
  const int64 NSTATE = 0;
  DIFLEV = NEEDFD ? 1 : 0;

  real OBJALF = OBJF;
  // This is the starting penalty state that SQMERT damps from: all RHO(i) zero, RHONRM zero,
  // RHOFAC 1, SCALE 1 and RHOUP true.
  if (NCNLN > 0) {
    OBJALF = OBJALF - DDOT(NCNLN, CMUL, 1, C, 1);
    RHOUP = true;
    RHONRM = 0;
    RHOFAC = 1;
    SCALE = 1;
    LAFILL(NCNLN, 0.0Q, RHO, 1);
  }

  bool NEWGQ = false;
  bool FEASQP = true, OPTIML = false, CONVPT = false, CONVRG = false, DONE = false, ERROR = false;
  int64 NQPERR = 0, MINITS = 0, LINACT = 0, NLNACT = 0, NUMINF = 0;
  real DXNORM = 0, GDX = 0, QPCURV = 0, GRDALF = 0, GLF1 = 0, GLF2 = 0;
  int64 MODE = 0;

  for (;;) {
    // DIFLEV can switch to 2 within the loop, so CENTRL is re-read on every pass.
    const bool CENTRL = DIFLEV == 2;

    if (NEWGQ) {
      // New estimates at the same point, now by central differences.
      if (NEEDFD) {
        SQFDDR(CENTRL, MODE, LDCJ, LDJACU, N, NCNLN, INFBND, CDIFINT, DIFINT, FDNORM, OBJF, CONFUN, OBJFUN, NEEDC,
               BL, BU, C, WRK2, WRK3, CJAC, CJACU, GRAD, GRADU, HFRWD, HCTRL, X, WORK, LWORK, IUSER, USER);
        INFORM = MODE;
        if (MODE < 0) break;
      }
      DCOPY(N, GRAD, 1, GQ, 1);
      // GQ is rebuilt from the new gradient as Q'GRAD, the form used by the subproblem and the
      // norms below.
      QPZYMV(6, N, NZ, NFREE, NQ, UNITQ, KX, GQ, ZY, WRK1);
      NEWGQ = false;
    }

    SQQPSB(FEASQP, UNITQ, NQPERR, MINITS, N, NCLIN, NCNLN, LDCJ, LDAQP, LDR, LINACT, NLNACT, NACTIV, NFREE, NZ,
           NUMINF, ISTATE, KACTIV, KX, DXNORM, GDX, QPCURV, AQP, ADX, ANORM, AX, BL, BU, C, CJAC, CLAMDA, CMUL, CS1,
           DLAM, DSLK, DX, QPBL, QPBU, QPTOL, R, RHO, SLK, VIOLN, X, WTINF, WORK);

    if (FEASQP) {
      NQPINF = 0;
    } else {
      // NQPINF counts consecutive infeasible subproblems. A feasible one resets it, and more than
      // 7 in a row ends the run as infeasible.
      ++NQPINF;
      LSUMRY[1] = 'I';
    }

    // GZNORM is taken over the first NZ elements of GQ, the Z part. GFNORM covers the first NFREE
    // elements only when some constraint is active; otherwise it equals GZNORM.
    LeadingNorms gq(GQ);
    const real GZNORM = NZ > 0 ? gq(NZ) : 0.0Q;
    real GFNORM = GZNORM;
    if (NFREE > 0 && NACTIV > 0) GFNORM = gq(NFREE);

    if (NEEDFD && !CENTRL) {
      // Forward differences too coarse for the gradient of the Lagrangian:
      // take the same point again with central differences.
      const real GLNORM = DNRM2(N, HPQ, 1);
      const real CNORM = NCNLN == 0 ? 0.0Q : DNRM2(NCNLN, C, 1);
      // For example, with OBJF = 9, CNORM = 0, FUNPREC = 1e-8 and FDNORM = 1e-4, GLTEST = 10 *
      // 1e-8 / 1e-4 = 1e-3.
      const real GLTEST = ((1.0Q + fort::abs(OBJF)) + fort::abs(CNORM)) * FUNPREC / FDNORM;
      if (GLNORM <= GLTEST) {
        LSUMRY[2] = 'C';
        DIFLEV = 2;
        NEWGQ = true;
        // The jump comes before MAJITS is incremented, so redoing the point with central
        // differences does not count as an iteration.
        continue;
      }
    }

    real CVNORM = 0, ERRMAX = 0;
    int64 JMAX = 0, NVIOL = 0;
    SQVIOL(N, NCLIN, NCNLN, ISTATE, INFBND, CVNORM, ERRMAX, JMAX, NVIOL, AX, BL, BU, C, FEATOL, X, WRK2);

    const real OBJSIZ = 1.0Q + fort::abs(OBJF);
    const real XSIZE = 1.0Q + XNORM;
    const real GTEST = fort::max(OBJSIZ, GFNORM);
    // For example, with OPTMTOL = 1e-8 (RTFTOL = 1e-4), OBJF = 3 and GFNORM = 10, GTEST = max(4,
    // 10) = 10 and DINKY = 1e-3.
    const real DINKY = RTFTOL * GTEST;

    // Condition estimates for the log.
    bool OVERFL = false;
    real CONDT = 0;
    if (NACTIV == 1)
      CONDT = DTMIN;
    else if (NACTIV > 1)
      CONDT = LADIVG(DTMAX, DTMIN, OVERFL);
    // LAAMNX also refreshes the shared DRMAX and DRMIN. The condition of H = R'R is the square of
    // that of R, capped at FLMAX once the ratio reaches RTMAX.
    LAAMNX(N, R, LDR + 1, DRMAX, DRMIN);
    const real CONDH = squared_condition(LADIVG(DRMAX, DRMIN, OVERFL), RTMAX, FLMAX);
    real CONDHZ;
    if (NZ == 0) {
      CONDHZ = 1;
    } else if (NZ == N) {
      CONDHZ = CONDH;
    } else {
      real DRZMAX = 0, DRZMIN = 0;
      LAAMNX(NZ, R, LDR + 1, DRZMAX, DRZMIN);
      CONDHZ = squared_condition(LADIVG(DRZMAX, DRZMIN, OVERFL), RTMAX, FLMAX);
    }

    // CONVPT accepts a Kuhn-Tucker point to eps**0.8 whatever the step. CONVRG needs a step
    // ALFA*DXNORM of at most RTFTOL*(1+XNORM), for example 1e-3 when RTFTOL = 1e-4 and XNORM = 9,
    // and never holds at iteration 0.
    CONVPT = GZNORM <= EPS80 * GTEST && NVIOL == 0;
    CONVTS[0] = GZNORM < DINKY;
    CONVTS[1] = NVIOL == 0;
    OPTIML = CONVTS[0] && CONVTS[1];
    CONVRG = MAJITS > 0 && ALFDX <= RTFTOL * XSIZE;
    // The run is declared infeasible when the steps have converged while the subproblem is still
    // infeasible, or when the subproblem has been infeasible more than 7 times in a row.
    const bool INFEAS = (CONVRG && !FEASQP) || NQPINF > 7;
    DONE = CONVPT || (OPTIML && CONVRG) || INFEAS;

    // OBJALF and GRDALF start as the objective and its slope GDX before SQMERT turns them into the
    // merit function. GLF1 is the Lagrangian's slope at the start of the step, which SQBFGS later
    // pairs with GLF2.
    OBJALF = OBJF;
    GRDALF = GDX;
    GLF1 = GDX;
    if (NCNLN > 0) {
      GLF1 = GDX - DDOT(NCNLN, CJDX, 1, QPMUL, 1);
      SQMERT(FEASQP, N, NCLIN, NCNLN, OBJALF, GRDALF, QPCURV, ISTATE, CJDX, CMUL, CS1, DLAM, RHO, VIOLN, WRK1,
             WRK2);
    }

    // Logging happens before ALFA is zeroed, so the step shown is the one that led to this point
    // (0 at iteration 0).
    SQMLOG(CONVTS, CONVRG, LSUMRY, MAJPRINT, MINPRINT, LDR, NTROWS, N, NCLIN, NCNLN, NCTOTL, NACTIV, LINACT, NLNACT,
           NZ, NFREE, MAJITS, MINITS, ISTATE, ALFA, NFUN, CONDHZ, CONDH, CONDT, OBJALF, OBJF, GFNORM, GZNORM, CVNORM,
           AX, C, R, T, VIOLN, X, WRK1);

    ALFA = 0;
    // The limit is checked before the increment, so at most MAJITLIM iterations take a step.
    ERROR = MAJITS >= MAJITLIM;
    if (!DONE && !ERROR) {
      ++MAJITS;
      if (MAJITS == MAJDBGIT) {
        DEBUGNP = true;
        DEBUGCM = DEBUGNP;
        MAJPRINT = MSGSV1;
        MINPRINT = MSGSV2;
      }

      // The start of the step.
      DCOPY(N, X, 1, X1, 1);
      DCOPY(N, GQ, 1, GQ1, 1);
      // SQBFGS needs GQ1 and CJDX1 for the update. SQLSRC searches from X1, C1MUL and SLK1.
      if (NCNLN > 0) {
        DCOPY(NCNLN, CJDX, 1, CJDX1, 1);
        DCOPY(NCNLN, CMUL, 1, C1MUL, 1);
        DCOPY(NCNLN, SLK, 1, SLK1, 1);
      }

      // Bounds on the step. After a feasible subproblem the unit step is
      // always allowed; a maximum just above it is taken as exactly 1.
      const real ALFMIN = FEASQP ? 1.0Q : 0.0Q;
      real ALFMAX;
      // With nonlinear constraints and differences, SQMXST is not called and the maximum step is
      // simply 1.
      if (NCNLN > 0 && NEEDFD) {
        ALFMAX = 1;
      } else {
        // SQMXST starts from INFSTEP/DXNORM and returns in ALFA the largest step before a
        // constraint would be crossed. ALFA is reset to the first trial below.
        ALFMAX = LADIVG(INFSTEP, DXNORM, OVERFL);
        int64 INFO = 0;
        SQMXST(INFO, N, NCLIN, NCNLN, ALFA, ALFMIN, ALFMAX, INFBND, DXNORM, ANORM, ADX, AX, BL, BU, DSLK, DX, SLK,
               X);
        ALFMAX = ALFA;
        if (ALFMAX < 1.0Q + EPS33 && FEASQP) ALFMAX = 1;
      }
      // With nonlinear constraints ALFBND starts at no more than 1, and SQLSRC may raise it
      // between trials.
      real ALFBND = NCNLN == 0 ? ALFMAX : fort::min(1.0Q, ALFMAX);
      real ALFSML = 0;
      // For example, with FDNORM = 1e-6 and DXNORM = 1e-2, ALFSML = 1e-4 unless ALFMAX is smaller.
      if (NEEDFD && !CENTRL) ALFSML = fort::min(LADIVG(FDNORM, DXNORM, OVERFL), ALFMAX);
      // For example, with XNORM = 4, STEPLIM = 2 and DXNORM = 20, ALFLIM = 0.5, so the first trial
      // is 0.5 rather than 1.
      const real ALFLIM = LADIVG((1.0Q + XNORM) * STEPLIM, DXNORM, OVERFL);
      ALFA = fort::min(ALFLIM, 1.0Q);

      int64 NLSERR = 0;
      SQLSRC(NEEDFD, NLSERR, N, NCNLN, LDCJ, LDJACU, NFUN, NGRAD, NEEDC, CONFUN, OBJFUN, ALFA, ALFBND, ALFMAX, ALFSML,
             DXNORM, FUNPREC, LSTOL, GDX, GRDALF, GLF1, GLF2, OBJF, OBJALF, QPCURV, XNORM, C, CJAC, CJACU, CJDX, C1MUL,
             CMUL, CS1, CS2, DX, DLAM, DSLK, GRAD, GRADU, QPMUL, RHO, SLK1, SLK, X1, X, WORK, LWORK, IUSER, USER);
      // A negative code is the MODE with which a caller's routine asked to stop, and X is then at
      // that trial.
      if (NLSERR < 0) {
        INFORM = NLSERR;
        break;
      }
      if (ALFA > ALFLIM) LSUMRY[3] = 'L';

      ERROR = NLSERR >= 4;
      if (ERROR) {
        // MAJITS has already been counted here. The next pass re-estimates the derivatives by
        // central differences at the point the line search left, before solving a new subproblem.
        if (NEEDFD && !CENTRL && !OPTIML) {
          // Perhaps the forward differences were too coarse: go on from the
          // point the line search left, with central differences.
          ERROR = false;
          LSUMRY[2] = 'C';
          DIFLEV = 2;
          NEWGQ = true;
        }
      } else {
        // With differences the line search evaluates values only, so the gradients are taken here.
        // The caller's routines go first with MODE 1 and every NEEDC set, then SQFDDR estimates
        // the elements they leave unset.
        if (NEEDFD) {
          // Gradients at the new point: the known elements from the caller's
          // routines, the others by differences.
          MODE = 1;
          ++NGRAD;
          if (NCNLN > 0) {
            LAIFIL(NCNLN, 1, NEEDC, 1);
            CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, X, WRK1, CJACU, NSTATE, IUSER, USER);
            INFORM = MODE;
            if (MODE < 0) break;
            LAMCPY("General", NCNLN, N, CJACU, LDJACU, CJAC, LDCJ);
          }
          // The objective value returned here is discarded; OBJF keeps the line search's value.
          real OBJ = 0;
          OBJFUN(MODE, N, X, OBJ, GRADU, NSTATE, IUSER, USER);
          INFORM = MODE;
          if (MODE < 0) break;
          DCOPY(N, GRADU, 1, GRAD, 1);
          SQFDDR(CENTRL, MODE, LDCJ, LDJACU, N, NCNLN, INFBND, CDIFINT, DIFINT, FDNORM, OBJF, CONFUN, OBJFUN, NEEDC,
                 BL, BU, C, WRK2, WRK3, CJAC, CJACU, GRAD, GRADU, HFRWD, HCTRL, X, WORK, LWORK, IUSER, USER);
          INFORM = MODE;
          if (MODE < 0) break;
          // These are the slopes along DX at the new point, which SQBFGS needs. Without
          // differences SQLSRC supplies GDX and GLF2 itself.
          GDX = DDOT(N, GRAD, 1, DX, 1);
          GLF2 = GDX;
          if (NCNLN > 0) {
            DGEMV("N", NCNLN, N, 1.0Q, CJAC, LDCJ, DX, 1, 0.0Q, CJDX, 1);
            GLF2 = GLF2 - DDOT(NCNLN, CJDX, 1, QPMUL, 1);
          }
        }
        DCOPY(N, GRAD, 1, GQ, 1);
        QPZYMV(6, N, NZ, NFREE, NQ, UNITQ, KX, GQ, ZY, WRK1);
        XNORM = DNRM2(N, X, 1);

        // The subproblem's multipliers become the estimates only after a
        // full step.
        if (NCNLN > 0 && ALFA >= 1) DCOPY(NCNLN, QPMUL, 1, CMUL, 1);
        // AX advances by ALFA*ADX rather than being recomputed from X.
        if (NCLIN > 0) DAXPY(NCLIN, ALFA, ADX, 1, AX, 1);
        // ALFDX is the length of the step just taken, which the next pass tests for convergence.
        ALFDX = ALFA * DXNORM;

        SQBFGS(LSUMRY, UNITQ, N, NCNLN, NFREE, NZ, LDCJ1, LDCJ, NQ, LDR, KX, ALFA, GLF1, GLF2, QPCURV, CJAC1, CJAC,
               CJDX1, CJDX, CS1, CS2, GQ1, GQ, HPQ, RPQ, QPMUL, R, WRK3, ZY, WRK2, WRK1);

        // Rebuild R when its condition or its norm against its diagonal has
        // grown too large.
        real COND = 0;
        // The test also refreshes DRMAX and DRMIN, which the debug print shows.
        if (detail::r_too_ill_conditioned(N, R, LDR, COND)) {
          if (DEBUGNP && INPDBG(1) > 0)
            detail::qp_print(
                "(/' //SQMAJR//        RFROBN         DRMAX         DRMIN'/' //SQMAJR//',1P3D14.2/"
                "' //SQMAJR//          COND        RCNDBD'/' //SQMAJR//',1P2D14.2)",
                RFROBN, DRMAX, DRMIN, COND, RCNDBD);
          LSUMRY[4] = 'R';
          SQRRST(UNITQ, N, NFREE, NZ, NQ, LDR, IPERM, KX, GQ, R, ZY, WRK1, QRWRK);
        }
      }
    }

    if (!DONE && !ERROR) continue;
    // DONE without OPTIML or CONVPT can only come from INFEAS. Otherwise ERROR means either the
    // iteration limit or a failed line search, split by OPTIML into codes 1 and 6.
    if (DONE)
      INFORM = (OPTIML || CONVPT) ? NP_OPTIMAL : NP_INFEASIBLE;
    else if (MAJITS >= MAJITLIM)
      INFORM = NP_ITERLIMIT;
    else
      INFORM = OPTIML ? NP_ACCURACY : NP_NOIMPROVE;
    break;
  }

  // The levels are restored here as well, in case the debug-start iteration was never reached.
  MAJPRINT = MSGSV1;
  MINPRINT = MSGSV2;
  if (MAJPRINT > 0)
    detail::qp_print("(/' Exit  NP phase.  INFORM = ',I2,' MAJITS = ',I5,'   NFUN = ',I5,'   NGRAD = ',I5)", INFORM,
                     MAJITS, NFUN, NGRAD);
  QPENDS(MAJPRINT, NFREE, LDAQP, N, NCLIN, NCNLN, NCTOTL, INFBND, NAMED, NAMES, NNAMES, NACTIV, ISTATE, KACTIV, KX,
         AQP, BL, BU, C, CLAMDA, RLAM, X);
}

}  // namespace SQP
