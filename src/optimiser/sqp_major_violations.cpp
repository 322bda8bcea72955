/*
 * For each variable, linear row and nonlinear row in turn, picks its current value and decision
 * tolerance and lets the shared residual helper store the residual in WORK and count violations in
 * NVIOL. IDAMAX then gives the largest residual magnitude, which is printed when debug output is
 * on, and DNRM2 gives the norm of all residuals.
 */
#include "optimiser/sqp_major_violations.h"

#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_qp_start.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

void SQVIOL(int64 N, int64 NCLIN, int64 NCNLN, const int64* ISTATE, real INFBND, real& CVNORM, real& ERRMAX,
            int64& JMAX, int64& NVIOL, const real* AX, const real* BL, const real* BU, const real* C,
            const real* FEATOL, const real* X, real* WORK) {
  const real BIGLOW = -INFBND;
  const real BIGUPP = INFBND;
  // Indices 1..N are variables read from X, N+1..NPLIN linear rows read from AX, and the rest
  // nonlinear rows read from C; with N = 3 and NCLIN = 2, J = 5 reads AX[1] and J = 6 reads C[0].
  const int64 NPLIN = N + NCLIN;
  const int64 NCTOTL = NPLIN + NCNLN;

  NVIOL = 0;
  for (int64 J = 1; J <= NCTOTL; ++J) {
    const real FEASJ = FEATOL[J - 1];
    real CON, TOLJ;
    if (J <= NPLIN) {
      CON = J <= N ? X[J - 1] : AX[J - N - 1];
      TOLJ = FEASJ;
    } else {
      // A nonlinear constraint is judged against its bound at any violation,
      // so that its residual always shows how far it is off.
      CON = C[J - NPLIN - 1];
      TOLJ = 0;
    }
    WORK[J - 1] = detail::constraint_residual(CON, BL[J - 1], BU[J - 1], ISTATE[J - 1], FEASJ, TOLJ, BIGLOW, BIGUPP,
                                              NVIOL);
  }

  JMAX = IDAMAX(NCTOTL, WORK, 1);
  ERRMAX = fort::abs(WORK[JMAX - 1]);
  if (DEBUGNP && INPDBG(1) > 0)
    detail::qp_print("(/' //SQVIOL//  The maximum violation is ',1PD14.2,' in constraint',I5)", ERRMAX, JMAX);
  CVNORM = DNRM2(NCTOTL, WORK, 1);
}

}  // namespace SQP
