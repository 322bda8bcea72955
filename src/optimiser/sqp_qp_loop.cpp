#include "optimiser/sqp_qp_loop.h"

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_iter.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_qp_start.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

void QPLOOP(std::string_view PRBTYP, bool NAMED, const fort::FChar<8>* NAMES, bool LINOBJ, bool& UNITQ,
            int64& INFORM, int64& ITER, int64 JINF, int64 NCLIN, int64 NCTOTL, int64& NACTIV, int64& NFREE,
            int64 NRANK, int64& NZ, int64& NRZ, int64 N, int64 LDA, int64 LDR, int64* ISTATE, int64* KACTIV,
            int64* KX, real& CTX, real& SSQ, real SSQ1, real& SUMINF, int64& NUMINF, real& XNORM, const real* BL,
            const real* BU, const real* A, real* CLAMDA, real* AX, const real* FEATOL, real* R, real* X, real* W) {
  // Partitions of the work array. RES0 follows RES and CQ follows GQ, so the
  // factor updates can carry each pair as one N x 2 array.
  real* const ANORMS = W + (LOCQPW(2) - 1);
  real* const AP = W + (LOCQPW(3) - 1);
  real* const P = W + (LOCQPW(4) - 1);
  real* const RES = W + (LOCQPW(5) - 1);
  real* const RES0 = W + (LOCQPW(6) - 1);
  real* const HZ = W + (LOCQPW(7) - 1);
  real* const GQ = W + (LOCQPW(8) - 1);
  real* const CQ = W + (LOCQPW(9) - 1);
  real* const RLAMDA = W + (LOCQPW(10) - 1);
  real* const T = W + (LOCQPW(11) - 1);
  real* const ZY = W + (LOCQPW(12) - 1);
  real* const WTINF = W + (LOCQPW(13) - 1);
  real* const WORK = W + (LOCQPW(14) - 1);

  const int64 LDQ = NQ;
  const int64 LDT = NTROWS;
  const real BNDINF = INFBND;
  const real STPINF = INFSTEP;
  const real FLMAX = MACHCONST(7);
  const bool FP = PRBTYP.substr(0, 2) == "FP";
  const auto r11 = [&]() { return R[0]; };

  const int64 NRES = NRANK > 0 ? 2 : 0;
  const int64 NGQ = LINOBJ ? 2 : 1;
  const int64 NCNLN = 0;

  int64 IREFN = 0;
  ITER = 0;
  int64 ITMAX = QPFPLIM;
  int64 JADD = 0, JDEL = 0;
  int64 NPHASE = 1;
  int64 NSTALL = 0;
  NUMINF = -1;
  NRZ = 0;
  real ALFA = 0;
  const real CONDMX = FLMAX;
  real DRZMAX = 1, DRZMIN = 1;
  SSQ = 0;
  bool CYCLIN = false, ERROR = false, FIRSTV = false, UNCON = false, UNBNDD = false;
  bool PRNT = true, PRNT1 = true, NEEDFG = true, UNITGZ = true;
  bool SINGLR = false, CONVRG = false;

  int64 ISDEL = 0, KDEL = 0;
  int64 JSMLST = 0, KSMLST = 0, JTINY = 0, JBIGST = 0, KBIGST = 0;
  real TRULAM = 0, DINKY = 0, CTP = 0, PNORM = 0;
  real GFNORM = 0, GRZNRM = 0, CONDT = 1, CONDRZ = 1;
  int64 scratch = 0;  // result codes of the routines below, not examined
  bool OVERFL = false;

  // The print level stays 0 until the debug-start iteration, if there is one.
  const int64 MSGSVD = MINPRINT;
  if (QPDBGIT > 0 && QPDBGIT <= ITMAX) MINPRINT = 0;

  do {
    for (;;) {
      // Objective and gradient of the current phase.
      if (NEEDFG) {
        if (NRANK > 0) {
          const real RESNRM = DNRM2(NRANK, RES, 1);
          SSQ = 0.5Q * (SSQ1 * SSQ1 + RESNRM * RESNRM);
        }
        if (NUMINF != 0) {
          QPPHOB(PRBTYP, LINOBJ, SINGLR, UNITGZ, UNITQ, N, NCLIN, NFREE, LDA, LDQ, LDR, NRANK, NZ, NRZ, ISTATE, KX,
                 BNDINF, RNKTOL, NUMINF, SUMINF, BL, BU, A, RES, FEATOL, GQ, CQ, R, X, WTINF, ZY, WORK);
          if (NUMINF == 0 && !FP && NPHASE == 1) {
            ITMAX = ITER + MINITLIM;
            NPHASE = 2;
          }
        }
      }

      // The norms of the leading NRZ <= NZ <= NFREE elements of GQ, shortest
      // first, each carried on into the next.
      LeadingNorms gq(GQ);
      if (NRZ != NZ) GRZNRM = NRZ > 0 ? gq(NRZ) : 0.0Q;
      const real GZNORM = NZ > 0 ? gq(NZ) : 0.0Q;
      if (NRZ == NZ) GRZNRM = GZNORM;
      GFNORM = (NFREE > 0 && NACTIV > 0) ? gq(NFREE) : GZNORM;

      // Is the reduced Hessian on Z1 to be treated as singular?
      if (NRZ == 0) {
        SINGLR = false;
      } else {
        real ABSRZZ;
        if (NUMINF > 0 || NRZ > NRANK) {
          ABSRZZ = 0;
          SINGLR = true;
        } else {
          LAAMNX(NRZ, R, LDR + 1, DRZMAX, DRZMIN);
          ABSRZZ = fort::abs(R[(NRZ - 1) + (NRZ - 1) * LDR]);
          const real ROWNRM = DNRM2(N, R, LDR);
          const bool s1 = ABSRZZ <= DRZMAX * RNKTOL;
          const bool s2 = ROWNRM <= RNKTOL;
          const bool s3 = fort::abs(r11()) <= ROWNRM * RNKTOL;
          SINGLR = s1 || s2 || s3;
        }
        if (DEBUGLS && ILSDBG(1) > 0)
          detail::qp_print("(/' //QPLOOP//  SINGLR   ABS(RZZ1)      DRZMAX      DRZMIN'/' //QPLOOP//  ',L6,1P3D12.4)",
                           SINGLR, ABSRZZ, DRZMAX, DRZMIN);
      }

      CONDRZ = LADIVG(DRZMAX, DRZMIN, OVERFL);
      CONDT = NACTIV > 0 ? LADIVG(DTMAX, DTMIN, OVERFL) : 1.0Q;

      if (PRNT) {
        QPILOG(PRBTYP, PRNT1, ISDEL, ITER, JADD, JDEL, MINPRINT, NACTIV, NFREE, N, NCLIN, NRANK, LDR, LDT, NZ, NRZ,
               ISTATE, ALFA, CONDRZ, CONDT, GFNORM, GRZNRM, NUMINF, SUMINF, CTX, SSQ, AX, R, T, X, WORK);
        // A deletion and the step after it share one line.
        JDEL = 0;
        JADD = 0;
        ALFA = 0;
      }

      // Threshold below which the reduced gradient counts as zero.
      if (NUMINF > 0) {
        DINKY = 0;
      } else {
        const real OBJSIZ = 1.0Q + fort::abs(SSQ + CTX);
        const real WSSIZE = NACTIV > 0 ? DTMAX : 0.0Q;
        DINKY = EPS80 * fort::max(WSSIZE, OBJSIZ, GFNORM);
        if (UNCON) UNITGZ = GRZNRM <= DINKY;
      }
      if (DEBUGLS && ILSDBG(1) > 0)
        detail::qp_print("(/' //QPLOOP//  UNITGZ IREFN     GRZNRM      DINKY   '/' //QPLOOP//  ',L6,I6,1P2D11.2)",
                         UNITGZ, IREFN, GRZNRM, DINKY);

      // Two unconstrained steps in a row count as reaching a stationary point.
      const bool STATPT = (!SINGLR && GRZNRM <= DINKY) || IREFN > 1;
      if (STATPT) break;

      PRNT = true;
      ERROR = ITER >= ITMAX;
      if (ERROR) break;

      IREFN = IREFN + 1;
      ITER = ITER + 1;
      if (ITER == QPDBGIT) {
        DEBUGLS = true;
        DEBUGCM = DEBUGLS;
        MINPRINT = MSGSVD;
      }

      QPSDIR(LINOBJ, SINGLR, UNITGZ, UNITQ, N, NCLIN, NFREE, LDA, LDQ, LDR, NRANK, NUMINF, NRZ, KX, CTP, PNORM, A, AP,
             RES, HZ, P, GQ, CQ, R, ZY, WORK);

      const real BIGALF = LADIVG(STPINF, PNORM, OVERFL);
      bool HITLOW = false;
      real ALFHIT = 0, PALFA = 0, ATPHIT = 0;
      QPRATI(FIRSTV, HITLOW, ISTATE, scratch, JADD, N, NCTOTL, NUMINF, ALFHIT, PALFA, ATPHIT, BIGALF, BNDINF, PNORM,
             ANORMS, AP, AX, BL, BU, FEATOL, P, X);

      // A full step to the minimum on Z1 unless a constraint is met first.
      const bool HITCON = PALFA <= 1 || SINGLR;
      UNCON = !HITCON;
      if (HITCON) {
        ALFA = ALFHIT;
      } else {
        JADD = 0;
        ALFA = 1;
      }
      UNBNDD = ALFA >= BIGALF;
      const bool STALL = fort::abs(ALFA * PNORM) <= EPS90 * XNORM;
      if (STALL) {
        NSTALL = NSTALL + 1;
        CYCLIN = NSTALL > 50;
      } else {
        NSTALL = 0;
      }
      ERROR = UNBNDD || CYCLIN;
      if (ERROR) break;

      if (ALFA != 0)
        QPTAKE(HITCON, HITLOW, LINOBJ, UNITGZ, NCLIN, NRANK, NRZ, N, LDR, JADD, NUMINF, ALFA, CTP, CTX, XNORM, AP, AX,
               BL, BU, GQ, HZ, P, RES, R, X, WORK);

      if (HITCON) {
        ISTATE[JADD - 1] = (BL[JADD - 1] == BU[JADD - 1]) ? 3 : (HITLOW ? 1 : 2);
        const int64 IADD = JADD - N;
        int64 IFIX = 0;
        if (JADD <= N)
          for (int64 k = 1; k <= NFREE && IFIX == 0; ++k)
            if (KX[k - 1] == JADD) IFIX = k;
        QPADDC(UNITQ, scratch, IFIX, IADD, JADD, NACTIV, NZ, NFREE, NRANK, NRES, NGQ, N, LDA, LDQ, LDR, LDT, KX,
               CONDMX, A, R, T, RES, GQ, ZY, WORK, RLAMDA, P);
        if (JADD > N && scratch != 0) {
          // The row was refused as dependent: it stays out of the working set,
          // so the counts keep agreeing with the factorisation.
          ISTATE[JADD - 1] = 0;
        } else {
          NRZ = NRZ - 1;
          NZ = NZ - 1;
          if (JADD <= N) {
            NFREE = NFREE - 1;
          } else {
            NACTIV = NACTIV + 1;
            KACTIV[NACTIV - 1] = IADD;
          }
        }
        IREFN = 0;
      }

      // The working set may have drifted off its bounds: refine.
      real CNORM = 0, ERR1 = 0;
      int64 JMAX1 = 0, NVIOL = 0;
      QPFEAS(N, NCLIN, ISTATE, BNDINF, CNORM, ERR1, JMAX1, NVIOL, AX, BL, BU, FEATOL, X, WORK);
      if (ERR1 > FEATOL[JMAX1 - 1]) {
        bool ROWERR = false;
        int64 JMAX = 0;
        real ERR2 = 0;
        QPONWS(LINOBJ, ROWERR, UNITQ, NCLIN, NACTIV, NFREE, NRANK, NZ, N, NCTOTL, LDQ, LDA, LDR, LDT, ISTATE, KACTIV,
               KX, JMAX, ERR2, CTX, XNORM, A, AX, BL, BU, CQ, RES, RES0, FEATOL, R, T, X, ZY, P, WORK);
        if (DEBUGLS && ILSDBG(1) > 0)
          detail::qp_print(
              "(' XXX  Iterative refinement.  Maximum errors before and after refinement are'/6X,1P2D14.2)", ERR1,
              ERR2);
        if (ROWERR && MINPRINT >= 0)
          detail::qp_print("(' XXX  Warning.  Cannot satisfy the constraints to the accuracy requested.')");
        UNCON = false;
        IREFN = 0;
        NUMINF = -1;
      }
      NEEDFG = ALFA != 0;
    }

    // Multipliers at a stationary point (or at an error exit).
    JDEL = 0;
    if (NUMINF == 0 && FP) {
      // A feasible point is all that was asked.
      if (N > NZ) LAFILL(N - NZ, 0.0Q, RLAMDA, 1);
      JTINY = 0;
      JSMLST = 0;
      JBIGST = 0;
    } else {
      QPMULT(PRBTYP, MINPRINT, N, NACTIV, NFREE, LDA, LDT, NUMINF, NZ, NRZ, ISTATE, KACTIV, KX, DINKY, JSMLST, KSMLST,
             JINF, JTINY, JBIGST, KBIGST, TRULAM, A, ANORMS, GQ, RLAMDA, T, WTINF);
    }

    // Nothing is deleted while the reduced Hessian is singular; the veto is
    // decided before any state changes so that ISTATE keeps matching the
    // factorisation.
    if (!ERROR && !SINGLR) {
      if (JSMLST > 0) {
        JDEL = JSMLST;
        KDEL = KSMLST;
        ISDEL = ISTATE[JDEL - 1];
        ISTATE[JDEL - 1] = 0;
      } else if (JSMLST < 0) {
        JDEL = JSMLST;
      } else if (NUMINF > 0 && JBIGST > 0) {
        // Phase 1: moving off this constraint to its infeasible side lowers
        // the sum of infeasibilities.
        JDEL = JBIGST;
        KDEL = KBIGST;
        ISDEL = ISTATE[JDEL - 1];
        ISTATE[JDEL - 1] = TRULAM <= 0 ? -1 : -2;
        FIRSTV = true;
        NUMINF = NUMINF + 1;
      }
      if (JDEL != 0)
        QPDELC(UNITQ, N, NACTIV, NFREE, NRES, NGQ, NZ, NRZ, LDA, LDQ, LDR, LDT, NRANK, JDEL, KDEL, KACTIV, KX, A, RES,
               R, T, GQ, ZY, RLAMDA, P);
    }

    IREFN = 0;
    CONVRG = JDEL == 0;
    PRNT = false;
    UNCON = false;
    NEEDFG = false;
  } while (!CONVRG && !ERROR);

  const bool WEAK = JTINY > 0 || SINGLR;
  if (ERROR) {
    if (UNBNDD) {
      INFORM = NUMINF > 0 ? QP_INFEASIBLE : QP_UNBOUNDED;
    } else if (ITER >= ITMAX) {
      INFORM = QP_ITERLIMIT;
    } else {
      INFORM = QP_CYCLING;
    }
  } else {
    INFORM = QP_OPTIMAL;
    if (NUMINF > 0)
      INFORM = QP_INFEASIBLE;
    else if (!FP && WEAK)
      INFORM = QP_WEAK;
  }

  MINPRINT = MSGSVD;
  if (MINPRINT > 0)
    detail::qp_print("(/' Exit from ',A2,' problem after ',I4,' iterations.  IFAIL =',I3)", PRBTYP.substr(0, 2), ITER,
                     INFORM);

  QPENDS(MINPRINT, NFREE, LDA, N, NCLIN, NCNLN, NCTOTL, BNDINF, NAMED, NAMES, NNAMES, NACTIV, ISTATE, KACTIV, KX, A,
         BL, BU, X, CLAMDA, RLAMDA, X);
}

}  // namespace SQP
