/*
 * Updates the triangular Hessian factor after a major step. First it compares the measured
 * curvature with a tenth of the QP curvature, and when that falls short it tries nonnegative
 * penalties on the nonlinear constraints. Next it folds the constraint terms into GQ1 and raises
 * any remaining shortfall to the minimum. Finally it scales the vectors, tracks the Frobenius norm
 * RFROBN, and applies a single rank-one modification of R through QPRK1U.
 */
#include "optimiser/sqp_major_bfgs.h"

#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

void SQBFGS(char* LSUMRY, bool UNITQ, int64 N, int64 NCNLN, int64 NFREE, int64 NZ, int64 LDCJ1, int64 LDCJ2,
            int64 NQ, int64 LDR, const int64* KX, real ALFA, real GLF1, real GLF2, real QPCURV, const real* CJAC1,
            const real* CJAC2, const real* CJDX1, const real* CJDX2, const real* CS1, const real* CS2, real* GQ1,
            const real* GQ2, real* HPQ, real* RPQ, const real* QPMUL, real* R, real* OMEGA, const real* ZY,
            real* WRK1, real* WRK2) {
  const bool debug1 = DEBUGNP && INPDBG(1) > 0;
  if (NCNLN > 0) LAFILL(NCNLN, 0.0Q, OMEGA, 1);

  real CURVL = GLF2 - GLF1;
  const real TINYCL = 0.1Q * QPCURV;
  // Self-scaling is decided on the curvature before any modification.
  const bool SSBFGS = CURVL <= ALFA * TINYCL;
  if (debug1)
    detail::qp_print("(/' //SQBFGS// SSBFGS    min. CURVL         CURVL '/' //SQBFGS//   ',L4,1P2D14.2)", SSBFGS,
                     TINYCL, CURVL);

  if (CURVL < TINYCL) {
    // "M" marks a modified curvature. It is cleared only when penalties are accepted.
    LSUMRY[0] = 'M';
    if (NCNLN > 0) {
      // Penalties on the constraints whose terms add curvature.
      real QMAX = 0;
      for (int64 I = 1; I <= NCNLN; ++I) {
        const real QI = CJDX2[I - 1] * CS2[I - 1] - CJDX1[I - 1] * CS1[I - 1];
        QMAX = fort::max(QMAX, QI);
        // Only positive QI are kept, so WRK1 and hence OMEGA are nonnegative.
        WRK1[I - 1] = QI > 0 ? QI : 0.0Q;
      }
      const real QNORM = DNRM2(NCNLN, WRK1, 1);
      const real TEST = fort::max(TINYCL - CURVL, 0.0Q);
      bool OVERFL = false;
      real BETA = LADIVG(QMAX * TEST, QNORM * QNORM, OVERFL);
      // The trial quotient QMAX*TEST/QNORM**2 decides acceptance: the penalties are used only if
      // it stays below 1/EPS without overflow.
      if (BETA < RECIPEPS && !OVERFL) {
        LSUMRY[0] = ' ';
        BETA = TEST / (QNORM * QNORM);
        for (int64 I = 1; I <= NCNLN; ++I) {
          const real WI = WRK1[I - 1];
          OMEGA[I - 1] = BETA * WI;
          // Summed over I, BETA*WI**2 adds BETA*QNORM**2 = TEST, so CURVL ends at TINYCL when it
          // started below it.
          CURVL = CURVL + BETA * WI * WI;
        }
        if (DEBUGNP) {
          const int64 IMAX = IDAMAX(NCNLN, OMEGA, 1);
          if (INPDBG(1) > 0)
            detail::qp_print("(/' //SQBFGS//   OMEGA(IMAX)'/' //SQBFGS//',1PD14.2)", OMEGA[IMAX - 1]);
          if (INPDBG(2) > 0) {
            detail::qp_print("(/' //SQBFGS//  Penalty parameters = ')");
            detail::qp_print_values("(1P5D15.6)", 5, NCNLN, OMEGA, 1);
          }
        }
      }
    }
  }

  if (NCNLN > 0) {
    // Fold the constraint terms of the (augmented) Lagrangian into GQ1, so
    // that GQ2 - GQ1 is the change of its gradient.
    for (int64 I = 1; I <= NCNLN; ++I) WRK1[I - 1] = -QPMUL[I - 1] + OMEGA[I - 1] * CS1[I - 1];
    DGEMV("T", NCNLN, N, 1.0Q, CJAC1, LDCJ1, WRK1, 1, 0.0Q, WRK2, 1);
    // The signs are opposite to those at the first point, so WRK2 becomes the change of the
    // constraint terms between the two points.
    for (int64 I = 1; I <= NCNLN; ++I) WRK1[I - 1] = QPMUL[I - 1] - OMEGA[I - 1] * CS2[I - 1];
    DGEMV("T", NCNLN, N, 1.0Q, CJAC2, LDCJ2, WRK1, 1, 1.0Q, WRK2, 1);
    QPZYMV(6, N, NZ, NFREE, NQ, UNITQ, KX, WRK2, ZY, WRK1);
    DAXPY(N, 1.0Q, WRK2, 1, GQ1, 1);
  }

  if (debug1)
    detail::qp_print("(/' //SQBFGS//          ALFA         CURVL '/' //SQBFGS//',1P2D14.2)", ALFA, CURVL);

  // This ensures ALFA*CURVL > 0 for the square root below whether or not penalties were used.
  if (CURVL < TINYCL) CURVL = TINYCL;
  for (int64 J = 1; J <= N; ++J) WRK2[J - 1] = GQ2[J - 1] - GQ1[J - 1];

  const real RTGTP = fort::sqrt(QPCURV);
  const real RTYTS = fort::sqrt(ALFA * CURVL);
  real ETA = 1;
  // For example, ALFA = 1, CURVL = 0.04 and QPCURV = 1 give RTYTS = 0.2, RTGTP = 1 and ETA = 0.2.
  if (SSBFGS) ETA = RTYTS / (RTGTP * ALFA);

  // The trace of R'R changes by exactly these two terms.
  const real TRACE1 = DNRM2(N, HPQ, 1) / RTGTP;
  const real TRACE2 = DNRM2(N, WRK2, 1) / (RTYTS * ETA);
  // The abs keeps the root real when rounding pushes RFROBN**2 - TRACE1**2 slightly below zero.
  RFROBN = ETA * fort::sqrt(fort::abs((RFROBN - TRACE1) * (RFROBN + TRACE1) + TRACE2 * TRACE2));

  DSCAL(N, 1.0Q / RTGTP, RPQ, 1);
  DSCAL(N, 1.0Q / RTGTP, HPQ, 1);
  if (SSBFGS) {
    for (int64 J = 1; J <= N; ++J) {
      DSCAL(J, ETA, R + (J - 1) * LDR, 1);
      // With R already multiplied by ETA, the rank-one vector is y/sqrt(y's) minus ETA times the
      // scaled HPQ.
      WRK1[J - 1] = WRK2[J - 1] / RTYTS - ETA * HPQ[J - 1];
    }
  } else {
    for (int64 J = 1; J <= N; ++J) WRK1[J - 1] = WRK2[J - 1] / RTYTS - HPQ[J - 1];
  }
  QPRK1U(N, 0, N, LDR, N, N, R, HPQ, RPQ, WRK1);
}

}  // namespace SQP
