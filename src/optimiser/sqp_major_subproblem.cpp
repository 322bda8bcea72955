/*
 * Sets up and solves the QP subproblem of a major iteration, then derives the steps of slacks and
 * multipliers from its solution. Bounds are shifted by the current point so the QP works on the
 * step, and violated nonlinear constraints get infeasibility weights. The nonlinear rows of the
 * working set are refactorised at the new Jacobian before SQQPX0 gives the start point and QPLOOP
 * solves. The QP arrays live in the work array W at LOCQPW offsets, which is passed whole to
 * QPLOOP. The routine also writes the module values ASIZE and RHONRM and the debug flags.
 */
#include "optimiser/sqp_major_subproblem.h"

#include "optimiser/sqp_major_startpoint.h"
#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_loop.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_qp_start.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_triangular.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

void SQQPSB(bool& FEASQP, bool& UNITQ, int64& NQPERR, int64& MINITS, int64 N, int64 NCLIN, int64 NCNLN, int64 LDCJ,
            int64 LDAQP, int64 LDR, int64& LINACT, int64& NLNACT, int64& NACTIV, int64& NFREE, int64& NZ,
            int64& NUMINF, int64* ISTATE, int64* KACTIV, int64* KX, real& DXNORM, real& GDX, real& QPCURV,
            real* AQP, real* ADX, real* ANORM, const real* AX, const real* BL, const real* BU, const real* C,
            const real* CJAC, real* CLAMDA, real* CMUL, real* CS, real* DLAM, real* DSLK, real* DX, real* QPBL,
            real* QPBU, const real* QPTOL, real* R, real* RHO, real* SLK, real* VIOLN, const real* X, real* WTINF,
            real* W) {
  // Views into W at the LOCQPW offsets; because W goes whole to QPLOOP, these see what it leaves
  // there.
  real* const RPQ = W + (LOCQPW(5) - 1);
  real* const RPQ0 = W + (LOCQPW(6) - 1);
  real* const HPQ = W + (LOCQPW(8) - 1);
  real* const GQ = W + (LOCQPW(9) - 1);
  real* const RLAM = W + (LOCQPW(10) - 1);
  real* const T = W + (LOCQPW(11) - 1);
  real* const ZY = W + (LOCQPW(12) - 1);
  real* const WRK1 = W + (LOCQPW(14) - 1);

  // The routines below have their debug output on exactly when the major
  // iterations have theirs.
  DEBUGLS = DEBUGNP;
  DEBUGCM = DEBUGNP;
  LAICPY(5, &ILSDBG(1), 1, &ICMDBG(1), 1);

  FEASQP = true;
  const bool LINOBJ = true;
  const int64 NRPQ = 0, NGQ = 1, NRANK = N;
  const real SSQ1 = 0;
  // Starts at -1 so the first positive weight of a violated constraint replaces it; with no
  // violation it stays negative and no rescaling happens.
  real WSCALE = -1;
  const real BIGLOW = -INFBND;
  const real BIGUPP = INFBND;
  // Indices 1..N are variables, N+1..NPLIN linear rows and NPLIN+1..NCTOTL nonlinear rows, for
  // bounds, weights and states alike.
  const int64 NPLIN = N + NCLIN;
  const int64 NCTOTL = NPLIN + NCNLN;
  const int64 NCQP = NCLIN + NCNLN;

  // Bounds of the subproblem, shifted to the step.
  for (int64 J = 1; J <= NCTOTL; ++J) {
    real CON;
    if (J <= N)
      CON = X[J - 1];
    else if (J <= NPLIN)
      CON = AX[J - N - 1];
    else
      CON = C[J - NPLIN - 1];
    real BLJ = BL[J - 1];
    real BUJ = BU[J - 1];
    // Infinite bounds stay infinite; finite ones become bounds on the step, e.g. BL = 2 at X = 5
    // gives -3.
    if (BLJ > BIGLOW) BLJ = BLJ - CON;
    if (BUJ < BIGUPP) BUJ = BUJ - CON;
    real WEIGHT = 1;
    if (J <= NPLIN) {
      // A bound already met within QPTOL is made exactly 0, so the constraint starts on it.
      if (fort::abs(BLJ) <= QPTOL[J - 1]) BLJ = 0;
      if (fort::abs(BUJ) <= QPTOL[J - 1]) BUJ = 0;
    } else {
      // A violated nonlinear constraint weighs by its violation and penalty.
      const int64 I = J - NPLIN;
      real VIOL = 0;
      // BLJ > 0 means the value lies below its lower bound; e.g. BL = 1, C = 0.5, RHO = 4 gives
      // VIOL 0.5 and weight 2.
      if (BL[J - 1] > BIGLOW && BLJ > 0) {
        VIOL = BLJ;
        WEIGHT = RHO[I - 1] > 0 ? VIOL * RHO[I - 1] : VIOL;
        WSCALE = fort::max(WSCALE, WEIGHT);
      } else if (BU[J - 1] < BIGUPP && BUJ < 0) {
        VIOL = BUJ;
        WEIGHT = RHO[I - 1] > 0 ? -VIOL * RHO[I - 1] : -VIOL;
        WSCALE = fort::max(WSCALE, WEIGHT);
      }
      // Signed: positive below the lower bound, negative above the upper, 0 when met.
      VIOLN[I - 1] = VIOL;
    }
    WTINF[J - 1] = WEIGHT;
    QPBL[J - 1] = BLJ;
    QPBU[J - 1] = BUJ;
  }

  // Weights: the largest of a violated constraint becomes 1, none below
  // EPS90 times the largest.
  if (WSCALE > 0) {
    // E.g. weights 1, 2, 0.5 become 0.5, 1, 0.25; bounds and linear rows, weighted 1, are scaled
    // too.
    WSCALE = 1.0Q / WSCALE;
    DSCAL(NCTOTL, WSCALE, WTINF, 1);
  }
  real WTMAX = 0, WTMIN = 0;
  // Only the largest is used; the smallest is replaced by the floor below.
  LAAMNX(NCTOTL, WTINF, 1, WTMAX, WTMIN);
  WTMIN = EPS90 * WTMAX;
  for (int64 J = 1; J <= NCTOTL; ++J) WTINF[J - 1] = fort::max(WTINF[J - 1], WTMIN);

  // The exponent is 0.33, not 1/3.
  const real CONDMX = fort::max(1.0Q / EPS33, 100.0Q);

  if (NCNLN > 0) {
    // Refactorise the nonlinear rows of the working set, at the new Jacobian,
    // the rows most active first.
    LAMCPY("General", NCNLN, N, CJAC, LDCJ, AQP + NCLIN, LDAQP);
    // Only the nonlinear rows change, so only their norms are recomputed.
    for (int64 J = NCLIN + 1; J <= NCQP; ++J) ANORM[J - 1] = DNRM2(N, AQP + (J - 1), LDAQP);

    ASIZE = 0;
    LINACT = 0;
    int64 K1 = NACTIV + 1;
    // Moves linear rows to the front by swaps, keeping their relative order. K1 records the
    // position of the first nonlinear row met, as it stood before later swaps.
    for (int64 K = 1; K <= NACTIV; ++K) {
      const int64 I = KACTIV[K - 1];
      ASIZE = fort::max(ASIZE, ANORM[I - 1]);
      if (I <= NCLIN) {
        ++LINACT;
        if (LINACT != K) {
          const int64 ISWAP = KACTIV[LINACT - 1];
          KACTIV[LINACT - 1] = I;
          KACTIV[K - 1] = ISWAP;
        }
      } else if (K1 > NACTIV) {
        K1 = K;
      }
    }
    // With at most one row in the working set, ASIZE is instead the largest norm over all general
    // rows.
    if (NACTIV <= 1) {
      real AMIN = 0;
      LAAMNX(NCQP, ANORM, 1, ASIZE, AMIN);
    }

    // Sort keys: the residual of the bound each row is held at.
    for (int64 K = LINACT + 1; K <= NACTIV; ++K) {
      const int64 J = N + KACTIV[K - 1];
      if (ISTATE[J - 1] == 1) DX[K - 1] = fort::abs(QPBL[J - 1]);
      if (ISTATE[J - 1] >= 2) DX[K - 1] = fort::abs(QPBU[J - 1]);
    }
    // Insertion sort of positions LINACT+1..NACTIV by key, largest first; equal keys keep their
    // order. DX serves as scratch because SQQPX0 overwrites it afterwards.
    for (int64 K = LINACT + 2; K <= NACTIV; ++K) {
      const real VIOL = DX[K - 1];
      const int64 KVIOL = KACTIV[K - 1];
      int64 L = K;
      while (L > LINACT + 1 && DX[L - 2] < VIOL) {
        DX[L - 1] = DX[L - 2];
        KACTIV[L - 1] = KACTIV[L - 2];
        --L;
      }
      DX[L - 1] = VIOL;
      KACTIV[L - 1] = KVIOL;
    }

    const int64 K2 = NACTIV;
    // Rows from K1 on leave the working set and QPADDG adds them back in sorted order; NZ grows to
    // match. Its INFORM and counts are not read.
    NACTIV = K1 - 1;
    NZ = NFREE - NACTIV;
    if (K1 <= K2) {
      int64 INFORM = 0, NARTIF = 0, NREJTD = 0;
      QPADDG(UNITQ, false, INFORM, K1, K2, NACTIV, NARTIF, NZ, NFREE, NRANK, NREJTD, NRPQ, NGQ, N, NQ, LDAQP, LDR,
             NTROWS, ISTATE, KACTIV, KX, CONDMX, AQP, R, T, RPQ, GQ, ZY, WRK1, DX, RLAM);
    }
  }

  // Start point against the shifted bounds QPBL and QPBU.
  SQQPX0(UNITQ, NCQP, NACTIV, NFREE, NZ, N, NNLVAR, NCTOTL, NQ, LDAQP, LDR, NTROWS, ISTATE, KACTIV, KX, DXNORM, GDX,
         AQP, ADX, QPBL, QPBU, RPQ, RPQ0, DX, GQ, R, T, ZY, WRK1);

  // Solve; a solve that leaves a bound or linear row violated is repeated
  // once from an empty working set.
  const int64 JINF = NPLIN;
  const fort::FChar<8> NONAME[1] = {};
  real SSQ = 0, SUMINF = 0;
  int64 NRZ = 0;
  for (int64 NTRY = 1;;) {
    QPLOOP("QP subproblem", false, NONAME, LINOBJ, UNITQ, NQPERR, MINITS, JINF, NCQP, NCTOTL, NACTIV, NFREE, NRANK,
           NZ, NRZ, N, LDAQP, LDR, ISTATE, KACTIV, KX, GDX, SSQ, SSQ1, SUMINF, NUMINF, DXNORM, QPBL, QPBU, AQP,
           CLAMDA, ADX, QPTOL, R, DX, W);
    if (DEBUGNP && INPDBG(1) > 0) detail::qp_print("(/' //SQQPSB // NQPERR'/' //SQQPSB // ',I6)", NQPERR);

    int64 NVIOL = 0;
    // Only bounds and linear rows count; a negative state marks one still violated.
    if (NUMINF > 0) {
      for (int64 J = 1; J <= NPLIN; ++J)
        if (ISTATE[J - 1] < 0) ++NVIOL;
    }
    if (NVIOL > 0) {
      ++NTRY;
      // Reset to an empty working set: Q the identity, every variable free, all states 0.
      UNITQ = true;
      NACTIV = 0;
      NFREE = N;
      NZ = N;
      LAIFIL(NCTOTL, 0, ISTATE, 1);
      SQQPX0(UNITQ, NCQP, NACTIV, NFREE, NZ, N, NNLVAR, NCTOTL, NQ, LDAQP, LDR, NTROWS, ISTATE, KACTIV, KX, DXNORM,
             GDX, AQP, ADX, QPBL, QPBU, RPQ, RPQ0, DX, GQ, R, T, ZY, WRK1);
    }
    // A second violated solve also resets, leaving NTRY 3 and the empty-set start point in DX
    // without another solve.
    if (NVIOL == 0 || NTRY > 2) break;
  }

  NLNACT = 0;
  if (NACTIV > 0 && NCNLN > 0) {
    // Multipliers of the nonlinear rows of the working set take their sign.
    for (int64 K = 1; K <= NACTIV; ++K) {
      const int64 L = KACTIV[K - 1];
      if (L <= NCLIN) continue;
      ++NLNACT;
      const int64 J = N + L;
      // A lower bound keeps a nonnegative multiplier, an upper one a nonpositive multiplier; other
      // states are left as they are.
      if (ISTATE[J - 1] == 1) CLAMDA[J - 1] = fort::max(0.0Q, CLAMDA[J - 1]);
      if (ISTATE[J - 1] == 2) CLAMDA[J - 1] = fort::min(0.0Q, CLAMDA[J - 1]);
    }
  }
  LINACT = NACTIV - NLNACT;

  // The QP solver leaves -R Q'DX in RPQ and the gradient of its objective in
  // HPQ: turn them into R Q'DX and R'R Q'DX.
  DSCAL(N, -1.0Q, RPQ, 1);
  DAXPY(N, -1.0Q, GQ, 1, HPQ, 1);
  QPCURV = 2.0Q * SSQ;

  if (NCNLN > 0) {
    if (NUMINF > 0) {
      // An infeasible subproblem gives no usable multipliers, so all are zeroed.
      FEASQP = false;
      LAFILL(NCTOTL, 0.0Q, CLAMDA, 1);
      if (NZ > 0) {
        // A step with a null-space part: minimise the model over Z as well.
        QPZYMV(6, N, NZ, NFREE, NQ, UNITQ, KX, DX, ZY, WRK1);
        // DX is now in the Q basis. The next steps solve R11'y = gz, add the leading NZ entries of
        // R Q'DX, solve with R11 and negate, giving new first NZ components.
        DCOPY(NZ, GQ, 1, DX, 1);
        DTRSV("U", "T", "N", NZ, R, LDR, DX, 1);
        DAXPY(NZ, 1.0Q, RPQ, 1, DX, 1);
        DTRSV("U", "N", "N", NZ, R, LDR, DX, 1);
        DSCAL(NZ, -1.0Q, DX, 1);
        DCOPY(N, DX, 1, RPQ, 1);
        // RPQ and QPCURV follow the new step: R Q'DX and its squared norm.
        DTRMV("U", "N", "N", N, R, LDR, RPQ, 1);
        GDX = DDOT(N, GQ, 1, DX, 1);
        QPCURV = DDOT(N, RPQ, 1, RPQ, 1);
        QPZYMV(3, N, NZ, NFREE, NQ, UNITQ, KX, DX, ZY, WRK1);
        DXNORM = DNRM2(N, DX, 1);
        if (NCQP > 0) DGEMV("N", NCQP, N, 1.0Q, AQP, LDAQP, DX, 1, 0.0Q, ADX, 1);
        if (DEBUGNP && INPDBG(2) > 0) {
          detail::qp_print("(/' //SQQPSB // DX recomputed with null space portion...')");
          detail::qp_print_values("(5G12.3)", 5, N, DX, 1);
        }
      }
      // HPQ = R'R Q'DX for the new step.
      DCOPY(N, RPQ, 1, HPQ, 1);
      DTRMV("U", "T", "N", N, R, LDR, HPQ, 1);
    }

    // Slacks of the nonlinear constraints and the steps of slacks and
    // multipliers.
    for (int64 I = 1; I <= NCNLN; ++I) {
      const int64 J = NPLIN + I;
      const real CON = C[I - 1];
      // A violated constraint without a penalty gets RHO = 1, so that it carries one in the
      // quotient below.
      if (!FEASQP && VIOLN[I - 1] != 0 && RHO[I - 1] <= 0) RHO[I - 1] = 1;
      bool OVERFL = false;
      const real QUOTNT = LADIVG(CMUL[I - 1], SCALE * RHO[I - 1], OVERFL);
      // The slack is C - CMUL/(SCALE*RHO) clamped to [BL, BU]; QPBL >= -QUOTNT means that value is
      // at or below BL. E.g. BL = 0, C = -1 and a quotient of 2 give SLK = 0.
      if (BL[J - 1] > BIGLOW && QPBL[J - 1] >= -QUOTNT)
        SLK[I - 1] = BL[J - 1];
      else if (BU[J - 1] < BIGUPP && QPBU[J - 1] <= -QUOTNT)
        SLK[I - 1] = BU[J - 1];
      else
        SLK[I - 1] = CON - QUOTNT;
      CS[I - 1] = CON - SLK[I - 1];
      // DSLK moves the slack to the linearised value C + ADX.
      DSLK[I - 1] = ADX[NCLIN + I - 1] + CS[I - 1];
      if (FEASQP) {
        DLAM[I - 1] = CLAMDA[J - 1] - CMUL[I - 1];
        // When the multiplier step has the sign of CS, or CS is 0, the estimate jumps to the QP
        // multiplier and no step is taken.
        if (DLAM[I - 1] * CS[I - 1] >= 0) {
          CMUL[I - 1] = CLAMDA[J - 1];
          DLAM[I - 1] = 0;
        }
      } else {
        DLAM[I - 1] = 0;
        // Without a feasible QP, slacks of violated or infeasible rows take no step.
        if (ISTATE[J - 1] < 0 || VIOLN[I - 1] != 0) DSLK[I - 1] = 0;
      }
    }
    // RHO can have changed only in this case.
    if (!FEASQP) RHONRM = DNRM2(NCNLN, RHO, 1);
    if (DEBUGNP && INPDBG(2) > 0) {
      detail::qp_print("(/' //SQQPSB // Violations = ')");
      detail::qp_print_values("(1P5D15.6)", 5, NCNLN, VIOLN, 1);
      detail::qp_print("(/' //SQQPSB // Slacks     = ')");
      detail::qp_print_values("(1P5D15.6)", 5, NCNLN, SLK, 1);
    }
  }

  // ICMDBG takes the major-iteration levels again, replacing the line-search levels copied in at
  // entry.
  LAICPY(5, &INPDBG(1), 1, &ICMDBG(1), 1);
}

}  // namespace SQP
