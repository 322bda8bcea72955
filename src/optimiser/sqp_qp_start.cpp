/*
 * Prepares a QP solve. QPCHKI counts input errors, QPINWS picks the initial working set in ISTATE
 * and KACTIV, QPORDR and QPADDG bring the factors in line with it (fixed variables to the end of
 * KX, then the general rows one at a time), and QPONWS moves x onto that set and refreshes the
 * values derived from it. QPFEAS measures the residuals of all bounds and rows at a point. ISTATE
 * is shared by all of them: 0 free, 1 or 2 held at the lower or upper bound, 3 equal bounds, 4 a
 * temporary fix, negative values marking violations. KX lists the free variables first and the
 * fixed ones in its last N - NFREE places.
 */
#include "optimiser/sqp_qp_start.h"

#include "optimiser/sqp_errors.h"
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_factor.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"
#include "platform/farray.h"

namespace SQP {

namespace {
using Mat = fort::FRef<real, 2>;
}  // namespace

// ------------------------------------------------------------------ QPCHKI
void QPCHKI(int64& NERROR, int64 MSGLVL, bool COLD, bool KXGIVN, int64 LIWORK, int64 LWORK, int64 LITOTL,
            int64 LWTOTL, int64 N, int64 NCLIN, int64 NCNLN, const int64* ISTATE, int64* KX, bool NAMED,
            const fort::FChar<8>* NAMES, int64 /*LENNAM*/, const real* BL, const real* BU, const real* /*X*/) {
  static constexpr std::string_view kAmounts =
      "(/' Workspace provided is     IW(',I6,'),  W(',I6,').'/' To solve problem we need  IW(',I6,'),  W(',I6,').')";
  static constexpr std::string_view kKinds = "VARBLLNCONNLCON";
  NERROR = 0;

  // A sufficient workspace is reported only from level 1 and a shortfall from level 0; the
  // shortfall counts as one error.
  if (LITOTL <= LIWORK && LWTOTL <= LWORK) {
    if (MSGLVL > 0) detail::qp_print(kAmounts, LIWORK, LWORK, LITOTL, LWTOTL);
  } else {
    if (MSGLVL >= 0) detail::qp_print(kAmounts, LIWORK, LWORK, LITOTL, LWTOTL);
    NERROR = NERROR + 1;
    if (MSGLVL >= 0) detail::qp_print("(/' XXX  Not enough workspace to solve problem.')");
  }

  if (KXGIVN) {
    // A nonzero IFAIL after PRMCHK has checked KX(1..N) counts as one error.
    int64 IFAIL = 1;
    PRMCHK(KX, 1, N, IFAIL);
    if (IFAIL != 0) {
      if (MSGLVL >= 0) detail::qp_print("(/' XXX  KX has not been supplied as a valid  permutation.')");
      NERROR = NERROR + 1;
    }
  }

  const int64 NTOT = N + NCLIN + NCNLN;
  for (int64 j = 1; j <= NTOT; ++j) {
    const real B1 = BL[j - 1];
    const real B2 = BU[j - 1];
    if (B1 <= B2) continue;  // equal bounds pass; a NaN bound does not
    NERROR = NERROR + 1;
    if (NAMED) {
      detail::qp_print("(/' XXX  The bounds on  ',A8,'  are inconsistent.'/6X,'BL =',G16.7,'   BU =',G16.7)",
                       NAMES[j - 1], B1, B2);
    } else {
      // k selects the kind word (0 variable, 1 linear row, 2 nonlinear row) and l the number
      // within that kind: j = N + NCLIN + 3 gives k = 2 and l = 3.
      int64 k = 0, l = j;
      if (j > N + NCLIN) {
        k = 2;
        l = j - N - NCLIN;
      } else if (j > N) {
        k = 1;
        l = j - N;
      }
      detail::qp_print("(/' XXX  The bounds on  ',A5,I3,'  are inconsistent.'/6X,'BL =',G16.7,'   BU =',G16.7)",
                       kKinds.substr(static_cast<std::size_t>(5 * k), 5), l, B1, B2);
    }
  }

  // On a cold start QPINWS overwrites every state, so only a warm start's ISTATE is checked.
  if (!COLD) {
    for (int64 j = 1; j <= NTOT; ++j) {
      const int64 IS = ISTATE[j - 1];
      if (IS >= -2 && IS <= 4) continue;
      NERROR = NERROR + 1;
      detail::qp_print("(/' XXX  Component',I5,'  of  ISTATE  is out of range...',I10)", j, IS);
    }
  }
}

// ------------------------------------------------------------------ row crash
void detail::crash_rows(int64 M, const real* V, const real* BL, const real* BU, int64* ISTATE, int64 KFIRST, real TOL,
                        real BIGLOW, real BIGUPP, int64 N, int64 NFIXED, int64& NACTIV, int64* KACTIV) {
  // An absent bound gets the residual 2*TOL, which never beats the starting RESMIN of TOL.
  const real TOOBIG = TOL + TOL;
  int64 IS = 1;
  // Each pass adds at most one row, the best remaining; the loop ends on a pass that finds none
  // (IS stays 0) or once the working set is full.
  while (IS > 0 && NFIXED + NACTIV < N) {
    IS = 0;
    real RESMIN = TOL;
    int64 IMIN = 0;
    for (int64 i = 1; i <= M; ++i) {
      if (ISTATE[i - 1] != 0) continue;
      const real B1 = BL[i - 1];
      const real B2 = BU[i - 1];
      real RESL = TOOBIG, RESU = TOOBIG;
      // Relative residual: V = 5.001 with lower bound 5 gives 0.001/6, about 1.7e-4, so with TOL =
      // 0.01 the row enters at its lower bound.
      if (B1 > BIGLOW) RESL = fort::abs(V[i - 1] - B1) / (1.0Q + fort::abs(B1));
      if (B2 < BIGUPP) RESU = fort::abs(V[i - 1] - B2) / (1.0Q + fort::abs(B2));
      const real RESIDL = fort::min(RESL, RESU);
      if (RESIDL < RESMIN) {
        RESMIN = RESIDL;
        IMIN = i;
        // A tie goes to the lower bound.
        IS = (RESL > RESU) ? 2 : 1;
      }
    }
    if (IS > 0) {
      NACTIV = NACTIV + 1;
      // KFIRST offsets the number stored in KACTIV; QPINWS passes 0, so the entries are row
      // numbers 1..NCLIN.
      KACTIV[NACTIV - 1] = KFIRST + IMIN;
      ISTATE[IMIN - 1] = IS;
    }
  }
}

// ------------------------------------------------------------------ QPINWS
void QPINWS(bool COLD, bool VERTEX, int64 NCLIN, int64 NCTOTL, int64& NACTIV, int64& NARTIF, int64& NFREE, int64 N,
            int64 LDA, int64* ISTATE, int64* KACTIV, real BNDINF, real CRSTOL, const real* A, real* AX,
            const real* BL, const real* BU, real* X, real* WX, real* WORK) {
  const Mat a(const_cast<real*>(A), "A", LDA, N);
  // The crash works on the copy WX, so X keeps the caller's point apart from the VERTEX clamping
  // below.
  DCOPY(N, X, 1, WX, 1);
  if (DEBUGLS) {
    if (ILSDBG(1) > 0) detail::qp_print("(/' //QPINWS// COLD NCLIN NCTOTL'/' //QPINWS// ',L4,I6,I7)", COLD, NCLIN, NCTOTL);
    if (ILSDBG(2) > 0) {
      detail::qp_print("(/' //QPINWS// Variables before crash...')");
      detail::qp_print_values("(5G12.3)", 5, N, WX, 1);
    }
  }

  int64 NFIXED = 0;
  NACTIV = 0;
  NARTIF = 0;

  if (COLD) {
    // A constraint with equal bounds starts as an equality (state 3); every other one starts free.
    for (int64 j = 1; j <= NCTOTL; ++j) ISTATE[j - 1] = (BL[j - 1] == BU[j - 1]) ? 3 : 0;
  } else {
    // Violation marks and temporary fixes of an earlier solve are dropped.
    for (int64 j = 1; j <= NCTOTL; ++j)
      if (ISTATE[j - 1] < 0 || ISTATE[j - 1] > 3) ISTATE[j - 1] = 0;
  }

  // The states taken over enter in constraint order; once the working set is
  // full, every later constraint leaves it.
  for (int64 j = 1; j <= NCTOTL; ++j) {
    // For N = 2 with states 1, 3 and 1 given for three constraints, the third is cleared.
    if (NFIXED + NACTIV == N) ISTATE[j - 1] = 0;
    if (ISTATE[j - 1] > 0) {
      if (j <= N) {
        NFIXED = NFIXED + 1;
        // States 2 and 3 put the variable on BU; for state 3 both bounds are equal.
        WX[j - 1] = (ISTATE[j - 1] == 1) ? BL[j - 1] : BU[j - 1];
      } else {
        NACTIV = NACTIV + 1;
        // General rows are stored in KACTIV by row number, without the offset N.
        KACTIV[NACTIV - 1] = j - N;
      }
    }
  }

  const real BIGLOW = -BNDINF;
  const real BIGUPP = BNDINF;

  if (COLD) {
    // Bound crash, last variable first. The tests are signed: a variable at or
    // beyond a finite bound always moves onto it.
    for (int64 j = N; j >= 1 && NFIXED + NACTIV < N; --j) {
      if (ISTATE[j - 1] != 0) continue;
      const real B1 = BL[j - 1];
      const real B2 = BU[j - 1];
      int64 IS = 0;
      // Both tests can pass when the bounds are close, and the upper one, tested second, wins.
      // With B1 = 0, CRSTOL = 0.01 and WX = -3, WX - B1 = -3 passes and the variable moves to 0.
      if (B1 > BIGLOW && WX[j - 1] - B1 <= (1.0Q + fort::abs(B1)) * CRSTOL) IS = 1;
      if (B2 < BIGUPP && B2 - WX[j - 1] <= (1.0Q + fort::abs(B2)) * CRSTOL) IS = 2;
      if (IS > 0) {
        ISTATE[j - 1] = IS;
        WX[j - 1] = (IS == 1) ? B1 : B2;
        NFIXED = NFIXED + 1;
      }
    }

    // Row crash at the point with the bounds imposed.
    if (NCLIN > 0 && NFIXED + NACTIV < N) {
      // Only rows outside the working set need A*WX for the crash; rows already in it keep their
      // old AX.
      for (int64 i = 1; i <= NCLIN; ++i)
        if (ISTATE[N + i - 1] <= 0) AX[i - 1] = DDOT(N, a.ptr(i, 1), LDA, WX, 1);
      // The row arrays are offset by N, so crash_rows sees rows 1..NCLIN.
      detail::crash_rows(NCLIN, AX, BL + N, BU + N, ISTATE + N, 0, CRSTOL, BIGLOW, BIGUPP, N, NFIXED, NACTIV,
                         KACTIV);
    }
  }

  if (VERTEX && NFIXED + NACTIV < N) {
    // Fix the free variables least coupled to the working-set rows, at their
    // current values brought inside their finite bounds.
    for (int64 j = 1; j <= N; ++j) {
      if (ISTATE[j - 1] != 0) continue;
      real COLSIZ = 0;
      // COLSIZ is the 1-norm of column j over the working-set rows; the smallest one marks the
      // variable whose fix disturbs those rows least.
      for (int64 k = 1; k <= NCLIN; ++k)
        if (ISTATE[N + k - 1] > 0) COLSIZ = COLSIZ + fort::abs(a(k, j));
      WORK[j - 1] = COLSIZ;
    }
    while (NFIXED + NACTIV < N) {
      int64 j = 0;
      // With no general rows every size is zero, so the first free variable is taken.
      if (NCLIN == 0) {
        for (int64 jj = 1; jj <= N && j == 0; ++jj)
          if (ISTATE[jj - 1] == 0) j = jj;
      } else {
        real COLMIN = MACHCONST(7);
        int64 JMIN = 0;
        for (int64 jj = 1; jj <= N; ++jj) {
          if (ISTATE[jj - 1] != 0) continue;
          if (JMIN == 0) JMIN = jj;  // a first choice even if every size is huge
          if (WORK[jj - 1] < COLMIN) {
            COLMIN = WORK[jj - 1];
            JMIN = jj;
          }
        }
        j = JMIN;
      }
      if (j == 0) break;  // no free variable left: the count cannot reach N
      // State 4 marks an artificial fix, and NARTIF counts these fixes for the caller.
      ISTATE[j - 1] = 4;
      NARTIF = NARTIF + 1;
      NFIXED = NFIXED + 1;
      // The point is moved into its finite bounds in X itself, not in WX.
      if (BL[j - 1] > BIGLOW && X[j - 1] < BL[j - 1]) X[j - 1] = BL[j - 1];
      if (BU[j - 1] < BIGUPP && X[j - 1] > BU[j - 1]) X[j - 1] = BU[j - 1];
    }
  }

  NFREE = N - NFIXED;
  if (DEBUGLS) {
    if (ILSDBG(1) > 0)
      detail::qp_print("(/' //QPINWS// Working set selected ...'/' //QPINWS// NFIXED NACTIV NARTIF'/' //QPINWS// ',I6,2I7)",
                       NFIXED, NACTIV, NARTIF);
    if (ILSDBG(2) > 0) {
      detail::qp_print("(/' //QPINWS// Variables after  crash...')");
      detail::qp_print_values("(5G12.3)", 5, N, WX, 1);
    }
  }
}

// ------------------------------------------------------------------ QPORDR
void QPORDR(bool UNITQ, int64& INFORM, int64& NZ, int64& NFREE, int64 NRANK, int64 NRES, int64 NGQ, int64 N,
            int64 LDQ, int64 LDA, int64 LDR, int64 LDT, const int64* ISTATE, int64* KX, real CONDMX, const real* A,
            real* R, real* T, real* RES, real* GQ, real* ZY, real* W, real* C, real* S) {
  const int64 NFIXED = N - NFREE;

  // When R is present but rank deficient (0 < NRANK < N), the factors start with all N variables
  // free and gain one bound per fixed variable.
  if (NRANK > 0 && NRANK < N) {
    // R is rank deficient: each fixed variable enters as a bound, the highest
    // index first.
    bool unitq = UNITQ;
    const int64 NACTIV = 0;
    NFREE = N;
    NZ = N;
    // The loop ends once NFIXED bounds have entered, or after j = 1.
    for (int64 j = N; j >= 1 && N - NFREE < NFIXED; --j) {
      if (ISTATE[j - 1] <= 0) continue;
      int64 IFIX = 0;
      // IFIX is the position of j in KX(1..NFREE), searched from the end.
      for (int64 k = NFREE; k >= 1 && IFIX == 0; --k)
        if (KX[k - 1] == j) IFIX = k;
      if (IFIX == 0) continue;  // not among the free variables: nothing to fix
      // QPADDC gets NACTIV 0 and the current NFREE and NZ; both counts drop by one after each
      // bound enters.
      QPADDC(unitq, INFORM, IFIX, 0, j, NACTIV, NZ, NFREE, NRANK, NRES, NGQ, N, LDA, LDQ, LDR, LDT, KX, CONDMX, A, R,
             T, RES, GQ, ZY, W, C, S);
      NFREE = NFREE - 1;
      NZ = NZ - 1;
    }
    return;
  }

  if (NFIXED > 0) {
    // Each fixed variable among the first NFREE positions changes place with
    // the first free variable among the last NFIXED; R's columns follow.
    int64 LSTART = NFREE + 1;
    // Example: N = 4, NFREE = 2, KX = (3,1,2,4), ISTATE(3) = 1 and the others 0. At k = 1, KX(3) =
    // 2 is free, so KX becomes (2,1,3,4) and the next search starts at 4.
    for (int64 k = 1; k <= NFREE; ++k) {
      const int64 j = KX[k - 1];
      if (ISTATE[j - 1] <= 0) continue;
      int64 l = LSTART;
      while (l <= N && ISTATE[KX[l - 1] - 1] != 0) ++l;
      if (l > N) break;  // the states do not match NFREE: leave the order alone
      KX[k - 1] = KX[l - 1];
      KX[l - 1] = j;
      LSTART = l + 1;
      // Swapping KX positions k and l reorders the variables, so columns k and l of R are
      // interchanged with them.
      if (NRANK > 0) QPRCOL(N, NRES, NRANK, LDR, k, l, R, RES, C, S);
    }
  }
  NZ = NFREE;
}

// ------------------------------------------------------------------ QPADDG
void QPADDG(bool& UNITQ, bool VERTEX, int64& INFORM, int64 K1, int64 K2, int64& NACTIV, int64& NARTIF, int64& NZ,
            int64& NFREE, int64 NRANK, int64& NREJTD, int64 NRES, int64 NGQ, int64 N, int64 LDQ, int64 LDA, int64 LDR,
            int64 LDT, int64* ISTATE, int64* KACTIV, int64* KX, real CONDMX, const real* A, real* R, real* T,
            real* RES, real* GQ, real* ZY, real* W, real* C, real* S) {
  const real RTMAX = MACHCONST(8);
  const Mat t(T, "T", LDT, N);
  const Mat zy(ZY, "ZY", LDQ, N);

  // With no rows in T the extremes start at 0 and 1; otherwise LAAMNX sets them from T's NACTIV
  // diagonal entries, read upward with stride LDT-1 from T(NACTIV, NZ+1).
  if (NACTIV == 0) {
    DTMAX = 0.0Q;
    DTMIN = 1.0Q;
  } else {
    LAAMNX(NACTIV, t.ptr(NACTIV, NZ + 1), LDT - 1, DTMAX, DTMIN);
  }

  for (int64 k = K1; k <= K2; ++k) {
    const int64 IADD = KACTIV[k - 1];
    const int64 JADD = N + IADD;
    // A row can enter only while there are fewer rows than free variables; later entries are
    // neither added nor marked.
    if (NACTIV < NFREE) {
      QPADDC(UNITQ, INFORM, 0, IADD, JADD, NACTIV, NZ, NFREE, NRANK, NRES, NGQ, N, LDA, LDQ, LDR, LDT, KX, CONDMX, A,
             R, T, RES, GQ, ZY, W, C, S);
      // INFORM 0 means the row was accepted: T gains a row and Z loses a column.
      if (INFORM == 0) {
        NACTIV = NACTIV + 1;
        NZ = NZ - 1;
      } else {
        // A dependent row leaves the working set; its entry is marked.
        ISTATE[JADD - 1] = 0;
        // The row number survives the negation, and the sign lets the compaction below tell
        // rejected entries apart.
        KACTIV[k - 1] = -KACTIV[k - 1];
      }
    }
  }

  if (NACTIV < K2) {
    // Accepted entries first, in their order; the marked ones behind them.
    int64 l = K1 - 1;
    // The pass keeps order: KACTIV(K1..K2) = (4, -7, 9) becomes (4, 9, -7).
    for (int64 k = K1; k <= K2; ++k) {
      const int64 i = KACTIV[k - 1];
      if (i >= 0) {
        l = l + 1;
        if (l != k) {
          const int64 ISWAP = KACTIV[l - 1];
          KACTIV[l - 1] = i;
          KACTIV[k - 1] = ISWAP;
        }
      }
    }
  }

  if (VERTEX) {
    // Temporary bounds on the free variables with the largest rows of Z
    // until Z is empty.
    const int64 NZADD = NZ;
    // NZADD is taken before the loop because each fix lowers NZ by one.
    for (int64 IARTIF = 1; IARTIF <= NZADD; ++IARTIF) {
      int64 JADD;
      if (UNITQ) {
        // With Q the identity no transformation is needed, so the last free variable in KX is
        // fixed just by shrinking NFREE.
        JADD = KX[NFREE - 1];
      } else {
        real ROWMAX = 0;
        int64 IFIX = NFREE;
        for (int64 i = 1; i <= NFREE; ++i) {
          // Norm of row i of ZY over the first NZ columns, the part that spans Z.
          const real RNORM = DNRM2(NZ, zy.ptr(i, 1), LDQ);
          if (ROWMAX < RNORM) {
            ROWMAX = RNORM;
            // The strict comparison keeps the first of equal norms, and all-zero rows leave IFIX =
            // NFREE.
            IFIX = i;
          }
        }
        JADD = KX[IFIX - 1];
        // RTMAX is passed in place of CONDMX as the condition limit.
        QPADDC(UNITQ, INFORM, IFIX, 0, JADD, NACTIV, NZ, NFREE, NRANK, NRES, NGQ, N, LDA, LDQ, LDR, LDT, KX, RTMAX, A,
               R, T, RES, GQ, ZY, W, C, S);
      }
      NFREE = NFREE - 1;
      NZ = NZ - 1;
      NARTIF = NARTIF + 1;
      ISTATE[JADD - 1] = 4;
    }
  }

  // NREJTD counts the rows up to K2 that are not in the factors after the loop.
  NREJTD = K2 - NACTIV;
}

// ------------------------------------------------------------------ QPONWS
void QPONWS(bool LINOBJ, bool& ROWERR, bool UNITQ, int64 NCLIN, int64 NACTIV, int64 NFREE, int64 NRANK, int64 NZ,
            int64 N, int64 /*NCTOTL*/, int64 LDQ, int64 LDA, int64 LDR, int64 LDT, const int64* ISTATE,
            const int64* KACTIV, const int64* KX, int64& JMAX, real& ERRMAX, real& CTX, real& XNORM, const real* A,
            real* AX, const real* BL, const real* BU, const real* CQ, real* RES, const real* RES0,
            const real* FEATOL, const real* R, const real* T, real* X, const real* ZY, real* P, real* WORK) {
  const Mat a(const_cast<real*>(A), "A", LDA, N);
  const Mat r(const_cast<real*>(R), "R", LDR, N);

  // States 2 and 3 go to BU and other fixed states to BL; temporary fixes (state 4) keep their
  // current values.
  for (int64 k = NFREE + 1; k <= N; ++k) {
    const int64 j = KX[k - 1];
    const int64 s = ISTATE[j - 1];
    if (s != 4) X[j - 1] = (s >= 2) ? BU[j - 1] : BL[j - 1];
  }

  JMAX = 1;
  ERRMAX = 0;
  real TOL = 0;
  // A second correction runs only when the first leaves some working-set row off by more than its
  // tolerance.
  for (int64 KTRY = 1; KTRY <= 2; ++KTRY) {
    if (NACTIV > 0) {
      // The least-change correction: T y = (bound - row value), x += Y y.
      for (int64 i = 1; i <= NACTIV; ++i) {
        const int64 k = KACTIV[i - 1];
        const int64 j = N + k;
        const real BND = (ISTATE[j - 1] == 2) ? BU[j - 1] : BL[j - 1];
        // WORK(i) is the residual of the i-th working-set row. T's triangle starts at column NZ+1,
        // hence T + NZ*LDT below.
        WORK[i - 1] = BND - DDOT(N, a.ptr(k, 1), LDA, X, 1);
      }
      QPRTSV(1, LDT, NACTIV, T + NZ * LDT, WORK);
      LAFILL(N, 0.0Q, P, 1);
      // y fills positions NZ+1..NZ+NACTIV of P and the Z part stays zero, so the step is Y y.
      DCOPY(NACTIV, WORK, 1, P + NZ, 1);
      QPZYMV(2, N, NZ, NFREE, LDQ, UNITQ, KX, P, ZY, WORK);
      DAXPY(N, 1.0Q, P, 1, X, 1);
    }
    XNORM = DNRM2(N, X, 1);
    // AX is recomputed even when NACTIV is 0, so the caller sees A*x at the final point.
    if (NCLIN > 0) DGEMV("N", NCLIN, N, 1.0Q, A, LDA, X, 1, 0.0Q, AX, 1);
    if (NACTIV == 0) break;
    for (int64 i = 1; i <= NACTIV; ++i) {
      const int64 k = KACTIV[i - 1];
      const int64 j = N + k;
      WORK[i - 1] = (ISTATE[j - 1] >= 2) ? BU[j - 1] - AX[k - 1] : BL[j - 1] - AX[k - 1];
    }
    // IDAMAX gives the first index of largest magnitude; that row's own tolerance decides
    // acceptance.
    JMAX = IDAMAX(NACTIV, WORK, 1);
    ERRMAX = fort::abs(WORK[JMAX - 1]);
    TOL = FEATOL[N + KACTIV[JMAX - 1] - 1];
    if (ERRMAX <= TOL) break;
  }
  // ROWERR is true only when both tries leave a row off; with an empty working set it is false.
  ROWERR = NACTIV > 0 && ERRMAX > TOL;

  if (LINOBJ || NRANK > 0) {
    DCOPY(N, X, 1, P, 1);
    // P = Q'x, from which c'x and R*(Q'x) follow because CQ and R belong to the transformed
    // variables.
    QPZYMV(6, N, NZ, NFREE, LDQ, UNITQ, KX, P, ZY, WORK);
  }
  CTX = 0;
  if (LINOBJ) CTX = DDOT(N, CQ, 1, P, 1);
  if (NRANK > 0) {
    // RES = RES0 - R*(Q'x), using R's triangle and skipping zero components.
    DCOPY(NRANK, RES0, 1, RES, 1);
    for (int64 j = 1; j <= N; ++j)
      if (P[j - 1] != 0) DAXPY(fort::min(j, NRANK), -P[j - 1], r.ptr(1, j), 1, RES, 1);
  }

  if (DEBUGLS && ILSDBG(2) > 0) {
    detail::qp_print("(/' //QPONWS// Variables after refinement ... ')");
    detail::qp_print_values("(5G12.3)", 5, N, X, 1);
  }
}

// ------------------------------------------------------------------ QPFEAS
void QPFEAS(int64 N, int64 NCLIN, const int64* ISTATE, real BNDINF, real& CNORM, real& ERRMAX, int64& JMAX,
            int64& NVIOL, const real* AX, const real* BL, const real* BU, const real* FEATOL, const real* X,
            real* WORK) {
  const real BIGLOW = -BNDINF;
  const real BIGUPP = BNDINF;
  NVIOL = 0;
  for (int64 j = 1; j <= N + NCLIN; ++j) {
    const real FEASJ = FEATOL[j - 1];
    const int64 IS = ISTATE[j - 1];
    real RES = 0;
    // A constraint temporarily fixed or marked violated has no residual here.
    if (IS >= 0 && IS <= 3) {
      const real CON = (j <= N) ? X[j - 1] : AX[j - N - 1];
      // FEASJ serves as both the counting and the returning tolerance, so any violation beyond
      // FEASJ is the residual returned.
      RES = detail::constraint_residual(CON, BL[j - 1], BU[j - 1], IS, FEASJ, FEASJ, BIGLOW, BIGUPP, NVIOL);
    }
    WORK[j - 1] = RES;
  }
  // JMAX is the first constraint of largest residual magnitude; when all residuals are zero it is
  // 1.
  JMAX = IDAMAX(N + NCLIN, WORK, 1);
  ERRMAX = fort::abs(WORK[JMAX - 1]);
  if (DEBUGLS && ILSDBG(1) > 0)
    detail::qp_print("(/' //QPFEAS//  The maximum violation is ',1PD14.2,' in ','constraint',I5)", ERRMAX, JMAX);
  // CNORM is the two-norm over all N + NCLIN residuals.
  CNORM = DNRM2(N + NCLIN, WORK, 1);
}

}  // namespace SQP
