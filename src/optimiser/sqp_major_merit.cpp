/*
 * Turns the objective value and slope along the search direction into those of an augmented
 * Lagrangian. It subtracts the multiplier terms, then either fits the penalty parameters RHO to
 * the current residuals CS (feasible subproblem) or keeps them and weights the penalty by SCALE =
 * 1/eps (infeasible subproblem). It then adds the penalty term. RHONRM, RHOFAC and RHOUP carry the
 * damping state from one call to the next.
 */
#include "optimiser/sqp_major_merit.h"

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

void SQMERT(bool FEASQP, int64 N, int64 NCLIN, int64 NCNLN, real& OBJALF, real& GRDALF, real QPCURV,
            const int64* ISTATE, const real* CJDX, const real* CMUL, const real* CS, const real* DLAM, real* RHO,
            const real* VIOLN, real* WORK1, real* WORK2) {
  if (NCNLN == 0) return;
  const int64 NPLI = N + NCLIN;
  const real RTMIN = MACHCONST(6);

  OBJALF = OBJALF - DDOT(NCNLN, CMUL, 1, CS, 1);
  // DLAM is the change of the multipliers along the direction, so it enters the slope of the
  // multiplier term.
  GRDALF = GRDALF - DDOT(NCNLN, DLAM, 1, CS, 1);

  // After an infeasible subproblem the residuals of the constraints that are
  // violated are expected to change by their full linearised change.
  DCOPY(NCNLN, CS, 1, WORK1, 1);
  // Rows with a negative state or a nonzero violation are expected to change by -CJDX; every other
  // row keeps CS.
  if (!FEASQP) {
    for (int64 I = 1; I <= NCNLN; ++I)
      if (ISTATE[NPLI + I - 1] < 0 || VIOLN[I - 1] != 0) WORK1[I - 1] = -CJDX[I - 1];
  }
  GRDALF = GRDALF + DDOT(NCNLN, WORK1, 1, CMUL, 1);

  if (DEBUGNP && INPDBG(1) > 0)
    detail::qp_print("(/' //SQMERT //        QPCURV        GRDALF'/' //SQMERT //',1P2D14.2)", QPCURV, GRDALF);

  real PTERM2 = 0;
  if (FEASQP) {
    // Penalty parameters just large enough for sufficient descent.
    for (int64 I = 1; I <= NCNLN; ++I) {
      const real CSI = CS[I - 1];
      // Squares of residuals of magnitude RTMIN or less are taken as zero.
      WORK2[I - 1] = fort::abs(CSI) > RTMIN ? CSI * CSI : 0.0Q;
    }
    const real QNORM = DNRM2(NCNLN, WORK2, 1);
    bool OVERFL = false;
    // For example, with one row, CS = 2 gives QNORM = 4. If GRDALF + QPCURV/2 = 6, then TSCL = 1.5
    // and RHOMIN = 1.5. An old RHO of 40 with RHOFAC = 1 gives RHONEW = sqrt(40*2.5) = 10 < 20, so
    // RHO drops to 10. An old RHO of 10 gives RHONEW = 5, which is not below 5, so RHO stays at
    // 10.
    const real TSCL = LADIVG(GRDALF + 0.5Q * QPCURV, QNORM, OVERFL);
    // When TSCL is huge or overflows, RHO and SCALE are left as they were.
    if (fort::abs(TSCL) <= RECIPEPS && !OVERFL) {
      SCALE = 1;
      for (int64 I = 1; I <= NCNLN; ++I) {
        const real RHOMIN = fort::max((WORK2[I - 1] / QNORM) * TSCL, 0.0Q);
        real RHOI = RHO[I - 1];
        const real RHONEW = fort::sqrt(RHOI * (RHOFAC + RHOMIN));
        if (RHONEW < 0.5Q * RHOI) RHOI = RHONEW;
        if (RHOI < RHOMIN) RHOI = RHOMIN;
        RHO[I - 1] = RHOI;
      }
      const real RHO1 = RHONRM;
      RHONRM = DNRM2(NCNLN, RHO, 1);
      // Each change of direction of the norm makes later decreases harder.
      const bool BOOST = (RHOUP && RHONRM < RHO1) || (!RHOUP && RHONRM > RHO1);
      if (BOOST) {
        RHOFAC = 2 * RHOFAC;
        RHOUP = !RHOUP;
      }
    }
    if (DEBUGNP && INPDBG(2) > 0) {
      detail::qp_print("(/' //SQMERT //  Penalty parameters =')");
      detail::qp_print_values("(1P5D15.6)", 5, NCNLN, RHO, 1);
    }
  } else {
    // PTERM2 is sum RHO(i)*WORK1(i)*CS(i), with WORK1 the expected change of each residual set
    // above.
    LADSCL(NCNLN, RHO, 1, WORK1, 1);
    PTERM2 = DDOT(NCNLN, WORK1, 1, CS, 1);
    SCALE = RECIPEPS;
    DCOPY(NCNLN, CS, 1, WORK1, 1);
  }

  LADSCL(NCNLN, RHO, 1, WORK1, 1);
  // PTERM is sum RHO(i)*CS(i)**2. The value gains SCALE*PTERM/2 and the slope loses SCALE*PTERM2.
  const real PTERM = DDOT(NCNLN, WORK1, 1, CS, 1);
  OBJALF = OBJALF + 0.5Q * SCALE * PTERM;
  if (FEASQP) PTERM2 = PTERM;
  GRDALF = GRDALF - SCALE * PTERM2;

  if (DEBUGNP && INPDBG(1) > 0)
    detail::qp_print("(/' //SQMERT //         SCALE        RHONRM        GRDALF'/' //SQMERT //',1P3D14.2)", SCALE,
                     RHONRM, GRDALF);
}

}  // namespace SQP
