/*
 * Rebuilds the Hessian factor R when it has become ill-conditioned. The Z block is refactored by
 * QR with column pivoting, and the same interchanges are applied to KX or the columns of ZY and to
 * GQ. Diagonals below the rank are replaced, and the Y block becomes a multiple of the identity.
 * The Frobenius norm RFROBN is then recomputed. r_too_ill_conditioned supplies the test SQMAJR
 * applies before calling the rebuild.
 */
#include "optimiser/sqp_major_reset.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qr.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

void SQRRST(bool UNITQ, int64 N, int64 NFREE, int64 NZ, int64 NQ, int64 LDR, int64* IPERM, int64* KX, real* GQ,
            real* R, real* ZY, real* HHSCAL, real* CNORMS) {
  const detail::Mat<real> r{R, LDR};

  if (NZ > 1) {
    // The subdiagonal of the Z block is zeroed so that the QR sees only its upper triangle.
    for (int64 J = 1; J <= NZ - 1; ++J) LAFILL(NZ - J, 0.0Q, &r(J + 1, J), 1);
    int64 IFAIL = 1;  // the block is square and fits its array: no failure can occur
    LAQRPV("Column iterchanges", NZ, NZ, R, LDR, HHSCAL, IPERM, CNORMS, IFAIL);
    // A pivot of column J with column JMAX > J swaps the matching entries of KX (when Q is the
    // identity) or the columns of ZY, and the entries of GQ, so that Q'g stays consistent with R.
    for (int64 J = 1; J <= NZ; ++J) {
      const int64 JMAX = IPERM[J - 1];
      if (JMAX <= J) continue;
      if (UNITQ) {
        const int64 JSAVE = KX[JMAX - 1];
        KX[JMAX - 1] = KX[J - 1];
        KX[J - 1] = JSAVE;
      } else {
        DSWAP(NFREE, ZY + (J - 1) * NQ, 1, ZY + (JMAX - 1) * NQ, 1);
      }
      const real GJMAX = GQ[JMAX - 1];
      GQ[JMAX - 1] = GQ[J - 1];
      GQ[J - 1] = GJMAX;
    }
  }

  real DRGM = 1;
  if (NZ > 0) {
    const int64 NRANK = LARANK(NZ, R, LDR + 1, 1.0Q / RCNDBD);
    if (NRANK == 0) {
      // No diagonal element of the block is nonzero: nothing of it is worth
      // keeping, and a zero diagonal would leave R singular.
      for (int64 J = 1; J <= NZ; ++J) LAFILL(J - 1, 0.0Q, &r(1, J), 1);
      LAFILL(NZ, 1.0Q, R, LDR + 1);
    } else {
      // DRGM is half the geometric mean of the first and the last kept diagonal; for example, 16
      // and 4 give 0.5*8 = 4. Columns beyond the rank are cleared and get the diagonal
      // |r(1,1)|/RCNDBD.
      DRGM = 0.5Q * fort::sqrt(fort::abs(r(1, 1) * r(NRANK, NRANK)));
      if (NRANK < NZ) {
        for (int64 J = NRANK + 1; J <= NZ; ++J) LAFILL(J - 1, 0.0Q, &r(1, J), 1);
        LAFILL(NZ - NRANK, fort::abs(r(1, 1)) / RCNDBD, &r(NRANK + 1, NRANK + 1), LDR + 1);
      }
    }
  }

  if (NZ < N) {
    for (int64 J = NZ + 1; J <= N; ++J) LAFILL(J, 0.0Q, &r(1, J), 1);
    LAFILL(N - NZ, DRGM, &r(NZ + 1, NZ + 1), LDR + 1);
  }

  // The Y block adds (N-NZ)*DRGM**2 to the squared norm, hence SCALE = sqrt(N-NZ)*DRGM with SUMSQ
  // = 1. The upper triangle of each Z column is then added.
  real SCALE = fort::sqrt(static_cast<real>(N - NZ)) * DRGM;
  real SUMSQ = 1;
  for (int64 J = 1; J <= NZ; ++J) LASSQU(J, &r(1, J), 1, SCALE, SUMSQ);
  RFROBN = LANORM(SCALE, SUMSQ);
}

// R counts as too ill-conditioned when DRMAX/DRMIN exceeds RCNDBD, or when the stored RFROBN
// exceeds 100*sqrt(N)*DRMAX (200*DRMAX for N = 4). DRMAX and DRMIN are left updated for the
// caller.
bool detail::r_too_ill_conditioned(int64 N, const real* R, int64 LDR, real& COND) {
  LAAMNX(N, R, LDR + 1, DRMAX, DRMIN);
  bool OVERFL = false;
  COND = LADIVG(DRMAX, DRMIN, OVERFL);
  const real ROOTN = fort::sqrt(static_cast<real>(N));
  return COND > RCNDBD || RFROBN > (ROOTN * 100.0Q) * DRMAX;
}

}  // namespace SQP
