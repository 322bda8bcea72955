/*
 * SQMXST finds the largest step along the search direction that keeps every bound, linear and
 * nonlinear constraint satisfied. SQLSRC runs the merit-function line search as a loop around a
 * step chooser, SQSTPF or SQSTPD. That chooser sets ALFA, DONE and IMPRVD; each trial then moves
 * X, the multipliers and the slacks, calls the caller's routines and returns the
 * augmented-Lagrangian value and, with derivatives, its slope. Values from the best trial are
 * copied out as soon as it is found.
 */
#include "optimiser/sqp_major_linesearch.h"

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_major_stepsearch.h"
#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

// ------------------------------------------------------------------ SQMXST
void SQMXST(int64& INFORM, int64 N, int64 NCLIN, int64 NCNLN, real& ALFA, real ALFMIN, real ALFMAX, real INFBND,
            real DXNORM, const real* ANORM, const real* ADX, const real* AX, const real* BL, const real* BU,
            const real* DSLK, const real* DX, const real* SLK, const real* X) {
  const bool trace = DEBUGCM && ICMDBG(3) > 0;
  if (trace)
    detail::qp_print("(/' SQMXST entered'/'    J            RES             AP           ALFA '/)");

  // Constraints are taken in order: variables, then linear rows, then nonlinear slacks. BL and BU
  // cover all NCTOTL of them.
  const int64 NPLIN = N + NCLIN;
  const int64 NCTOTL = NPLIN + NCNLN;
  ALFA = ALFMAX;
  // The scan stops early once ALFA has fallen to ALFMIN.
  for (int64 J = 1; J <= NCTOTL && ALFA > ALFMIN; ++J) {
    real AXI, ADXI, ROWNRM = 1;
    if (J <= N) {
      AXI = X[J - 1];
      ADXI = DX[J - 1];
    } else if (J <= NPLIN) {
      const int64 I = J - N;
      AXI = AX[I - 1];
      ADXI = ADX[I - 1];
      ROWNRM = ANORM[I - 1] + 1.0Q;
    } else {
      const int64 I = J - NPLIN;
      AXI = SLK[I - 1];
      ADXI = DSLK[I - 1];
    }
    real RES = -1;
    // Direction components smaller than TOL count as zero, so that constraint does not limit the
    // step.
    const real TOL = EPS90 * ROWNRM * DXNORM;
    if (ADXI <= -TOL) {
      ADXI = -ADXI;
      // For example, AXI = 2, BL = 1 and ADXI = -0.5 give RES = 1 and a limit of 1/0.5 = 2.
      if (BL[J - 1] > -INFBND) RES = AXI - BL[J - 1];
    } else if (ADXI > TOL) {
      if (BU[J - 1] < INFBND) RES = BU[J - 1] - AXI;
    }
    // RES <= 0 covers an infinite bound (RES stays -1) or a point already on or beyond the bound;
    // both leave ALFA unchanged.
    if (RES > 0 && ALFA * ADXI > RES) ALFA = RES / ADXI;
    if (trace) detail::qp_print("(I5,3G15.5)", J, RES, ADXI, ALFA);
  }

  ALFA = fort::max(ALFA, ALFMIN);
  // INFORM is 1 when no constraint brought ALFA below ALFMAX.
  INFORM = ALFA >= ALFMAX ? 1 : 0;
  if (DEBUGCM && ICMDBG(1) > 0 && INFORM > 0)
    detail::qp_print("(/' //SQMXST//  No finite step.'/' //SQMXST//             ALFA'/' //SQMXST//  ',G15.4)",
                     ALFA);
}

// ------------------------------------------------------------------ SQLSRC
void SQLSRC(bool NEEDFD, int64& INFORM, int64 N, int64 NCNLN, int64 LDCJ, int64 LDJACU, int64& NFUN, int64& NGRAD,
            int64* NEEDC, CONFUN_T CONFUN, OBJFUN_T OBJFUN, real& ALFA, real& ALFBND, real& ALFMAX, real ALFSML,
            real DXNORM, real FUNPREC, real LSTOL, real& GDX, real GRDALF, real GLF1, real& GLF2, real& OBJF,
            real& OBJALF, real QPCURV, real XNORM, real* C, real* CJAC, real* CJACU, real* CJDX2, const real* C1MUL,
            real* CMUL, const real* CS1, real* CS2, const real* DX, const real* DLAM, const real* DSLK, real* GRAD,
            real* GRADU, const real* QPMUL, const real* RHO, const real* SLK1, real* SLK, const real* X1, real* X,
            real* W, int64 /*NW*/, int64* IUSER, real* USER) {
  real* const WC = W + (LOCQPW(14) - 1);      // trial constraint values
  real* const WWORK = W + (LOCSQPW(12) - 1);  // scratch
  real* const WCJDX = W + (LOCSQPW(21) - 1);  // trial Jacobian times DX
  const real EPSMCH = MACHCONST(3);
  const bool debug_np = DEBUGNP && INPDBG(1) > 0;

  real CS1JDX = 0;
  // The value at the start of the step is computed once here; the curvature test compares each
  // trial against it.
  if (!NEEDFD && NCNLN > 0) CS1JDX = DDOT(NCNLN, CS1, 1, CJDX2, 1);
  const int64 NSTATE = 0;
  const bool DEBUG = DEBUGNP && INPDBG(4) > 0;
  const real EPSAF = FUNPREC * (1.0Q + fort::abs(OBJALF));

  // Spacing tolerances of the step, absolute and relative (LINE_SEARCH_SPACING).
  const real TOLAX = LINE_SEARCH_SPACING();
  const real TOLRX = LINE_SEARCH_SPACING();
  real TOLABS = ALFMAX;
  // For example, TOLRX*XNORM + TOLAX = 1e-3, DXNORM = 1 and ALFBND = 1 give TOLABS = 1e-3.
  // Otherwise TOLABS stays ALFMAX.
  if (TOLRX * XNORM + TOLAX < DXNORM * ALFBND) TOLABS = (TOLRX * XNORM + TOLAX) / DXNORM;
  const real TOLREL = fort::max(TOLRX, EPSMCH);
  real T = 0;
  for (int64 J = 1; J <= N; ++J) {
    const real S = fort::abs(DX[J - 1]);
    const real Q = fort::abs(X[J - 1]) * TOLRX + TOLAX;
    // The comparison S > T*Q avoids a division while keeping T as the largest ratio |dx_j| /
    // (|x_j|*TOLRX + TOLAX). TOLTNY = 1/T is then the step at which no component moves more than
    // its spacing.
    if (S > T * Q) T = S / Q;
  }
  real TOLTNY = TOLABS;
  if (T * TOLABS > 1) TOLTNY = 1.0Q / T;

  const real OLDF = OBJALF;
  const real OLDG = GRDALF;
  if (NCNLN > 0) LAIFIL(NCNLN, 1, NEEDC, 1);
  // MODE goes unchanged to every call of the caller's routines; only a negative return stops the
  // search.
  int64 MODE = NEEDFD ? 0 : 2;
  bool FIRST = true, DONE = false, IMPRVD = false;
  real XTRY = 0, FTRY = 0, GTRY = 0, ALFBST = 0, FBEST = 0, GBEST = 0;
  real TOBJ = 0, TGDX = 0, TGLF = 0;
  real CURVLF = 0;

  // The point at step ALFA; the multipliers move with the step only up to
  // the full step.
  auto move_to = [&](real ALF) {
    DCOPY(N, X1, 1, X, 1);
    DAXPY(N, ALF, DX, 1, X, 1);
    if (NCNLN > 0) {
      // Beyond the full step, CMUL keeps the value it had at the last trial with ALF <= 1.
      if (ALF <= 1) {
        DCOPY(NCNLN, C1MUL, 1, CMUL, 1);
        DAXPY(NCNLN, ALF, DLAM, 1, CMUL, 1);
      }
      DCOPY(NCNLN, SLK1, 1, SLK, 1);
      DAXPY(NCNLN, ALF, DSLK, 1, SLK, 1);
    }
  };

  for (;;) {
    if (NEEDFD)
      SQSTPF(DEBUG, DONE, FIRST, IMPRVD, INFORM, ALFMAX, ALFSML, EPSAF, LSTOL, XTRY, FTRY, OLDF, OLDG, TOLABS,
             TOLREL, TOLTNY, ALFA, ALFBST, FBEST);
    else
      SQSTPD(DEBUG, DONE, FIRST, IMPRVD, INFORM, ALFMAX, EPSAF, LSTOL, XTRY, FTRY, GTRY, OLDF, OLDG, TOLABS,
             TOLREL, TOLTNY, ALFA, ALFBST, FBEST, GBEST);

    // IMPRVD means the trial just evaluated is the new best, so its saved objective, constraints,
    // gradient and Jacobian become the current ones.
    if (IMPRVD) {
      // Keep what was computed at the best trial.
      OBJF = TOBJ;
      OBJALF = FTRY;
      if (NCNLN > 0) DCOPY(NCNLN, WC, 1, C, 1);
      if (!NEEDFD) {
        DCOPY(N, GRADU, 1, GRAD, 1);
        GDX = TGDX;
        GLF2 = TGLF;
        if (NCNLN > 0) {
          DCOPY(NCNLN, WCJDX, 1, CJDX2, 1);
          LAMCPY("General", NCNLN, N, CJACU, LDJACU, CJAC, LDCJ);
        }
      }
    }
    // DONE is tested after the copy so that a best final trial is still committed.
    if (DONE) break;

    ++NFUN;
    if (!NEEDFD) ++NGRAD;
    move_to(ALFA);

    real FTERM = 0;
    if (NCNLN > 0) {
      CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, X, WC, CJACU, NSTATE, IUSER, USER);
      if (MODE < 0) {
        INFORM = MODE;
        return;
      }
      DCOPY(NCNLN, WC, 1, CS2, 1);
      DAXPY(NCNLN, -1.0Q, SLK, 1, CS2, 1);
      DCOPY(NCNLN, CS2, 1, WWORK, 1);
      LADSCL(NCNLN, RHO, 1, WWORK, 1);
      // FTRY = TOBJ - FTERM is the objective minus CMUL'(c - s) plus SCALE/2 times CS2 weighted by
      // RHO through LADSCL.
      FTERM = DDOT(NCNLN, CMUL, 1, CS2, 1) - (0.5Q * SCALE) * DDOT(NCNLN, WWORK, 1, CS2, 1);
    }

    OBJFUN(MODE, N, X, TOBJ, GRADU, NSTATE, IUSER, USER);
    if (MODE < 0) {
      INFORM = MODE;
      return;
    }
    FTRY = NCNLN > 0 ? TOBJ - FTERM : TOBJ;

    if (!NEEDFD) {
      GTRY = DDOT(N, GRADU, 1, DX, 1);
      TGDX = GTRY;
      TGLF = GTRY;
      if (NCNLN > 0) {
        DGEMV("N", NCNLN, N, 1.0Q, CJACU, LDJACU, DX, 1, 0.0Q, WCJDX, 1);
        DCOPY(NCNLN, WCJDX, 1, WWORK, 1);
        DAXPY(NCNLN, -1.0Q, DSLK, 1, WWORK, 1);
        GTRY = GTRY - DDOT(NCNLN, CMUL, 1, WWORK, 1);
        // The multipliers move with the step only up to ALFA = 1, so their contribution to the
        // slope is included only there, matching move_to.
        if (ALFA <= 1) GTRY = GTRY - DDOT(NCNLN, DLAM, 1, CS2, 1);
        LADSCL(NCNLN, RHO, 1, WWORK, 1);
        GTRY = GTRY + SCALE * DDOT(NCNLN, WWORK, 1, CS2, 1);
        // TGLF uses the fixed QP multipliers. When kept, it becomes GLF2 for the BFGS curvature.
        TGLF = TGDX - DDOT(NCNLN, WCJDX, 1, QPMUL, 1);

        if (ALFBND <= ALFA && ALFA < ALFMAX) {
          // Curvature test: a step beyond ALFBND is kept only while the
          // Lagrangian shows the curvature the update will need.
          const real CSJDX = DDOT(NCNLN, CS2, 1, WCJDX, 1);
          if (debug_np)
            detail::qp_print(
                "(/' //SQLSRC//         CSJDX        CS1JDX        CURVLF'/' //SQLSRC//',1P3D14.2)", CSJDX,
                CS1JDX, CURVLF);
          CURVLF = TGLF - GLF1;
          const real CURVC = fort::abs(CSJDX - CS1JDX);
          const real RHOBFS = fort::max(0.1Q * QPCURV - CURVLF, 0.0Q);
          // If the shortfall can be covered through the constraint curvature, the search is capped
          // at this ALFA. Otherwise ALFBND doubles; for example ALFA = 0.5 with ALFMAX = 10 gives
          // ALFBND = 1.
          if (RHOBFS <= CURVC * RECIPEPS)
            ALFMAX = ALFA;
          else
            ALFBND = fort::min(2.0Q * ALFA, ALFMAX);
          if (debug_np)
            detail::qp_print(
                "(/' //SQLSRC//        ALFBND          ALFA        ALFMAX'/' //SQLSRC//',1P3D14.2)", ALFBND,
                ALFA, ALFMAX);
        }
      }
    }
  }

  // ALFBST is the best step recorded by the step chooser.
  ALFA = ALFBST;
  if (!IMPRVD) {
    // The last trial was not the best: go back to the best step.
    move_to(ALFA);
    if (NCNLN > 0) {
      DCOPY(NCNLN, C, 1, CS2, 1);
      DAXPY(NCNLN, -1.0Q, SLK, 1, CS2, 1);
    }
  }
  if (debug_np) detail::qp_print("(/' //SQLSRC// INFORM  = ',I4)", INFORM);
}

}  // namespace SQP
