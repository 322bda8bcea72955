// The major iterations of the SQP optimiser.
//
// Each major iteration solves a QP subproblem for a search direction
// (sqp_major_subproblem.h, with its start point from sqp_major_startpoint.h),
// measures the violations at the current point (sqp_major_violations.h), forms
// the merit function with nonlinear constraints (sqp_major_merit.h), tests for
// convergence and writes the log (sqp_major_log.h), bounds the step and runs the
// line search (sqp_major_linesearch.h, with the step searches of
// sqp_major_stepsearch.h), obtains the gradients at the new point (by the
// caller's routines and, for elements they leave unset, by differences:
// sqp_major_fdiff.h), updates the Hessian factor (sqp_major_bfgs.h) and rebuilds
// it when its condition has grown too large (sqp_major_reset.h).
//
// Names. Some settings and arguments of the major iterations are also known by
// a second spelling; the code uses one name for each throughout (the other
// spelling on the right):
//
//   INFBND      infinite bound size            BNDINF
//   INFSTEP     infinite step size             STPINF
//   CRSHTOL     crash tolerance                CRSTOL
//   RNKTOL      rank tolerance of the QP       RPRMLS(7)
//   CDIFINT     central difference interval    CDIFIN
//   DIFINT      forward difference interval    FDIFIN
//   DIFMODE     how intervals are chosen       FDMODE
//   EPS33, EPS80, EPS90   powers of eps        EPSPW3, EPSPW8, EPSPW9
//   RECIPEPS    1/eps, the penalty limit       RHOLIM
//   DEBUGNP, DEBUGCM, DEBUGLS  debug switches  NPDBG, CMDBG, LSDBG
//   MACHCONST   machine-constant array         MCHCON
//   NQ          leading dimension of ZY        LDQ
//   NTROWS      leading dimension of T         LDT
//   NNAMES      length of the names array      NAMLEN
//   LDJACU      leading dimension of CJACU     LDCJU
//   CJACU, GRADU   the caller's derivative arrays   UJAC, UGRAD
//   MAJITS      major iteration count          ITER
//   IWORK, WORK, LWORK   the workspaces        IW, W, LENW; NW
//   CONVTS      the two convergence tests      OPTFLG
//   HHSCAL, CNORMS   work of the factor reset  WRK1, RES0
//   option slots by name: MAJPRINT IPRMNP(11), MINPRINT IPRMLS(7), MAJITLIM
//   IPRMNP(2), MAJDBGIT IPRMNP(1), DERLEVEL IPRMNP(9), NNLVAR IPRMNP(14),
//   STEPLIM RPRMNP(3), FUNPREC RPRMNP(4), LSTOL RPRMNP(5), OPTMTOL RPRMNP(7),
//   CONDLIM RPRMNP(8)
//
// Partitions of the workspace are taken from the location tables under the
// names of the arrays they hold: the driver's RPQ, RPQ0, HPQ, GQ and WRK1 are
// the QP solver's RES, RES0, GQ, CQ and WRK; RPQ0 also serves as the work of
// the factor reset.
#pragma once

#include "optimiser/sqp_settings.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace SQP {

// Result codes of the major iterations (a negative code is the MODE with which
// a caller's routine asked to stop).
inline constexpr int64 NP_OPTIMAL = 0;     // converged
inline constexpr int64 NP_ACCURACY = 1;    // optimal, but the line search could not improve further
inline constexpr int64 NP_INFEASIBLE = 3;  // the nonlinear constraints could not be satisfied
inline constexpr int64 NP_ITERLIMIT = 4;   // major iteration limit reached
inline constexpr int64 NP_NOIMPROVE = 6;   // the point cannot be improved upon

// The summary of the current major iteration handed to the log: 1 "M" the
// update was modified, 2 "I" the subproblem was infeasible, 3 "C" central
// differences in use, 4 "L" the step exceeded the step limit, 5 "R" the
// Hessian factor was rebuilt. Kept between calls, blanked at the start of each.
inline char LSUMRY[5] = {' ', ' ', ' ', ' ', ' '};
// The two convergence tests of the last iteration: the projected gradient is
// small, no constraint is violated.
inline bool CONVTS[2] = {false, false};

// Runs the major iterations from a point X that satisfies the bounds and linear
// constraints, with OBJF, GRAD (and C, CJAC), AX and XNORM at X, Q'GRAD in the
// partition GQ, the multiplier estimates CMUL set and R the current factor
// (columns in the order of Q = (Z Y)). Stops when the point is optimal (or a
// Kuhn-Tucker point to eps**0.8), when the subproblems stay infeasible, when
// the line search fails, at the iteration limit MAJITLIM, or when a caller's
// routine asks to stop; INFORM is one of the codes above. On return X, OBJF,
// GRAD, the working set and R belong to the last point, CLAMDA holds the
// multipliers of the last subproblem by constraint number, and the print
// levels are as on entry. AQP holds the linear rows (leading dimension LDAQP)
// and, with nonlinear constraints, receives the Jacobian at each subproblem.
void SQMAJR(bool NAMED, const fort::FChar<8>* NAMES, bool& UNITQ, int64& INFORM, int64& MAJITS, int64 N, int64 NCLIN,
            int64 NCNLN, int64 NCTOTL, int64& NACTIV, int64& NFREE, int64& NZ, int64 LDCJ, int64 LDJACU,
            int64 LDAQP, int64 LDR, int64& NFUN, int64& NGRAD, int64* ISTATE, int64* KACTIV, int64* KX, real& OBJF,
            real& FDNORM, real& XNORM, CONFUN_T CONFUN, OBJFUN_T OBJFUN, real* AQP, real* AX, const real* BL,
            const real* BU, real* C, real* CJAC, real* CJACU, real* CLAMDA, const real* FEATOL, real* GRAD,
            real* GRADU, real* R, real* X, int64* IWORK, real* WORK, int64 LWORK, int64* IUSER, real* USER);

namespace detail {
// Clears the state the major iterations keep between calls (part of the
// optimiser's reset).
void reset_major_iterations();
}  // namespace detail

}  // namespace SQP
