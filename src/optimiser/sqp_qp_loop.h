// The active-set loop of the QP solver, for the feasible-point problem
// ("FP problem": a point within the bounds and general rows, minimising the
// weighted sum of infeasibilities) and for the QP subproblems (phase 1 finds a
// feasible point, phase 2 minimises c'x + (1/2)||r(x)||^2).
#pragma once

#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace SQP {

// Result codes of QPLOOP.
inline constexpr int64 QP_OPTIMAL = 0;     // stationary point, nothing to delete
inline constexpr int64 QP_WEAK = 1;        // weak minimum of a QP
inline constexpr int64 QP_UNBOUNDED = 2;   // the step reached the infinite step size
inline constexpr int64 QP_INFEASIBLE = 3;  // no feasible point found
inline constexpr int64 QP_ITERLIMIT = 4;   // iteration limit reached
inline constexpr int64 QP_CYCLING = 5;     // more than 50 consecutive stalled steps

// Runs the iterations from the working set, factors and point given until a
// stationary point of the current phase where no constraint is to be deleted,
// or until an iteration limit, an unbounded direction or stalling stops it.
// The partitions of W come from the location table LOCQPW (row norms, A*p, p,
// RES and RES0, HZ, GQ and CQ, multipliers, T, ZY, weights, scratch); limits,
// tolerances and print levels from the option store. CLAMDA receives the
// multipliers by constraint number.
void QPLOOP(std::string_view PRBTYP, bool NAMED, const fort::FChar<8>* NAMES, bool LINOBJ, bool& UNITQ,
            int64& INFORM, int64& ITER, int64 JINF, int64 NCLIN, int64 NCTOTL, int64& NACTIV, int64& NFREE,
            int64 NRANK, int64& NZ, int64& NRZ, int64 N, int64 LDA, int64 LDR, int64* ISTATE, int64* KACTIV,
            int64* KX, real& CTX, real& SSQ, real SSQ1, real& SUMINF, int64& NUMINF, real& XNORM, const real* BL,
            const real* BU, const real* A, real* CLAMDA, real* AX, const real* FEATOL, real* R, real* X, real* W);

}  // namespace SQP
