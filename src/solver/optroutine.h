// The arrays of one optimisation problem (one try of the solver): their sizes
// from the variable list, their creation at the start of a try and their
// release at its end.
//
// Sizes, for N variables, M constraint rows of capacity and K = 1:
//   LISTATE = N + M + K, LIWORK = 3N + M + 2K,
//   LWORK = 2N^2 + N*M + 20*N*K + 20N + 11M + 21K.
// Arrays, in the order created and released (message names in quotes):
//   "Dscale", "Vscale" (SCALEFACTORS_DATA, LISTATE), "Work" (LWORK), "iWork"
//   (LIWORK), "IState" (LISTATE), "CJAC" (1, N), "Clambda" (N+M+K), "R"
//   (N, N), "Bounds_Low", "Bounds_High" (N+M+K), "Lin_Constr_Array" (M, N),
//   "ObjGrad" (N), "X" (N).
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace SOLVE_ROUTINES::OPTROUTINE {

// The arrays of one try other than the scale factors, which live in
// SCALEFACTORS_DATA where the objective function sees them.
struct OptArrays {
  fort::FArray<real, 1> WORK{"Work"};
  fort::FArray<int64, 1> IWORK{"iWork"};
  fort::FArray<int64, 1> ISTATE{"IState"};
  fort::FArray<real, 2> CJAC{"CJAC"};
  fort::FArray<real, 1> CLAMBDA{"Clambda"};
  fort::FArray<real, 2> R{"R"};
  fort::FArray<real, 1> BOUNDS_LOW{"Bounds_Low"};
  fort::FArray<real, 1> BOUNDS_HIGH{"Bounds_High"};
  fort::FArray<real, 2> LIN_CONSTR_ARRAY{"Lin_Constr_Array"};
  fort::FArray<real, 1> OBJGRAD{"ObjGrad"};
  fort::FArray<real, 1> X{"X"};
};

// Row capacity M of the constraint matrix: 15 more than the larger number of
// neutral-species variables of the two liquid phases, and never less than the
// number of rows the set-up builds for the problem.
int64 NLINCONSTRMAX_FOR(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS);

// Computes LIWORK, LWORK and LISTATE for N variables, M rows of capacity and K
// nonlinear constraints, then allocates DSCALE, VSCALE and the arrays of A in
// the order above (a negative extent counts as 0; no element is set). A
// failed allocation writes its message, naming the array, the problem and the
// try NTRY, and stops the run.
void CREATEOPTARRAYS(OptArrays& A, int64 N, int64 M, int64 K, int64& LIWORK, int64& LWORK, int64& LISTATE,
                     int64 NTRY);

// Releases the arrays created by CREATEOPTARRAYS, those allocated only.
void DESTROYOPTARRAYS(OptArrays& A, int64 NTRY);

}  // namespace SOLVE_ROUTINES::OPTROUTINE
