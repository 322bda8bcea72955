// The working set of the QP solver and its factorisation.
//
// The working set holds bounds (fixed variables) and general rows. With the
// variables in the order KX (free first), the general rows of the working set
// restricted to the free variables (A_w, NACTIV x NFREE) are factorised as
//
//     A_w * Q_F = ( 0  T ),   Q = ( Z  Y ),
//
// Q_F orthogonal (held in ZY, leading dimension LDQ, unless UNITQ says it is the
// identity) and T reverse-triangular: t(i,j) = T(i, NZ+j) is zero for
// i + j <= NACTIV, so its diagonal runs along the anti-diagonal of the block
// in columns NZ+1..NFREE of the array T (leading dimension LDT). Z, the first
// NZ = NFREE - NACTIV columns, spans the null space of A_w. An upper-triangular
// factor R (NRANK rows) has its columns ordered like Q's; the vectors GQ
// (transformed gradients, rows in Q's column order) and RES (right-hand sides
// carried with R's rows) follow every rotation of Q's columns and R's rows.
//
// Every update is a sequence of plane rotations (x, y) -> (c*x + s*y, c*y - s*x),
// or a permutation while Q is the identity, so Q stays orthogonal without being
// recomputed. The largest and smallest magnitudes of T's diagonal are kept in
// DTMAX and DTMIN (shared settings) as the condition estimate of T.
//
// Arrays are passed by their first element, indexed from 1 and stored by
// columns; GQ and RES hold NGQ and NRES columns of length N.
#pragma once

#include "platform/real.h"

namespace SQP {

// Products with Q, its parts or their transposes, in place on V (N elements):
// 1 Zv, 2 Yv, 3 Qv (results in the natural order of the variables; modes 1 and
// 2 read V(1..NZ) and V(NZ+1..N) in Q's column order); 4 Z'v, 5 Y'v, 6 Q'v,
// 7 the free part of Y'v, 8 Q_F'v (read in the natural order, written in Q's
// column order to V(1..NZ), V(NZ+1..N), V(1..N), V(NZ+1..NFREE), V(1..NFREE)).
// WRK (N) is scratch.
void QPZYMV(int64 MODE, int64 N, int64 NZ, int64 NFREE, int64 LDQ, bool UNITQ, const int64* KX, real* V,
            const real* ZY, real* WRK);

// Solves T x = y (MODE 1) or T'x = y (any other MODE) for the NT x NT
// reverse-triangular T whose first column starts at T; Y is overwritten by x.
void QPRTSV(int64 MODE, int64 LDT, int64 NT, const real* T, real* Y);

// Adds a bound (JADD <= N: the free variable at position IFIX of KX becomes
// fixed) or the general row IADD of A to the factorisation. The caller then
// updates the counts, KACTIV and ISTATE. A general row that would make the
// condition estimate of T reach CONDMX (or overflow) is refused with INFORM = 1
// and nothing changed; a bound is always taken in, INFORM = 1 then only reports
// the condition. INFORM is not written when the working set has no general row
// after the addition. W, C, S (N) are work vectors.
void QPADDC(bool& UNITQ, int64& INFORM, int64 IFIX, int64 IADD, int64 JADD, int64 NACTIV, int64 NZ, int64 NFREE,
            int64 NRANK, int64 NRES, int64 NGQ, int64 N, int64 LDA, int64 LDQ, int64 LDR, int64 LDT, int64* KX,
            real CONDMX, const real* A, real* R, real* T, real* RES, real* GQ, real* ZY, real* W, real* C, real* S);

// Deletes constraint JDEL from the factorisation: a general row (JDEL > N, row
// KDEL of T), a bound (JDEL <= N, the fixed variable at position NZ + KDEL of
// KX), or, for JDEL <= 0, the artificial constraint that holds column -JDEL of Z
// back. Updates the factors, KX, KACTIV and the counts; the caller updates
// ISTATE. C, S (N) are work vectors.
void QPDELC(bool UNITQ, int64 N, int64& NACTIV, int64& NFREE, int64 NRES, int64 NGQ, int64& NZ, int64& NRZ,
            int64 LDA, int64 LDQ, int64 LDR, int64 LDT, int64 NRANK, int64 JDEL, int64 KDEL, int64* KACTIV,
            int64* KX, const real* A, real* RES, real* R, real* T, real* GQ, real* ZY, real* C, real* S);

// Interchanges columns I < J of the NRANK x N upper-trapezoidal R and restores
// its form by rotations from the left, which are applied to the rows of the
// N x NU matrix U as well. C, S (N) are work vectors.
void QPRCOL(int64 N, int64 NU, int64 NRANK, int64 LDR, int64 I, int64 J, real* R, real* U, real* C, real* S);

// R := the upper-triangular factor of R + v*w' over its first J = min(LENV,
// NRANK) rows, by two sweeps of rotations also applied to the N x NU matrix U.
// On return V(1..J-1) = 0 and V(J..N) holds the new row J of R. Nothing is
// done when NRANK or LENV is not positive.
void QPRK1U(int64 N, int64 NU, int64 NRANK, int64 LDR, int64 LENV, int64 LENW, real* R, real* U, real* V,
            const real* W);

}  // namespace SQP
