/*
 * Computes the start point of the major iteration's QP subproblem, a step that meets the working
 * set and has no null-space component. It builds pq = Q'DX in DX from two parts: the bounds of the
 * fixed variables, and a triangular solve with T for what the working-set rows still need. It then
 * forms -R pq in RPQ from the nonzero tail of pq and maps pq back to the step with QPZYMV. Last
 * come the step's norm and its products with the constraint rows.
 */
#include "optimiser/sqp_major_startpoint.h"

#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_triangular.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

void SQQPX0(bool UNITQ, int64 NCQP, int64 NACTIV, int64 NFREE, int64 NZ, int64 N, int64 NNLVAR, int64 /*NCTOTL*/,
            int64 NQ, int64 LDAQP, int64 LDR, int64 NTROWS, const int64* ISTATE, const int64* KACTIV,
            const int64* KX, real& DXNORM, real& GDX, const real* AQP, real* ADX, const real* BL, const real* BU,
            real* RPQ, real* RPQ0, real* DX, const real* GQ, const real* R, const real* T, const real* ZY,
            real* WORK) {
  // Address of R(i,j) in the column-major factor, with 1-based indices.
  auto r = [&](int64 i, int64 j) { return R + (i - 1) + (j - 1) * LDR; };
  const int64 NFIXED = N - NFREE;

  GDX = 0;
  LAFILL(N, 0.0Q, DX, 1);
  LAFILL(NNLVAR, 0.0Q, RPQ, 1);
  LAFILL(NNLVAR, 0.0Q, RPQ0, 1);

  if (NACTIV + NFIXED > 0) {
    // Fixed variables on their bounds, in DX and in the fixed part of pq.
    for (int64 I = 1; I <= NFIXED; ++I) {
      const int64 J = KX[NFREE + I - 1];
      if (ISTATE[J - 1] <= 3) {
        const real BND = ISTATE[J - 1] == 2 ? BU[J - 1] : BL[J - 1];
        DX[J - 1] = BND;
        WORK[NFREE + I - 1] = BND;
      } else {
        WORK[NFREE + I - 1] = 0;
      }
    }
    // What the working-set rows still need from the range space.
    for (int64 I = 1; I <= NACTIV; ++I) {
      const int64 K = KACTIV[I - 1];
      const int64 J = N + K;
      const real BND = ISTATE[J - 1] == 2 ? BU[J - 1] : BL[J - 1];
      // DX holds only the fixed variables at this point, so this is the residual left for the free
      // ones to cover.
      WORK[NZ + I - 1] = BND - DDOT(N, AQP + (K - 1), LDAQP, DX, 1);
    }
    if (NACTIV > 0) QPRTSV(1, NTROWS, NACTIV, T + NZ * NTROWS, WORK + NZ);

    // WORK holds working-set residuals at NZ+1..NFREE and fixed bounds at NFREE+1..N, since NZ +
    // NACTIV = NFREE. Together they fill pq from NZ+1 to N.
    DCOPY(NACTIV + NFIXED, WORK + NZ, 1, DX + NZ, 1);
    if (NZ > 0) LAFILL(NZ, 0.0Q, DX, 1);
    GDX = DDOT(NACTIV + NFIXED, GQ + NZ, 1, DX + NZ, 1);

    if (NZ < N) {
      // The first NZ entries of pq are zero, so only columns NZ+1..N of R contribute. Rows past
      // NNLVAR are never formed.
      DGEMV("N", NZ, N - NZ, -1.0Q, r(1, NZ + 1), LDR, DX + NZ, 1, 1.0Q, RPQ, 1);
      if (NZ < NNLVAR) {
        DCOPY(NNLVAR - NZ, DX + NZ, 1, RPQ + NZ, 1);
        DSCAL(NNLVAR - NZ, -1.0Q, RPQ + NZ, 1);
        DTRMV("U", "N", "N", NNLVAR - NZ, r(NZ + 1, NZ + 1), LDR, RPQ + NZ, 1);
        if (NNLVAR < N)
          DGEMV("N", NNLVAR - NZ, N - NNLVAR, -1.0Q, r(NZ + 1, NNLVAR + 1), LDR, DX + NNLVAR, 1, 1.0Q, RPQ + NZ, 1);
      }
    }
    // Turns the pq held in DX back into the step itself, with WORK as scratch.
    QPZYMV(2, N, NZ, NFREE, NQ, UNITQ, KX, DX, ZY, WORK);
  }

  DXNORM = DNRM2(N, DX, 1);
  if (NCQP > 0) DGEMV("N", NCQP, N, 1.0Q, AQP, LDAQP, DX, 1, 0.0Q, ADX, 1);

  if (DEBUGNP && INPDBG(2) > 0) {
    detail::qp_print("(/' //SQQPX0// Variables after SQQPX0 ... ')");
    detail::qp_print_values("(5G12.3)", 5, N, DX, 1);
  }
}

}  // namespace SQP
