// Evaluation of a spline held in B-spline form (knots and one coefficient per
// B-spline) by the recurrence of de Boor.
//
// DBSPEV is the entry the density correlations call; DINTRV (interval search)
// and DBSPVN (the B-splines that are nonzero on an interval) serve it and are
// exposed for tests. Arrays are passed as pointers to their first element and
// are read with 1-based indices: T(1..N+K), A(1..N).
#pragma once

#include "platform/real.h"

namespace SPLINE_ROUTINES {

// The value at X of the spline of order K with N coefficients A and the N + K
// non-decreasing knots T; defined for T(K) <= X <= T(N+1) (at T(N+1) the
// left-hand limit). K < 1, N < K, X outside that range, or no left-hand limit
// at the end knot: message on the error unit and the run ends.
real DBSPEV(const real* T, const real* A, int64 N, int64 K, real X);

// Interval search in the m knots XT for x, starting from the index `start`
// (read and updated in place). MFLAG 0: XT(ILEFT) <= x < XT(ILEFT+1);
// MFLAG -1: x < XT(1), ILEFT 1; MFLAG 1: x >= XT(m), ILEFT m.
void DINTRV(const real* XT, int64 m, real x, int64& start, int64& ILEFT, int64& MFLAG);

// The values VNIKX(1..JHIGH) of the B-splines of order JHIGH nonzero on
// [T(ILEFT), T(ILEFT+1)] at X. INDEX 1 starts at order 1; INDEX 2 continues
// from `order` (the order reached by an earlier call with the same X, ILEFT and
// WORK). WORK holds 2K reals: right differences, then left differences.
// A failed argument check: message on the error unit and the run ends.
void DBSPVN(const real* T, int64 JHIGH, int64 K, int64 INDEX, real X, int64 ILEFT, real* VNIKX, real* WORK,
            int64& order);

// The interval kept between evaluations, shared by every spline (a hint of
// where the next search starts; results never depend on it).
inline int64 iSavedInterval = 1;

void reset_state();

}  // namespace SPLINE_ROUTINES
