#include "optimiser/sqp_qp_factor.h"

#include "optimiser/sqp_band.h"
#include "optimiser/sqp_hessenberg.h"
#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_rotations.h"
#include "optimiser/sqp_rotseq.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"
#include "platform/farray.h"

namespace SQP {

namespace {
using Mat = fort::FRef<real, 2>;
using Vec = fort::FRef<real, 1>;
using IVec = fort::FRef<int64, 1>;
}  // namespace

// ------------------------------------------------------------------ QPZYMV
void QPZYMV(int64 MODE, int64 N, int64 NZ, int64 NFREE, int64 LDQ, bool UNITQ, const int64* KX, real* V,
            const real* ZY, real* WRK) {
  const int64 NFIXED = N - NFREE;
  const int64 J1 = (MODE == 2 || MODE == 5 || MODE == 7) ? NZ + 1 : 1;
  const int64 J2 = (MODE == 1 || MODE == 4) ? NZ : NFREE;
  const int64 LENV = J2 - J1 + 1;
  const IVec kx(const_cast<int64*>(KX), "KX", N);
  const Vec v(V, "V", N);
  const Vec wrk(WRK, "WRK", N);

  if (MODE <= 3) {
    // Products with columns of Q: the free block through ZY, the fixed
    // variables (identity columns of Y) by copying.
    if (NFREE > 0) LAFILL(NFREE, 0.0Q, WRK, 1);
    if (MODE >= 2 && NFIXED > 0) DCOPY(NFIXED, v.ptr(NFREE + 1), 1, wrk.ptr(NFREE + 1), 1);
    if (LENV > 0) {
      if (!UNITQ) {
        const Mat zy(const_cast<real*>(ZY), "ZY", LDQ, J2);
        DGEMV("N", NFREE, LENV, 1.0Q, zy.ptr(1, J1), LDQ, v.ptr(J1), 1, 1.0Q, WRK, 1);
      } else {
        DCOPY(LENV, v.ptr(J1), 1, wrk.ptr(J1), 1);
      }
    }
    LAFILL(N, 0.0Q, V, 1);
    for (int64 k = 1; k <= NFREE; ++k) v(kx(k)) = wrk(k);
    if (MODE == 2 || MODE == 3)
      for (int64 k = NFREE + 1; k <= N; ++k) v(kx(k)) = wrk(k);
  } else {
    // Products with the transpose: gather through KX, then the free block.
    if (MODE == 5 || MODE == 6)
      for (int64 k = NFREE + 1; k <= N; ++k) wrk(k) = v(kx(k));
    if (NFREE > 0) {
      for (int64 k = 1; k <= NFREE; ++k) wrk(k) = v(kx(k));
      if (LENV > 0) {
        if (!UNITQ) {
          const Mat zy(const_cast<real*>(ZY), "ZY", LDQ, J2);
          DGEMV("T", NFREE, LENV, 1.0Q, zy.ptr(1, J1), LDQ, WRK, 1, 0.0Q, v.ptr(J1), 1);
        } else {
          DCOPY(LENV, wrk.ptr(J1), 1, v.ptr(J1), 1);
        }
      }
    }
    if ((MODE == 5 || MODE == 6) && NFIXED > 0) DCOPY(NFIXED, wrk.ptr(NFREE + 1), 1, v.ptr(NFREE + 1), 1);
  }
}

// ------------------------------------------------------------------ QPRTSV
void QPRTSV(int64 MODE, int64 LDT, int64 NT, const real* T, real* Y) {
  // Column sweep from the short end of T; the solution comes out reversed.
  const int64 N1 = NT + 1;
  auto t = [&](int64 i, int64 j) -> const real* { return T + (i - 1) + (j - 1) * LDT; };
  for (int64 j = 1; j <= NT; ++j) {
    const int64 jj = N1 - j;
    const real yj = (MODE == 1) ? Y[j - 1] / *t(j, jj) : Y[j - 1] / *t(jj, j);
    Y[j - 1] = yj;
    if (jj - 1 > 0 && yj != 0) {
      if (MODE == 1)
        DAXPY(jj - 1, -yj, t(j + 1, jj), 1, Y + j, 1);
      else
        DAXPY(jj - 1, -yj, t(jj, j + 1), LDT, Y + j, 1);
    }
  }
  for (int64 j = 1; j <= NT / 2; ++j) {
    const real tmp = Y[j - 1];
    Y[j - 1] = Y[N1 - j - 1];
    Y[N1 - j - 1] = tmp;
  }
}

// ------------------------------------------------------------------ QPADDC
void QPADDC(bool& UNITQ, int64& INFORM, int64 IFIX, int64 IADD, int64 JADD, int64 NACTIV, int64 NZ, int64 NFREE,
            int64 NRANK, int64 NRES, int64 NGQ, int64 N, int64 LDA, int64 LDQ, int64 LDR, int64 LDT, int64* KX,
            real CONDMX, const real* A, real* R, real* T, real* RES, real* GQ, real* ZY, real* W, real* C, real* S) {
  const IVec kx(KX, "KX", N);
  const Vec w(W, "W", N);
  const Vec s(S, "S", N);
  const Mat r(R, "R", LDR, N);
  const Mat t(T, "T", LDT, N);
  const Mat zy(ZY, "ZY", LDQ, N);

  const real CONDBD = 1.0Q / EPS90;
  bool OVERFL = false;
  const bool BOUND = JADD <= N;
  int64 NANEW;
  real DTNEW = 0, TDTMAX = 0, TDTMIN = 0, COND = 0;
  bool refused = false;

  if (BOUND) {
    // The variable at position IFIX leaves the free block.
    if (DEBUGLS && ILSDBG(1) > 0)
      detail::qp_print(
          "(/' //QPADDC //  Simple bound added.'/' //QPADDC //  NACTIV    NZ NFREE  IFIX  JADD UNITQ'/"
          "' //QPADDC //  ',5I6,L6)",
          NACTIV, NZ, NFREE, IFIX, JADD, UNITQ);
    NANEW = NACTIV;
    if (UNITQ) {
      // Only the order changes: the variables after the fixed one move up, and
      // W records the move as a sequence of interchanges.
      for (int64 i = 1; i <= NFREE - 1; ++i) {
        if (i >= IFIX) {
          w(i) = static_cast<real>(i + 1);
          kx(i) = kx(i + 1);
        } else {
          w(i) = static_cast<real>(i);
        }
      }
    } else {
      DCOPY(NFREE, zy.ptr(IFIX, 1), LDQ, W, 1);
      if (IFIX < NFREE) {
        DCOPY(NFREE, zy.ptr(NFREE, 1), LDQ, zy.ptr(IFIX, 1), LDQ);
        kx(IFIX) = kx(NFREE);
      }
    }
    kx(NFREE) = JADD;
  } else {
    if (DEBUGLS && ILSDBG(1) > 0)
      detail::qp_print(
          "(/' //QPADDC //  General constraint added.           '/"
          "' //QPADDC //  NACTIV    NZ NFREE  IADD  JADD UNITQ'/' //QPADDC //  ',5I6,L6)",
          NACTIV, NZ, NFREE, IADD, JADD, UNITQ);
    NANEW = NACTIV + 1;
    // The new row in Q's coordinates; its part in Z becomes T's new diagonal.
    const Mat a(const_cast<real*>(A), "A", LDA, N);
    DCOPY(N, a.ptr(IADD, 1), LDA, W, 1);
    QPZYMV(8, N, NZ, NFREE, LDQ, UNITQ, KX, W, ZY, C);
    DTNEW = DNRM2(NZ, W, 1);
    if (NACTIV == 0) {
      COND = LADIVG(ASIZE, DTNEW, OVERFL);
      TDTMAX = DTNEW;
      TDTMIN = DTNEW;
    } else {
      TDTMAX = fort::max(DTNEW, DTMAX);
      TDTMIN = fort::min(DTNEW, DTMIN);
      COND = LADIVG(TDTMAX, TDTMIN, OVERFL);
    }
    // A row that would bring the estimate to the bound is refused before
    // anything changes, so the verdict below can never find it half added.
    if (COND >= CONDMX || OVERFL) {
      refused = true;
    } else if (UNITQ) {
      LAMSET("G", NFREE, NFREE, 0.0Q, 1.0Q, ZY, LDQ);
      UNITQ = false;
    }
  }

  if (!refused) {
    const int64 NPIV = BOUND ? NFREE : NZ;
    const int64 NT = fort::min(NRANK, NPIV);

    if (UNITQ) {
      // Unit Q (a bound only): permute GQ and the columns of R like KX.
      if (NGQ > 0) LAMPRM("L", "T", NFREE - 1, W, NGQ, GQ, N);
      if (NRANK > 0) {
        LAUSFT("R", N, IFIX, NT, S, R, LDR);
        if (NT < NPIV) {
          // R has fewer rows than free variables: the fixed variable's column
          // continues from position NT to position NFREE.
          for (int64 i = IFIX; i <= NT - 1; ++i) w(i) = static_cast<real>(i);
          LAMPRM("R", "N", NFREE - 1, W, NT, R, LDR);
        }
        LAUHTR("L", N, IFIX, NT, C, S, R, LDR);
        if (NRES > 0) LAMROT("L", "V", "F", NT, NRES, IFIX, NT, C, S, RES, N);
      }
    } else {
      // Rotate W(1..NPIV) into its last element, and Q's columns with it.
      LAROTQ("V", "F", NPIV - 1, w(NPIV), W, 1, C, S);

      if (BOUND && NACTIV > 0) {
        // T's columns NZ..NFREE follow the rotations: each creates one element
        // of the new anti-diagonal, collected in S and then stored along it.
        DCOPY(NACTIV, s.ptr(NZ), 1, w.ptr(NZ), 1);
        s(NZ) = s(NZ) * t(NACTIV, NZ + 1);
        t(NACTIV, NZ + 1) = C[NZ - 1] * t(NACTIV, NZ + 1);
        LARVTR("C", NACTIV, 1, NACTIV, C + NZ, s.ptr(NZ + 1), t.ptr(1, NZ + 1), LDT);
        DCOPY(NACTIV, s.ptr(NZ), 1, t.ptr(NACTIV, NZ), LDT - 1);
        DCOPY(NACTIV, w.ptr(NZ), 1, s.ptr(NZ), 1);
      }

      if (NGQ > 0) LAMROT("L", "V", "F", NPIV, NGQ, 1, NPIV, C, S, GQ, N);
      LAMROT("R", "V", "F", NFREE, NPIV, 1, NPIV, C, S, ZY, LDQ);

      if (NRANK > 0) {
        LAUROH("R", N, 1, NT, C, S, R, LDR);
        if (NT < NPIV) LAMROT("R", "V", "F", NT, NPIV, NT, NPIV, C, S, R, LDR);
        LAUHTR("L", N, 1, NT, C, S, R, LDR);
        if (NRES > 0) LAMROT("L", "V", "F", NT, NRES, 1, NT, C, S, RES, N);
      }

      if (BOUND) {
        // The fixed variable's column of the new Q is minus its unit vector:
        // flip the matching column of R and row of GQ instead.
        if (w(NFREE) < 0) {
          const int64 NFMIN = fort::min(NRANK, NFREE);
          if (NFMIN > 0) DSCAL(NFMIN, -1.0Q, r.ptr(1, NFREE), 1);
          if (NGQ > 0) DSCAL(NGQ, -1.0Q, GQ + (NFREE - 1), N);
        }
        if (NACTIV > 0) {
          LAAMNX(NACTIV, t.ptr(NACTIV, NZ), LDT - 1, TDTMAX, TDTMIN);
          COND = LADIVG(TDTMAX, TDTMIN, OVERFL);
        }
      } else {
        DCOPY(NANEW, w.ptr(NZ), 1, t.ptr(NANEW, NZ), LDT);
      }
    }
  }

  // Verdict on the condition of the new T.
  if (NANEW > 0) {
    if (!refused && COND < CONDMX && !OVERFL) {
      INFORM = 0;
      DTMAX = TDTMAX;
      DTMIN = TDTMIN;
      if (COND >= CONDBD)
        detail::qp_print(
            "(/' XXX  Serious ill-conditioning in the working set after adding constraint ',I5/"
            "' XXX  Overflow may occur in subsequent iterations.'//)",
            JADD);
    } else {
      INFORM = 1;
      if (DEBUGLS && ILSDBG(1) > 0) {
        detail::qp_print("(/' //QPADDC //  Dependent constraint rejected.')");
        if (BOUND)
          detail::qp_print("(/' //QPADDC //     ASIZE     DTMAX     DTMIN        '/' //QPADDC //',1P3D10.2)",
                           ASIZE, DTMAX, DTMIN);
        else if (NACTIV > 0)
          detail::qp_print("(/' //QPADDC //     ASIZE     DTMAX     DTMIN     DTNEW'/' //QPADDC //',1P4D10.2)",
                           ASIZE, DTMAX, DTMIN, DTNEW);
        else
          detail::qp_print("(/' //QPADDC //     ASIZE     DTNEW'/' //QPADDC //',1P2D10.2)", ASIZE, DTNEW);
      }
    }
  }
}

// ------------------------------------------------------------------ QPDELC
void QPDELC(bool UNITQ, int64 N, int64& NACTIV, int64& NFREE, int64 NRES, int64 NGQ, int64& NZ, int64& NRZ,
            int64 LDA, int64 LDQ, int64 LDR, int64 LDT, int64 NRANK, int64 JDEL, int64 KDEL, int64* KACTIV,
            int64* KX, const real* A, real* RES, real* R, real* T, real* GQ, real* ZY, real* C, real* S) {
  const IVec kx(KX, "KX", N);
  const IVec kactiv(KACTIV, "KACTIV", N);
  const Vec c(C, "C", N);
  const Vec s(S, "S", N);
  const Mat a(const_cast<real*>(A), "A", LDA, N);
  const Mat r(R, "R", LDR, N);
  const Mat t(T, "T", LDT, N);
  const Mat zy(ZY, "ZY", LDQ, N);

  if (JDEL > 0) {
    int64 ITDEL;
    if (JDEL > N) {
      // A general row: the rows below it move up over their stored part and
      // carry one element left of the new anti-diagonal each.
      if (DEBUGLS && ILSDBG(1) > 0)
        detail::qp_print(
            "(/' //QPDELC //  General constraint deleted.         '/"
            "' //QPDELC //  NACTIV    NZ NFREE  KDEL  JDEL UNITQ'/' //QPDELC //  ',5I6,L6)",
            NACTIV, NZ, NFREE, KDEL, JDEL, UNITQ);
      ITDEL = KDEL;
      NACTIV = NACTIV - 1;
      for (int64 i = KDEL; i <= NACTIV; ++i) {
        kactiv(i) = kactiv(i + 1);
        DCOPY(i + 1, t.ptr(i + 1, NFREE - i), LDT, t.ptr(i, NFREE - i), LDT);
      }
    } else {
      // A bound: the variable joins the free block at position NFREE + 1.
      const int64 IR = NZ + KDEL;
      if (DEBUGLS && ILSDBG(1) > 0)
        detail::qp_print(
            "(/' //QPDELC //  Simple bound deleted.               '/"
            "' //QPDELC //  NACTIV    NZ NFREE    IR  JDEL UNITQ'/' //QPDELC //  ',5I6,L6)",
            NACTIV, NZ, NFREE, IR, JDEL, UNITQ);
      ITDEL = 1;
      NFREE = NFREE + 1;
      if (NFREE < IR) {
        kx(IR) = kx(NFREE);
        kx(NFREE) = JDEL;
        if (NRANK > 0) QPRCOL(N, NRES, NRANK, LDR, NFREE, IR, R, RES, C, S);
        if (NGQ > 0) DSWAP(NGQ, GQ + (NFREE - 1), N, GQ + (IR - 1), N);
      }
      if (!UNITQ) {
        // The freed variable's coefficients form a new last column of T; Q_F
        // grows by a unit row and column.
        for (int64 i = 1; i <= NACTIV; ++i) t(i, NFREE) = a(kactiv(i), JDEL);
        if (NFREE > 1) {
          LAFILL(NFREE - 1, 0.0Q, zy.ptr(NFREE, 1), LDQ);
          LAFILL(NFREE - 1, 0.0Q, zy.ptr(1, NFREE), 1);
        }
        zy(NFREE, NFREE) = 1.0Q;
      }
    }

    NZ = NZ + 1;

    if (NACTIV == 0) {
      DTMAX = 1.0Q;
      DTMIN = 1.0Q;
    } else {
      const int64 NSUP = NACTIV - ITDEL + 1;
      if (NSUP > 0) {
        const int64 NPIV = NFREE - ITDEL + 1;
        if (NACTIV > 1) {
          // Remove the elements one above the anti-diagonal by rotations of
          // T's columns, last first.
          DCOPY(NSUP - 1, t.ptr(NACTIV - 1, NZ + 1), LDT - 1, s.ptr(NZ + 1), 1);
          LARVTR("R", NACTIV, 1, NSUP, c.ptr(NZ + 1), s.ptr(NZ + 1), t.ptr(1, NZ + 1), LDT);
        }
        // The element left of T in its last row.
        real CS, SN;
        LAROTG(t(NACTIV, NZ + 1), t(NACTIV, NZ), CS, SN);
        t(NACTIV, NZ) = 0.0Q;
        c(NZ) = CS;
        s(NZ) = -SN;

        // The same rotations on Q's columns and GQ's rows.
        LAMROT("R", "V", "B", NFREE, NPIV, NZ, NPIV, C, S, ZY, LDQ);
        if (NGQ > 0) LAMROT("L", "V", "B", NPIV, NGQ, NZ, NPIV, C, S, GQ, N);

        // And on R's columns; R is brought back to triangular form from the left.
        const int64 NT = fort::min(NRANK, NPIV);
        if (NT < NPIV && NT > 0) LAMROT("R", "V", "B", NT, NPIV, fort::max(NT, NZ), NPIV, C, S, R, LDR);
        if (NZ < NT) {
          LAUPRT("R", NT, NZ, NT, C, S, R, LDR);
          if (N > NT) LAMROT("L", "V", "B", NT, N - NT, NZ, NT, C, S, r.ptr(1, NT + 1), LDR);
          if (NRES > 0) LAMROT("L", "V", "B", NT, NRES, NZ, NT, C, S, RES, N);
        }
      }
      LAAMNX(NACTIV, t.ptr(NACTIV, NZ + 1), LDT - 1, DTMAX, DTMIN);
    }
  }

  // One more column of Z joins the part carried by the reduced Hessian; the
  // column with the largest reduced gradient goes first.
  NRZ = NRZ + 1;
  if (NZ > NRZ) {
    const int64 JART = (JDEL <= 0) ? -JDEL : NRZ - 1 + IDAMAX(NZ - NRZ + 1, GQ + (NRZ - 1), 1);
    if (DEBUGLS && ILSDBG(1) > 0)
      detail::qp_print(
          "(/' //QPDELC //  Artificial constraint deleted.      '/"
          "' //QPDELC //      NZ   NRZ   JART                 '/' //QPDELC //  ',3I6)",
          NZ, NRZ, JART);
    if (JART > NRZ) {
      if (!UNITQ) {
        DSWAP(NFREE, zy.ptr(1, NRZ), 1, zy.ptr(1, JART), 1);
      } else {
        const int64 k = kx(NRZ);
        kx(NRZ) = kx(JART);
        kx(JART) = k;
      }
      if (NGQ > 0) DSWAP(NGQ, GQ + (NRZ - 1), N, GQ + (JART - 1), N);
      if (NRANK > 0) QPRCOL(N, NRES, NRANK, LDR, NRZ, JART, R, RES, C, S);
    }
  }
}

// ------------------------------------------------------------------ QPRCOL
void QPRCOL(int64 N, int64 NU, int64 NRANK, int64 LDR, int64 I, int64 J, real* R, real* U, real* C, real* S) {
  const Mat r(R, "R", LDR, N);
  const Vec s(S, "S", N);
  const int64 LENI = fort::min(NRANK, I);
  const int64 LENJ = fort::min(NRANK, J);
  DSWAP(LENI, r.ptr(1, I), 1, r.ptr(1, J), 1);
  if (LENJ > I) {
    // Column J brought a spike below row I into position I: reduce it to its
    // last element, restore the triangle through a row spike.
    LAROTQ("F", "B", LENJ - I - 1, r(LENJ, J), r.ptr(I + 1, J), 1, C + I, S + I);
    if (NU > 0) LAMROT("L", "B", "B", LENJ, NU, I + 1, LENJ, C, S, U, N);
    s(I) = r(LENJ, J);
    LAFILL(LENJ - I, 0.0Q, r.ptr(I + 1, J), 1);
    LAUROS("L", N, I + 1, LENJ, C, S, R, LDR);
    LAUSTR("L", N, I, LENJ, C, S, R, LDR);
    if (NU > 0) LAMROT("L", "B", "F", LENJ, NU, I, LENJ, C, S, U, N);
  }
}

// ------------------------------------------------------------------ QPRK1U
void QPRK1U(int64 N, int64 NU, int64 NRANK, int64 LDR, int64 LENV, int64 LENW, real* R, real* U, real* V,
            const real* W) {
  // Without a leading element of v there is nothing to add (and no row J to
  // work on).
  if (NRANK <= 0 || LENV <= 0) return;
  const Mat r(R, "R", LDR, N);
  const Vec v(V, "V", N);
  const int64 J = fort::min(LENV, NRANK);

  // Row J of R becomes the working row, held in V(J..N).
  real VJ = v(J);
  const int64 LROWJ = N - J + 1;
  DCOPY(LROWJ, r.ptr(J, J), LDR, v.ptr(J), 1);

  // First sweep: v reduced to VJ times the J-th unit vector.
  for (int64 K = J - 1; K >= 1; --K) {
    real CS, SN;
    LAROTG(VJ, v(K), CS, SN);
    v(K) = 0.0Q;
    LAROTS(N - K + 1, v.ptr(K), 1, r.ptr(K, K), LDR, CS, SN);
    if (NU > 0) LAROTS(NU, U + (J - 1), N, U + (K - 1), N, CS, SN);
  }

  // The rank-one term lands in row J only.
  DAXPY(LENW, VJ, W, 1, V, 1);

  // Second sweep: the row spike is removed into rows 1..J-1.
  for (int64 K = 1; K <= J - 1; ++K) {
    const int64 L = K + 1;
    real CS, SN;
    LAROTG(r(K, K), v(K), CS, SN);
    v(K) = 0.0Q;
    LAROTS(N - K, r.ptr(K, L), LDR, v.ptr(L), 1, CS, SN);
    if (NU > 0) LAROTS(NU, U + (K - 1), N, U + (J - 1), N, CS, SN);
  }

  DCOPY(LROWJ, v.ptr(J), 1, r.ptr(J, J), LDR);
}

}  // namespace SQP
