// Setting up a solve of the QP solver: the input check, the initial working
// set (the crash), its factorisation (ordering of the fixed variables, then the
// general rows), and moving the point onto the working set; with the check of
// the constraints at a point that the core loop uses to decide on refinement.
#pragma once

#include "platform/ftext.h"
#include "platform/real.h"

namespace SQP {

// Counts in NERROR (and reports on NOUT) a workspace shorter than needed, a KX
// that is not a permutation of 1..N (only when KXGIVN), every lower bound above
// its upper bound, and on a warm start every ISTATE outside -2..4. A negative
// MSGLVL silences the workspace and KX messages only. NAMES (used when NAMED)
// label the constraints in the bound messages.
void QPCHKI(int64& NERROR, int64 MSGLVL, bool COLD, bool KXGIVN, int64 LIWORK, int64 LWORK, int64 LITOTL,
            int64 LWTOTL, int64 N, int64 NCLIN, int64 NCNLN, const int64* ISTATE, int64* KX, bool NAMED,
            const fort::FChar<8>* NAMES, int64 LENNAM, const real* BL, const real* BU, const real* X);

// Chooses the initial working set: on a cold start the equalities, then the
// bounds the point nearly meets or violates (variables N down to 1), then the
// general rows it nearly meets (the smallest relative residual first); on a
// warm start the states given in ISTATE (out-of-range states dropped). With
// VERTEX, free variables are then fixed at their current values (state 4)
// until the working set has N members. WX is the point with the working-set
// bounds imposed; AX gets A*WX for the rows left free (cold start, room left).
void QPINWS(bool COLD, bool VERTEX, int64 NCLIN, int64 NCTOTL, int64& NACTIV, int64& NARTIF, int64& NFREE, int64 N,
            int64 LDA, int64* ISTATE, int64* KACTIV, real BNDINF, real CRSTOL, const real* A, real* AX,
            const real* BL, const real* BU, real* X, real* WX, real* WORK);

// Orders KX free variables first and the variables with ISTATE > 0 last, the
// factors following: by interchanges (with column interchanges of R) when R is
// absent or of full rank, otherwise by adding each fixed variable as a bound.
// On return NZ = NFREE.
void QPORDR(bool UNITQ, int64& INFORM, int64& NZ, int64& NFREE, int64 NRANK, int64 NRES, int64 NGQ, int64 N,
            int64 LDQ, int64 LDA, int64 LDR, int64 LDT, const int64* ISTATE, int64* KX, real CONDMX, const real* A,
            real* R, real* T, real* RES, real* GQ, real* ZY, real* W, real* C, real* S);

// Adds the general rows KACTIV(K1..K2) to the factorisation one at a time; a
// row refused as dependent leaves the working set (ISTATE 0, its KACTIV entry
// negated and moved behind the accepted ones) and counts in NREJTD. With
// VERTEX the working set is then completed to a vertex by temporary bounds
// (state 4) on the free variables with the largest rows of Z. UNITQ becomes
// false when the first general row enters.
void QPADDG(bool& UNITQ, bool VERTEX, int64& INFORM, int64 K1, int64 K2, int64& NACTIV, int64& NARTIF, int64& NZ,
            int64& NFREE, int64 NRANK, int64& NREJTD, int64 NRES, int64 NGQ, int64 N, int64 LDQ, int64 LDA, int64 LDR,
            int64 LDT, int64* ISTATE, int64* KACTIV, int64* KX, real CONDMX, const real* A, real* R, real* T,
            real* RES, real* GQ, real* ZY, real* W, real* C, real* S);

// Moves x onto the working set: fixed variables onto their bounds, then at
// most two least-change corrections in the range of Y for the general rows.
// Recomputes ||x|| and A*x, and when asked c'x (LINOBJ, from CQ = Q'c) and
// RES = RES0 - R*(Q'x) (NRANK > 0). ROWERR reports a working-set row still
// off its bound by more than its tolerance (JMAX, ERRMAX: the worst one).
void QPONWS(bool LINOBJ, bool& ROWERR, bool UNITQ, int64 NCLIN, int64 NACTIV, int64 NFREE, int64 NRANK, int64 NZ,
            int64 N, int64 NCTOTL, int64 LDQ, int64 LDA, int64 LDR, int64 LDT, const int64* ISTATE,
            const int64* KACTIV, const int64* KX, int64& JMAX, real& ERRMAX, real& CTX, real& XNORM, const real* A,
            real* AX, const real* BL, const real* BU, const real* CQ, real* RES, const real* RES0,
            const real* FEATOL, const real* R, const real* T, real* X, const real* ZY, real* P, real* WORK);

// The residual of every bound and general row (WORK), the number of
// violations beyond tolerance, the largest residual magnitude (ERRMAX, at
// constraint JMAX) and the norm of all residuals.
void QPFEAS(int64 N, int64 NCLIN, const int64* ISTATE, real BNDINF, real& CNORM, real& ERRMAX, int64& JMAX,
            int64& NVIOL, const real* AX, const real* BL, const real* BU, const real* FEATOL, const real* X,
            real* WORK);

namespace detail {
// The row crash of a cold start: while the working set has room (NFIXED +
// NACTIV < N), the row i = 1..M outside it whose value V(i) lies nearest one of
// its bounds, relative to 1 + |bound| and below TOL (an absent bound counts as
// 2*TOL), joins it at that bound (ISTATE(i) 1 or 2, 2 only when the upper
// bound is strictly nearer) as general constraint KFIRST + i. BL, BU and
// ISTATE start at the first of the M rows.
void crash_rows(int64 M, const real* V, const real* BL, const real* BU, int64* ISTATE, int64 KFIRST, real TOL,
                real BIGLOW, real BIGUPP, int64 N, int64 NFIXED, int64& NACTIV, int64* KACTIV);

// The residual of one constraint of value CON, by the rule QPFEAS and the
// major iterations share: the lower bound's (BL - CON) when that bound is
// present and exceeded by more than TOLJ, else the upper bound's when present
// and exceeded by more than TOLJ, else that of the bound the state IS holds it
// at (lower for 1 or a lower violation -2 and below, 0 for a free one, upper
// otherwise). NVIOL counts a residual beyond FEASJ.
inline real constraint_residual(real CON, real BLJ, real BUJ, int64 IS, real FEASJ, real TOLJ, real BIGLOW,
                                real BIGUPP, int64& NVIOL) {
  if (BLJ > BIGLOW) {
    const real RES = BLJ - CON;
    if (RES > FEASJ) ++NVIOL;
    if (RES > TOLJ) return RES;
  }
  if (BUJ < BIGUPP) {
    const real RES = BUJ - CON;
    if (RES < -FEASJ) ++NVIOL;
    if (RES < -TOLJ) return RES;
  }
  real RES = 0;
  if (IS == 1 || IS <= -2)
    RES = BLJ - CON;
  else if (IS != 0)
    RES = BUJ - CON;
  if (fort::abs(RES) > FEASJ) ++NVIOL;
  return RES;
}
}  // namespace detail

}  // namespace SQP
