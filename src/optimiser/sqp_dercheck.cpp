/*
 * Runs the first evaluations of an optimiser run and checks what the caller's derivatives supply.
 * The constraint routine is called first, with the Jacobian preset to MISSING when the derivative
 * level does not promise it. The objective routine is then called the same way, and the unset
 * elements of each are counted. A complete set raises DERLEVEL at the start of a run. After that
 * come the verification of the supplied elements and the difference intervals and estimates for
 * the missing ones. Any negative MODE from these calls ends the routine at once, with INFORM set
 * to that MODE.
 */
#include "optimiser/sqp_dercheck.h"

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_major_fdiff.h"
#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_records.h"
#include "optimiser/sqp_vector.h"
#include "optimiser/sqp_verify.h"

namespace SQP {

void SQDCHK(int64& INFORM, int64 MAJPRINT, int64 NSTATE, int64& DERLEVEL, int64& NFUN, int64& NGRAD, int64 LDCJ,
            int64 LDJACU, int64 N, int64 NCNLN, CONFUN_T CONFUN, OBJFUN_T OBJFUN, int64* NEEDC, real INFBND,
            real FUNPREC, real CDIFINT, real DIFINT, real FDCHK, real& FDNORM, real& OBJF, real XNORM,
            const real* BL, const real* BU, real* C, real* C1, real* CJAC, real* CJACU, real* CJDX, real* DX,
            real* GRAD, real* GRADU, real* HFORWD, real* HCNTRL, real* X, real* WRK1, real* WRK2, real* WORK,
            int64 LWORK, int64* IUSER, real* USER) {
  int64 INFOG = 0, INFOJ = 0;
  NJMISS = 0;
  NGMISS = 0;
  // Starts as the full Jacobian size and later drops to the number of elements the caller actually
  // set; it is 0 when there are no nonlinear constraints.
  int64 NCSET = N * NCNLN;
  int64 MODE = 0;
  const detail::Mat<const real> cju{CJACU, LDJACU};

  // Constraints first, so that the objective sees a level the Jacobian raised.
  if (NCNLN > 0) {
    const bool NEEDFD = DERLEVEL == 0 || DERLEVEL == 1;
    // Elements still equal to MISSING after the call are the ones the caller left unset.
    if (NEEDFD) LAMSET("General", NCNLN, N, MISSING, MISSING, CJACU, LDJACU);
    LAIFIL(NCNLN, 1, NEEDC, 1);
    MODE = 2;
    CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, X, C, CJACU, NSTATE, IUSER, USER);
    if (MODE < 0) {
      INFORM = MODE;
      return;
    }
    LAMCPY("General", NCNLN, N, CJACU, LDJACU, CJAC, LDCJ);
    if (NEEDFD) {
      for (int64 j = 1; j <= N; ++j)
        for (int64 i = 1; i <= NCNLN; ++i)
          if (cju(i, j) == MISSING) ++NJMISS;
      NCSET = NCSET - NJMISS;
      if (NSTATE == 1) {
        if (NJMISS == 0) {
          // For example, level 0 with a full Jacobian becomes 2. The objective test below then
          // still sees 2 as needing the gradient, and a complete gradient raises the level to 3.
          DERLEVEL = DERLEVEL == 0 ? 2 : 3;
          if (MAJPRINT > 0)
            detail::put_records(NOUT, 80,
                                "(/' All Jacobian elements have been set.'/' Derivative level increased to ',I4)",
                                DERLEVEL);
        } else if (MAJPRINT > 0) {
          detail::put_records(NOUT, 80,
                              "(/' The user sets ',I6,'   out of',I6,'   Jacobian elements.'/"
                              "' Each iteration, ',I6,'   Jacobian elements will be estimated numerically.')",
                              NCSET, N * NCNLN, NJMISS);
        }
      }
    }
  }

  {
    // Levels 0 and 2 do not promise the objective gradient.
    const bool NEEDFD = DERLEVEL == 0 || DERLEVEL == 2;
    if (NEEDFD) LAFILL(N, MISSING, GRADU, 1);
    MODE = 2;
    OBJFUN(MODE, N, X, OBJF, GRADU, NSTATE, IUSER, USER);
    if (MODE < 0) {
      INFORM = MODE;
      return;
    }
    LACOPY(N, GRADU, 1, GRAD, 1);
    if (NEEDFD) {
      for (int64 j = 1; j <= N; ++j)
        if (GRADU[j - 1] == MISSING) ++NGMISS;
      if (NSTATE == 1) {
        if (NGMISS == 0) {
          DERLEVEL = DERLEVEL == 0 ? 1 : 3;
          if (MAJPRINT > 0)
            detail::put_records(NOUT, 80,
                                "(/' All objective gradient elements have been set.'/"
                                "' Derivative level increased to ',I4)",
                                DERLEVEL);
        } else if (MAJPRINT > 0) {
          detail::put_records(NOUT, 80,
                              "(/' The user sets ',I6,'   out of',I6,'   objective gradient elements.'/"
                              "' Each iteration, ',I6,'   gradient elements will be estimated numerically.')",
                              N - NGMISS, N, NGMISS);
        }
      }
    }
    // Only reached when the objective call did not ask to stop, so a stop leaves these counters
    // unchanged.
    ++NFUN;
    ++NGRAD;
  }

  if (VFYCUR >= 0) {
    // Only the elements the caller supplied are verified, so this is skipped when none were set.
    if (NCSET > 0) {
      FDCHKJ(MODE, DERLEVEL, MAJPRINT, NCSET, N, NCNLN, LDCJ, LDJACU, INFBND, FUNPREC, EPS33, FDCHK, XNORM, CONFUN,
             NEEDC, BL, BU, C, C1, CJAC, CJACU, CJDX, DX, WRK1, X, WRK2, IUSER, USER);
      if (MODE < 0) {
        INFORM = MODE;
        return;
      }
      // Each verification leaves its own flag in MODE; the two flags are added into INFORM at the
      // end.
      INFOJ = MODE;
    }
    if (NGMISS < N) {
      FDCHKG(MODE, MAJPRINT, N, INFBND, FUNPREC, EPS33, FDCHK, OBJF, XNORM, OBJFUN, BL, BU, GRAD, GRADU, DX, X, WRK1,
             IUSER, USER);
      if (MODE < 0) {
        INFORM = MODE;
        return;
      }
      INFOG = MODE;
    }
  }

  // Intervals and first estimates are computed only when some element is missing.
  if (NJMISS > 0 || NGMISS > 0) {
    FDINTV(MODE, MAJPRINT, DERLEVEL, N, NCNLN, LDCJ, LDJACU, INFBND, FUNPREC, FDNORM, OBJF, CONFUN, OBJFUN, NEEDC, BL,
           BU, C, C1, CJDX, CJAC, CJACU, GRAD, GRADU, HFORWD, HCNTRL, X, DX, IUSER, USER);
    if (MODE < 0) {
      INFORM = MODE;
      return;
    }
    if (DIFMODE > 0) {
      SQFDDR(false, MODE, LDCJ, LDJACU, N, NCNLN, INFBND, CDIFINT, DIFINT, FDNORM, OBJF, CONFUN, OBJFUN, NEEDC, BL,
             BU, C, C1, CJDX, CJAC, CJACU, GRAD, GRADU, HFORWD, HCNTRL, X, WORK, LWORK, IUSER, USER);
      if (MODE < 0) {
        INFORM = MODE;
        return;
      }
    }
  }

  INFORM = INFOJ + INFOG;
}

}  // namespace SQP
