/*
 * Steps of the QP iteration, each worked in Q's coordinates as set up in sqp_qp_factor.h. QPPHOB
 * marks violated constraints, counts them and forms the gradient of the current phase in GQ: the
 * weighted infeasibilities, or the least-squares objective once feasible. QPSDIR turns GQ, R and
 * RES into a step P over the first NRZ columns of Z, with HZ = R1*p, its norm PNORM and the row
 * rates AP. QPRATI, with QPRAT1 as its tolerant first pass, uses AP, PNORM and P to choose the
 * step ALFHIT and the constraint JADD it meets. QPTAKE moves X, AX, RES and GQ by that step, and
 * QPMULT forms the multipliers and picks the constraint to delete.
 */
#include "optimiser/sqp_qp_iter.h"

#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_triangular.h"
#include "optimiser/sqp_vector.h"
#include "platform/farray.h"

namespace SQP {

namespace {
using Mat = fort::FRef<real, 2>;
using Vec = fort::FRef<real, 1>;

// Selects the feasible-point problem by its first two characters; a shorter string yields a
// shorter substring and never matches.
bool is_fp(std::string_view PRBTYP) { return PRBTYP.substr(0, 2) == "FP"; }
}  // namespace

// ------------------------------------------------------------------ QPPHOB
void QPPHOB(std::string_view PRBTYP, bool LINOBJ, bool& SINGLR, bool& UNITGZ, bool UNITQ, int64 N, int64 NCLIN,
            int64 NFREE, int64 LDA, int64 LDQ, int64 LDR, int64 NRANK, int64 NZ, int64& NRZ, int64* ISTATE,
            const int64* KX, real BNDINF, real RNKTOL, int64& NUMINF, real& SUMINF, const real* BL, const real* BU,
            const real* A, const real* RES, const real* FEATOL, real* GQ, const real* CQ, const real* R,
            const real* X, const real* WTINF, const real* ZY, real* WORK) {
  // Bounds at or beyond plus or minus BNDINF count as infinite and are never tested for violation.
  const real BIGUPP = BNDINF;
  const real BIGLOW = -BNDINF;
  NUMINF = 0;
  SUMINF = 0;
  // GQ collects the gradient of the weighted sum of infeasibilities in the natural order of the
  // variables.
  LAFILL(N, 0.0Q, GQ, 1);

  for (int64 J = 1; J <= N + NCLIN; ++J) {
    // Constraints with positive status are skipped and keep it; every other status is set again
    // below.
    if (ISTATE[J - 1] > 0) continue;
    const real FEASJ = FEATOL[J - 1];
    const int64 K = J - N;
    // The value of constraint j: the variable itself for a bound, or row K of A (stored by
    // columns, hence stride LDA) times x.
    const real CTX = (J <= N) ? X[J - 1] : DDOT(N, A + (K - 1), LDA, X, 1);
    ISTATE[J - 1] = 0;

    // The whole violation counts, not its excess over the tolerance.
    real S = 0, WEIGHT = 0;
    // S is only formed for a finite bound and is formed again by the upper test. Example: BL = 1,
    // CTX = 0.5, FEASJ = 0.1 gives S = 0.5, status -2 and 0.5*WTINF added to SUMINF.
    if (BL[J - 1] > BIGLOW && (S = BL[J - 1] - CTX) > FEASJ) {
      ISTATE[J - 1] = -2;
      WEIGHT = -WTINF[J - 1];
    } else if (BU[J - 1] < BIGUPP && (S = CTX - BU[J - 1]) > FEASJ) {
      ISTATE[J - 1] = -1;
      WEIGHT = WTINF[J - 1];
    } else {
      continue;
    }
    NUMINF = NUMINF + 1;
    SUMINF = SUMINF + fort::abs(WEIGHT) * S;
    // Weight -WTINF below the lower bound and +WTINF above the upper, so GQ is the gradient of the
    // weighted violation sum.
    if (J <= N)
      GQ[J - 1] = WEIGHT;
    else
      DAXPY(N, WEIGHT, A + (K - 1), LDA, GQ, 1);
  }

  SINGLR = false;
  UNITGZ = true;
  // Still infeasible: the phase-one gradient goes to Q's coordinates (mode 6, Q'v), and NRZ is
  // left as it was.
  if (NUMINF > 0) {
    QPZYMV(6, N, NZ, NFREE, LDQ, UNITQ, KX, GQ, ZY, WORK);
    return;
  }

  // Feasible with an FP problem: no objective, so the gradient is zero.
  if (is_fp(PRBTYP)) {
    LAFILL(N, 0.0Q, GQ, 1);
    return;
  }
  // No rows in R: the only gradient is the linear term CQ, and no column of Z is carried by the
  // reduced Hessian.
  if (NRANK == 0) {
    if (LINOBJ)
      DCOPY(N, CQ, 1, GQ, 1);
    else
      LAFILL(N, 0.0Q, GQ, 1);
    NRZ = 0;
  } else {
    // Gradient of (1/2)||r||^2 + c'x in Q's coordinates: -R'*RES + CQ.
    const Mat r(const_cast<real*>(R), "R", LDR, N);
    // GQ(1..NRANK) = -RES, then -R1'*RES by the triangular product; the DGEMV covers R's columns
    // beyond NRANK.
    LASCPY(NRANK, -1.0Q, RES, 1, GQ, 1);
    DTRMV("U", "T", "N", NRANK, R, LDR, GQ, 1);
    if (NRANK < N) DGEMV("T", NRANK, N - NRANK, -1.0Q, r.ptr(1, NRANK + 1), LDR, RES, 1, 0.0Q, GQ + NRANK, 1);
    if (LINOBJ) DAXPY(N, 1.0Q, CQ, 1, GQ, 1);
    UNITGZ = false;
    // The norm of R's first row. When that row or r(1,1) is negligible against RNKTOL, NRZ is 0;
    // otherwise LARANK reads the leading min(NRANK,NZ) diagonal elements (stride LDR+1 walks the
    // diagonal).
    const real ROWNRM = DNRM2(N, R, LDR);
    if (ROWNRM <= RNKTOL || fort::abs(r(1, 1)) <= ROWNRM * RNKTOL)
      NRZ = 0;
    else
      NRZ = LARANK(fort::min(NRANK, NZ), R, LDR + 1, RNKTOL);
  }
  SINGLR = false;
}

// ------------------------------------------------------------------ QPSDIR
void QPSDIR(bool LINOBJ, bool SINGLR, bool UNITGZ, bool UNITQ, int64 N, int64 NCLIN, int64 NFREE, int64 LDA,
            int64 LDQ, int64 LDR, int64 NRANK, int64 NUMINF, int64 NRZ, const int64* KX, real& CTP, real& PNORM,
            const real* A, real* AP, const real* RES, real* HZ, real* P, const real* GQ, const real* CQ, const real* R,
            const real* ZY, real* WORK) {
  const Mat r(const_cast<real*>(R), "R", LDR, N);
  const Vec p(P, "P", N);
  const Vec hz(HZ, "HZ", N);

  // With p1 solving R11*p1 = column NRZ of R and p(NRZ) = -1, the first NRZ-1 rows of R1*p cancel,
  // leaving only r(NRZ,NRZ)*(-1).
  if (SINGLR) {
    // A direction along which the reduced Hessian has no positive curvature:
    // the last column of R1 against the leading triangle, then -1.
    if (NRZ > 1) {
      DCOPY(NRZ - 1, r.ptr(1, NRZ), 1, P, 1);
      DTRSV("U", "N", "N", NRZ - 1, R, LDR, P, 1);
    }
    p(NRZ) = -1.0Q;
    const real GTP = DDOT(NRZ, GQ, 1, P, 1);
    // Sign chosen so that gq'p is not positive.
    if (GTP > 0) DSCAL(NRZ, -1.0Q, P, 1);
    if (NRZ <= NRANK) {
      if (NUMINF != 0) {
        hz(1) = r(1, 1) * p(1);
      } else if (UNITGZ) {
        // Only the last element of R1*p can be nonzero by construction, so only that one is
        // formed.
        hz(NRZ) = r(NRZ, NRZ) * p(NRZ);
      } else {
        LAFILL(NRZ, 0.0Q, HZ, 1);
      }
    }
  } else {
    // The Newton step on Z1, solved as R1*p = HZ.
    if (LINOBJ) {
      // With UNITGZ only GQ(NRZ) of the reduced gradient is used, so R1'*hz = -gz reduces to the
      // last equation: hz(NRZ) = -GQ(NRZ)/r(NRZ,NRZ).
      if (UNITGZ) {
        if (NRZ > 1) LAFILL(NRZ - 1, 0.0Q, HZ, 1);
        hz(NRZ) = -GQ[NRZ - 1] / r(NRZ, NRZ);
      } else {
        // General case: solve R1'*hz = -gz.
        DCOPY(NRZ, GQ, 1, HZ, 1);
        DSCAL(NRZ, -1.0Q, HZ, 1);
        DTRSV("U", "T", "N", NRZ, R, LDR, HZ, 1);
      }
    } else {
      // A pure least-squares objective: the right-hand side is the residual.
      DCOPY(NRZ, RES, 1, HZ, 1);
    }
    // Then R1*p = hz, giving p = -(R1'R1)^-1 gz for a linear term.
    DCOPY(NRZ, HZ, 1, P, 1);
    DTRSV("U", "N", "N", NRZ, R, LDR, P, 1);
  }

  if (LINOBJ) CTP = DDOT(NRZ, CQ, 1, P, 1);
  // Z1 has orthonormal columns, so this is also the norm of p in the variables.
  PNORM = DNRM2(NRZ, P, 1);
  // Passing NRZ as NZ makes mode 1 form Z1*p with only the first NRZ columns of Z, returning p in
  // the natural order.
  QPZYMV(1, N, NRZ, NFREE, LDQ, UNITQ, KX, P, ZY, WORK);

  const bool debug = DEBUGLS && ILSDBG(2) > 0;
  if (debug) {
    detail::qp_print("(/' //QPSDIR//   P ... ')");
    detail::qp_print_values("(1P5D15.5)", 5, N, P, 1);
  }
  if (NCLIN > 0) {
    // AP = A*p, the rate of change of each general row along p, used by the ratio tests.
    DGEMV("N", NCLIN, N, 1.0Q, A, LDA, P, 1, 0.0Q, AP, 1);
    if (debug) {
      detail::qp_print("(/' //QPSDIR//  AP ... ')");
      detail::qp_print_values("(1P5D15.5)", 5, NCLIN, AP, 1);
    }
  }
}

// ------------------------------------------------------------------ QPTAKE
void QPTAKE(bool HITCON, bool HITLOW, bool LINOBJ, bool UNITGZ, int64 NCLIN, int64 NRANK, int64 NRZ, int64 N,
            int64 LDR, int64 JADD, int64 NUMINF, real ALFA, real CTP, real& CTX, real& XNORM, const real* AP,
            real* AX, const real* BL, const real* BU, real* GQ, const real* HZ, const real* P, real* RES,
            const real* R, real* X, real* WORK) {
  const Mat r(const_cast<real*>(R), "R", LDR, N);
  // The linear objective follows the step through CTP from QPSDIR.
  DAXPY(N, ALFA, P, 1, X, 1);
  if (LINOBJ) CTX = CTX + ALFA * CTP;
  if (HITCON && JADD <= N) {
    // Rounding in x + alfa*p must not leave the variable off its bound.
    const real BND = HITLOW ? BL[JADD - 1] : BU[JADD - 1];
    // The bound is written only for a non-negative step.
    if (ALFA >= 0) X[JADD - 1] = BND;
  }
  XNORM = DNRM2(N, X, 1);
  if (NCLIN > 0) DAXPY(NCLIN, ALFA, AP, 1, AX, 1);

  // Since R1*p = HZ, the residual carried with R's rows falls by alfa*HZ; with UNITGZ only HZ(NRZ)
  // is nonzero.
  if (NRZ <= NRANK) {
    if (UNITGZ)
      RES[NRZ - 1] = RES[NRZ - 1] - ALFA * HZ[NRZ - 1];
    else
      DAXPY(NRZ, -ALFA, HZ, 1, RES, 1);

    if (NUMINF == 0) {
      // The gradient R'(R p) of (1/2)||r||^2 changes along the step.
      if (UNITGZ) {
        // R'(R p) with R*p = hz(NRZ)*e_NRZ is row NRZ of R times hz(NRZ); that row is nonzero from
        // column NRZ on, hence N-NRZ+1 elements from GQ(NRZ).
        DAXPY(N - NRZ + 1, ALFA * HZ[NRZ - 1], r.ptr(NRZ, NRZ), LDR, GQ + (NRZ - 1), 1);
      } else {
        // WORK = R'*hz over the first NRZ rows: the triangle, then the columns beyond NRZ.
        DCOPY(NRZ, HZ, 1, WORK, 1);
        DTRMV("U", "T", "N", NRZ, R, LDR, WORK, 1);
        if (NRZ < N) DGEMV("T", NRZ, N - NRZ, 1.0Q, r.ptr(1, NRZ + 1), LDR, HZ, 1, 0.0Q, WORK + NRZ, 1);
        DAXPY(N, ALFA, WORK, 1, GQ, 1);
      }
    }
  }
}

// ------------------------------------------------------------------ ratio test
namespace {
// The value, rate of change along p and scale of constraint j.
struct Row {
  // Bounds have scale 1, general rows 1 + ANORM, so rates of both kinds compare on one scale.
  real ATX, ATP, ROWNRM;
};
inline Row row_of(int64 j, int64 N, const real* ANORM, const real* AP, const real* AX, const real* P,
                  const real* X) {
  if (j <= N) return Row{X[j - 1], P[j - 1], 1.0Q};
  const int64 i = j - N;
  return Row{AX[i - 1], AP[i - 1], 1.0Q + ANORM[i - 1]};
}

void ratio_debug_line(int64 j, int64 IS, real FEAS, real RES, real ATP, int64 JADD1, real ALFA1, int64 JADD2,
                      real ALFA2) {
  detail::qp_print("(I5,I4,3G15.5,2(I6,G17.7))", j, IS, FEAS, RES, ATP, JADD1, ALFA1, JADD2, ALFA2);
}
}  // namespace

// Tolerant pass of the ratio test. PALFA1 is the step to the first constraint met, pushed out by
// FEATOL. PALFA2 is the step at which a violation ends: the smallest with FIRSTV, the largest with
// LASTV (starting from 0). NEGSTP reverses p.
void QPRAT1(bool FIRSTV, bool NEGSTP, real BIGALF, real BNDINF, real PNORM, int64& JADD1, int64& JADD2,
            real& PALFA1, real& PALFA2, const int64* ISTATE, int64 N, int64 NCTOTL, const real* ANORM,
            const real* AP, const real* AX, const real* BL, const real* BU, const real* FEATOL, const real* P,
            const real* X) {
  const bool debug = DEBUGCM && ICMDBG(3) > 0;
  if (debug)
    detail::qp_print(
        "(/'    J  JS         FEATOL        RES             AP    ',"
        "' JADD1       PALFA1     JADD2       PALFA2'/)");
  const bool LASTV = !FIRSTV;
  JADD1 = 0;
  JADD2 = 0;
  PALFA1 = BIGALF;
  PALFA2 = FIRSTV ? BIGALF : 0.0Q;
  real RES = 0;

  for (int64 j = 1; j <= NCTOTL; ++j) {
    const int64 JS = ISTATE[j - 1];
    if (JS > 0) continue;
    Row row = row_of(j, N, ANORM, AP, AX, P, X);
    if (NEGSTP) row.ATP = -row.ATP;
    const real ATP = row.ATP, ATX = row.ATX;

    // A rate negligible against the row scale and |p| cannot stop the step; RES = -1 only shows in
    // the debug line.
    if (fort::abs(ATP) <= EPS90 * row.ROWNRM * PNORM) {
      RES = -1.0Q;
    } else if (ATP <= 0 && JS != -2) {
      // Moving down: the lower bound may be met, an upper violation may end.
      const real ABSATP = -ATP;
      if (BL[j - 1] > -BNDINF) {
        // Example: ATX = 2, BL = 1, FEATOL = 0.01, ATP = -0.5 gives RES = 1.01 and a step of 2.02.
        RES = ATX - BL[j - 1] + FEATOL[j - 1];
        // The products compare steps without dividing; the BIGALF test drops steps that would
        // reach BIGALF.
        if (BIGALF * ABSATP > fort::abs(RES) && PALFA1 * ABSATP > RES) {
          PALFA1 = RES / ABSATP;
          JADD1 = j;
        }
      }
      if (JS == -1) {
        // The step at which the value falls to BU - FEATOL, ending the upper violation.
        RES = ATX - BU[j - 1] - FEATOL[j - 1];
        if (BIGALF * ABSATP > fort::abs(RES) &&
            ((FIRSTV && PALFA2 * ABSATP > RES) || (LASTV && PALFA2 * ABSATP < RES))) {
          PALFA2 = RES / ABSATP;
          JADD2 = j;
        }
      }
    } else if (ATP > 0 && JS != -1) {
      // Moving up: the upper bound may be met, a lower violation may end.
      if (BU[j - 1] < BNDINF) {
        RES = BU[j - 1] - ATX + FEATOL[j - 1];
        if (BIGALF * ATP > fort::abs(RES) && PALFA1 * ATP > RES) {
          PALFA1 = RES / ATP;
          JADD1 = j;
        }
      }
      if (JS == -2) {
        RES = BL[j - 1] - ATX - FEATOL[j - 1];
        if (BIGALF * ATP > fort::abs(RES) && ((FIRSTV && PALFA2 * ATP > RES) || (LASTV && PALFA2 * ATP < RES))) {
          PALFA2 = RES / ATP;
          JADD2 = j;
        }
      }
    }
    if (debug) ratio_debug_line(j, JS, FEATOL[j - 1], RES, ATP, JADD1, PALFA1, JADD2, PALFA2);
  }
}

// Second pass: candidates are constraints whose exact step is within the pass-one step, or that
// pass one chose. Among them the largest normalised rate |ATP|/(ROWNRM*PNORM) wins, and its exact
// step without tolerance is taken.
void QPRATI(bool FIRSTV, bool& HITLOW, const int64* ISTATE, int64& INFORM, int64& JADD, int64 N, int64 NCTOTL,
            int64 NUMINF, real& ALFHIT, real& PALFA, real& ATPHIT, real BIGALF, real BNDINF, real PNORM,
            const real* ANORM, const real* AP, const real* AX, const real* BL, const real* BU, const real* FEATOL,
            const real* P, const real* X) {
  INFORM = 0;
  int64 JADD1 = 0, JADD2 = 0;
  real PALFA1 = 0, PALFA2 = 0;
  QPRAT1(FIRSTV, false, BIGALF, BNDINF, PNORM, JADD1, JADD2, PALFA1, PALFA2, ISTATE, N, NCTOTL, ANORM, AP, AX, BL,
         BU, FEATOL, P, X);
  const int64 JSAVE1 = JADD1;
  const int64 JSAVE2 = JADD2;

  const bool debug = DEBUGCM && ICMDBG(3) > 0;
  if (debug)
    detail::qp_print(
        "(/' QPRATI  entered'/'    J  JS         FEATOL        RE',"
        "'S             AP     JADD1        ALFA1     JADD2       ',' ALFA2 '/)");

  real ALFA1 = BIGALF;
  real ALFA2 = FIRSTV ? BIGALF : 0.0Q;
  real APMAX1 = 0, APMAX2 = 0, ATP1 = 0, ATP2 = 0;
  bool HLOW1 = false, HLOW2 = false;
  const bool LASTV = !FIRSTV;
  real RES = 0;

  for (int64 j = 1; j <= NCTOTL; ++j) {
    const int64 JS = ISTATE[j - 1];
    if (JS > 0) continue;
    const Row row = row_of(j, N, ANORM, AP, AX, P, X);
    const real ATP = row.ATP, ATX = row.ATX, ROWNRM = row.ROWNRM;

    // Among the candidates the largest normalised rate wins; the exact step
    // to it is taken, the tolerances only widen the set of candidates.
    if (fort::abs(ATP) <= EPS90 * ROWNRM * PNORM) {
      RES = -1.0Q;
    } else if (ATP <= 0 && JS != -2) {
      const real ABSATP = -ATP;
      if (BL[j - 1] > -BNDINF) {
        RES = ATX - BL[j - 1];
        // Strictly larger normalised rate than the best so far; on a tie the earlier constraint
        // stays.
        if ((PALFA1 * ABSATP >= RES || j == JSAVE1) && APMAX1 * ROWNRM * PNORM < ABSATP) {
          APMAX1 = ABSATP / (ROWNRM * PNORM);
          ALFA1 = RES / ABSATP;
          JADD1 = j;
          ATP1 = ATP;
          HLOW1 = true;
        }
      }
      if (JS == -1) {
        RES = ATX - BU[j - 1];
        if (((FIRSTV && PALFA2 * ABSATP >= RES) || (LASTV && PALFA2 * ABSATP <= RES) || j == JSAVE2) &&
            APMAX2 * ROWNRM * PNORM < ABSATP) {
          APMAX2 = ABSATP / (ROWNRM * PNORM);
          // When ABSATP < 1 and RES reaches BIGALF*ABSATP, BIGALF is stored instead of the
          // quotient.
          ALFA2 = (ABSATP >= 1 || RES < BIGALF * ABSATP) ? RES / ABSATP : BIGALF;
          JADD2 = j;
          ATP2 = ATP;
          HLOW2 = false;
        }
      }
    } else if (ATP > 0 && JS != -1) {
      if (BU[j - 1] < BNDINF) {
        RES = BU[j - 1] - ATX;
        if ((PALFA1 * ATP >= RES || j == JSAVE1) && APMAX1 * ROWNRM * PNORM < ATP) {
          APMAX1 = ATP / (ROWNRM * PNORM);
          ALFA1 = RES / ATP;
          JADD1 = j;
          ATP1 = ATP;
          HLOW1 = false;
        }
      }
      if (JS == -2) {
        RES = BL[j - 1] - ATX;
        if (((FIRSTV && PALFA2 * ATP >= RES) || (LASTV && PALFA2 * ATP <= RES) || j == JSAVE2) &&
            APMAX2 * ROWNRM * PNORM < ATP) {
          APMAX2 = ATP / (ROWNRM * PNORM);
          ALFA2 = (ATP >= 1 || RES < BIGALF * ATP) ? RES / ATP : BIGALF;
          JADD2 = j;
          ATP2 = ATP;
          HLOW2 = true;
        }
      }
    }
    if (debug) ratio_debug_line(j, JS, FEATOL[j - 1], RES, ATP, JADD1, ALFA1, JADD2, ALFA2);
  }

  // A step that ends a violation is only used while infeasible. With FIRSTV it wins when shorter;
  // with LASTV also when within PALFA1 and at least as steep.
  const bool STEP2 =
      NUMINF > 0 && JADD2 > 0 && (ALFA2 < ALFA1 || (LASTV && ALFA2 <= PALFA1 && APMAX2 >= APMAX1));
  if (STEP2) {
    ALFHIT = ALFA2;
    PALFA = PALFA2;
    JADD = JADD2;
    ATPHIT = ATP2;
    HITLOW = HLOW2;
  } else {
    ALFHIT = ALFA1;
    PALFA = PALFA1;
    JADD = JADD1;
    ATPHIT = ATP1;
    HITLOW = HLOW1;
    if (ALFHIT < 0) {
      // A constraint already violated within its tolerance: step back, but no
      // further than every constraint allows along -p.
      QPRAT1(FIRSTV, true, BIGALF, BNDINF, PNORM, JADD1, JADD2, PALFA1, PALFA2, ISTATE, N, NCTOTL, ANORM, AP, AX,
             BL, BU, FEATOL, P, X);
      if (DEBUGCM && ICMDBG(1) > 0)
        detail::qp_print(
            "(/' //QPRATI //  Negative step'/' //QPRATI //           ','ALFA          PALFA'/"
            "' //QPRATI //',2G15.4)",
            ALFHIT, PALFA1);
      // Example: ALFHIT = -0.3 and PALFA1 = 0.1 from the reversed pass give ALFHIT = -0.1.
      ALFHIT = -fort::min(fort::abs(ALFHIT), PALFA1);
    }
  }

  // No constraint stops the step: it is unbounded and INFORM becomes 3.
  if (JADD == 0) {
    ALFHIT = BIGALF;
    PALFA = BIGALF;
  }
  if (ALFHIT >= BIGALF) INFORM = 3;
  if (DEBUGCM && ICMDBG(1) > 0 && INFORM > 0)
    detail::qp_print("(/' //QPRATI //  Unbounded step.'/' //QPRATI //  JADD   ','        ALFA'/' //QPRATI //  ',I4,G15.4)",
                     JADD, ALFHIT);
}

// ------------------------------------------------------------------ QPMULT
void QPMULT(std::string_view PRBTYP, int64 MSGLVL, int64 N, int64 NACTIV, int64 NFREE, int64 LDA, int64 LDT,
            int64 NUMINF, int64 NZ, int64 NRZ, const int64* ISTATE, const int64* KACTIV, const int64* KX, real DINKY,
            int64& JSMLST, int64& KSMLST, int64 JINF, int64& JTINY, int64& JBIGST, int64& KBIGST, real& TRULAM,
            const real* A, const real* ANORMS, const real* GQ, real* RLAMDA, const real* T, const real* WTINF) {
  const int64 NFIXED = N - NFREE;
  JSMLST = 0;
  KSMLST = 0;
  // Only multipliers below -DINKY are deletion candidates; those from -DINKY up to DINKY are
  // tracked as tiny in JTINY.
  real SMLLST = -DINKY;
  real TINYLM = DINKY;
  JTINY = 0;
  JBIGST = 0;
  KBIGST = 0;
  real BIGGST = 1.0Q + DINKY;

  // Artificial constraints: the columns of Z beyond the first NRZ.
  if (NRZ < NZ) {
    for (int64 j = NRZ + 1; j <= NZ; ++j) {
      // The multiplier of an artificial constraint is -|gz_j|, negative for any nonzero reduced
      // gradient; JSMLST records it as -j.
      const real RLAM = -fort::abs(GQ[j - 1]);
      if (RLAM < SMLLST) {
        SMLLST = RLAM;
        JSMLST = -j;
      } else if (RLAM < TINYLM) {
        TINYLM = RLAM;
        JTINY = j;
      }
    }
    if (MSGLVL >= 20) {
      detail::qp_print("(/' Multipliers for the artificial constraints        ')");
      detail::qp_print_values("(4(5X,1PD11.2))", 4, NZ - NRZ, GQ + NRZ, 1);
    }
  }

  // General rows from T'*lambda = (range-space part of GQ), then the fixed
  // variables from the rest of the gradient.
  if (N > NZ) DCOPY(N - NZ, GQ + NZ, 1, RLAMDA, 1);
  // T's block starts at column NZ+1, hence offset NZ*LDT; mode 2 solves T'*lambda = y.
  if (NACTIV > 0) QPRTSV(2, LDT, NACTIV, T + NZ * LDT, RLAMDA);
  for (int64 l = 1; l <= NFIXED; ++l) {
    // The multiplier of fixed variable j is its gradient component minus the sum of
    // a(k,j)*lambda_k over the rows in the working set.
    const int64 j = KX[NFREE + l - 1];
    real BLAM = RLAMDA[NACTIV + l - 1];
    for (int64 k = 1; k <= NACTIV; ++k) BLAM = BLAM - A[(KACTIV[k - 1] - 1) + (j - 1) * LDA] * RLAMDA[k - 1];
    RLAMDA[NACTIV + l - 1] = BLAM;
  }

  for (int64 k = 1; k <= N - NZ; ++k) {
    // The first NACTIV multipliers belong to the general rows (index N + KACTIV), the rest to the
    // fixed variables KX(NFREE+1..N).
    const int64 j = (k <= NACTIV) ? N + KACTIV[k - 1] : KX[NZ + k - 1];
    const int64 IS = ISTATE[j - 1];
    const real ANORMJ = (j <= N) ? 1.0Q : ANORMS[j - N - 1];
    const real lam = RLAMDA[k - 1];
    // Negative RLAM: moving off the constraint into its feasible side lowers
    // the objective.
    real RLAM = lam;
    // Status 2 flips the sign, 4 takes -|lambda|, and 3 is kept out of the deletion search below.
    if (IS == 2)
      RLAM = -lam;
    else if (IS == 3)
      RLAM = fort::abs(lam);
    else if (IS == 4)
      RLAM = -fort::abs(lam);

    if (IS != 3) {
      // Scaled by the row norm (1 for bounds) so rows and bounds compare.
      const real SCDLAM = RLAM * ANORMJ;
      if (SCDLAM < SMLLST) {
        SMLLST = SCDLAM;
        JSMLST = j;
        KSMLST = k;
      } else if (SCDLAM < TINYLM) {
        TINYLM = SCDLAM;
        JTINY = j;
      }
    }
    // While infeasible, the largest RLAM/WTINF among j > JINF above 1 + DINKY is kept, with the
    // unscaled value in TRULAM.
    if (NUMINF > 0 && j > JINF) {
      const real SCDLAM = RLAM / WTINF[j - 1];
      if (SCDLAM > BIGGST) {
        BIGGST = SCDLAM;
        TRULAM = lam;
        JBIGST = j;
        KBIGST = k;
      }
    }
  }

  if (MSGLVL >= 20) {
    if (NFIXED > 0) {
      detail::qp_print("(/' Multipliers for the ',A2,' bound  constraints   ')", PRBTYP.substr(0, 2));
      detail::qp_print_pairs(NFIXED, KX + NFREE, RLAMDA + NACTIV);
    }
    if (NACTIV > 0) {
      detail::qp_print("(/' Multipliers for the ',A2,' linear constraints   ')", PRBTYP.substr(0, 2));
      detail::qp_print_pairs(NACTIV, KACTIV, RLAMDA);
    }
  }

  if (DEBUGLS && ILSDBG(1) > 0)
    detail::qp_print(
        "(/' //QPMULT//  JSMLST     SMLLST     KSMLST (Scaled) '/' //QPMULT//  ',I6,1PD11.2,5X,I6/"
        "' //QPMULT//  JBIGST     BIGGST     KBIGST (Scaled) '/' //QPMULT//  ',I6,1PD11.2,5X,I6/"
        "' //QPMULT//   JTINY     TINYLM                     '/' //QPMULT//  ',I6,1PD11.2)",
        JSMLST, SMLLST, KSMLST, JBIGST, BIGGST, KBIGST, JTINY, TINYLM);
}

}  // namespace SQP
