/*
 * Fills in derivatives that the caller left unset, one variable at a time. For each variable that
 * still has a missing gradient element or missing Jacobian rows, it chooses a step and perturbs
 * only X(j). It then calls CONFUN with NEEDC flagging just the missing rows, and OBJFUN only if
 * the gradient element is missing. The difference quotient is formed, and X(j) is restored before
 * the next variable.
 */
#include "optimiser/sqp_major_fdiff.h"

namespace SQP {

void SQFDDR(bool CENTRL, int64& INFORM, int64 LDCJ, int64 LDJACU, int64 N, int64 NCNLN, real INFBND, real CDIFINT,
            real DIFINT, real& FDNORM, real OBJF, CONFUN_T CONFUN, OBJFUN_T OBJFUN, int64* NEEDC, const real* BL,
            const real* BU, const real* C, real* C1, real* C2, real* CJAC, real* CJACU, real* GRAD, real* GRADU,
            const real* HFORWD, const real* HCNTRL, real* X, real* /*WORK*/, int64 /*LWORK*/, int64* IUSER,
            real* USER) {
  INFORM = 0;
  int64 MODE = 0;
  const int64 NSTATE = 0;
  const real BIGLOW = -INFBND;
  const real BIGUPP = INFBND;
  FDNORM = 0;

  for (int64 J = 1; J <= N; ++J) {
    const real XJ = X[J - 1];
    real* const cjac = CJAC + (J - 1) * LDCJ;
    const real* const ujac = CJACU + (J - 1) * LDJACU;
    int64 NFOUND = 0;
    // With NJMISS = 0, NEEDC is not rewritten and NFOUND stays 0, so only GRADU decides whether
    // the variable is visited.
    if (NJMISS > 0) {
      for (int64 I = 1; I <= NCNLN; ++I) {
        const bool missing = ujac[I - 1] == MISSING;
        NEEDC[I - 1] = missing ? 1 : 0;
        if (missing) ++NFOUND;
      }
    }
    if (NFOUND == 0 && GRADU[J - 1] != MISSING) continue;

    real STEPBL = BIGLOW, STEPBU = BIGUPP;
    if (BL[J - 1] > BIGLOW) STEPBL = BL[J - 1] - XJ;
    if (BU[J - 1] < BIGUPP) STEPBU = BU[J - 1] - XJ;
    real H;
    if (CENTRL)
      H = DIFMODE == 1 ? CDIFINT : HCNTRL[J - 1];
    else
      H = DIFMODE == 1 ? DIFINT : HFORWD[J - 1];
    // For example, h = 1e-8 and x_j = -3 give DELTA = 4e-8.
    real DELTA = H * (1.0Q + fort::abs(XJ));
    FDNORM = fort::max(FDNORM, DELTA);
    // For example, x_j = 0, BL = -1 and BU = 10 give a midpoint of 4.5 > 0, so the step stays
    // positive, away from the nearer lower bound. With both bounds infinite the midpoint is 0 and
    // the step is positive.
    if (0.5Q * (STEPBL + STEPBU) < 0) DELTA = -DELTA;

    // A stop asked for by the caller's routine leaves x as it was found.
    auto stopped = [&]() {
      if (MODE >= 0) return false;
      INFORM = MODE;
      X[J - 1] = XJ;
      return true;
    };

    real OBJF1 = 0, OBJF2 = 0;
    X[J - 1] = XJ + DELTA;
    if (NFOUND > 0) {
      CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, X, C1, CJACU, NSTATE, IUSER, USER);
      if (stopped()) return;
    }
    if (GRADU[J - 1] == MISSING) {
      OBJFUN(MODE, N, X, OBJF1, GRADU, NSTATE, IUSER, USER);
      if (stopped()) return;
    }

    if (CENTRL) {
      // The second point lies beyond the first, on the same side of x_j.
      X[J - 1] = (XJ + DELTA) + DELTA;
      if (NFOUND > 0) {
        CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, X, C2, CJACU, NSTATE, IUSER, USER);
        if (stopped()) return;
        for (int64 I = 1; I <= NCNLN; ++I)
          if (NEEDC[I - 1] == 1)
            cjac[I - 1] = ((4.0Q * C1[I - 1] - 3.0Q * C[I - 1]) - C2[I - 1]) / (DELTA + DELTA);
      }
      if (GRADU[J - 1] == MISSING) {
        OBJFUN(MODE, N, X, OBJF2, GRADU, NSTATE, IUSER, USER);
        if (stopped()) return;
        // The unperturbed value OBJF is supplied by the caller rather than evaluated here.
        GRAD[J - 1] = ((4.0Q * OBJF1 - 3.0Q * OBJF) - OBJF2) / (DELTA + DELTA);
      }
    } else {
      if (NFOUND > 0) {
        for (int64 I = 1; I <= NCNLN; ++I)
          if (NEEDC[I - 1] == 1) cjac[I - 1] = (C1[I - 1] - C[I - 1]) / DELTA;
      }
      if (GRADU[J - 1] == MISSING) GRAD[J - 1] = (OBJF1 - OBJF) / DELTA;
    }
    // Restoring the exact saved value keeps the later variables' perturbations independent.
    X[J - 1] = XJ;
  }
}

}  // namespace SQP
