// Run-wide settings and state shared by the QP solver, the major iterations and
// the optimiser's driver: the option store, the powers of the machine precision
// and the line search's spacing taken from one of them, the debug switches and
// levels, the dimensions and location tables of the workspace, and the
// condition measures of the working-set and Hessian factors.
//
// All of it lives for the whole run and is single: two solves must not run at
// once. The driver sets most of it at the start of every call; the QP routines
// read it and keep DTMAX/DTMIN current. reset_settings() puts everything back to
// the state before the first call (used by tests to start clean).
#pragma once

#include <cstdint>

#include "platform/real.h"

namespace SQP {

// Reports a slot index outside 1..n and aborts (bounds-checked builds).
[[noreturn]] void slot_fault(int64 k, int64 n);

// A fixed set of numbered slots, indexed from 1 like the option arrays they model.
template <class T, int64 N>
struct Slots {
  T v[N] = {};
  T& operator()(int64 k) {
#ifdef ERAZ_BOUNDS_CHECK
    if (k < 1 || k > N) slot_fault(k, N);
#endif
    return v[k - 1];
  }
  const T& operator()(int64 k) const {
#ifdef ERAZ_BOUNDS_CHECK
    if (k < 1 || k > N) slot_fault(k, N);
#endif
    return v[k - 1];
  }
  static constexpr int64 size() { return N; }
};

// The value that marks an option slot as not set.
inline constexpr int64 UNSET = -11111;

// ------------------------------------------------------------ option store
// Live arrays and the copies the driver saves at the start of a call and puts
// back at its end, so that defaults never outlive the call that chose them.
inline Slots<int64, 30> IPRMLS;   // integer options of the QP (minor) level
inline Slots<real, 30> RPRMLS;    // real options of the QP level and of bounds
inline Slots<int64, 30> IPRMNP;   // integer options of the SQP (major) level
inline Slots<real, 30> RPRMNP;    // real options of the SQP level
inline Slots<int64, 30> IPRMLS0;
inline Slots<real, 30> RPRMLS0;
inline Slots<int64, 30> IPRMNP0;
inline Slots<real, 30> RPRMNP0;

// Named slots of IPRMLS.
inline int64& QPDBGIT = IPRMLS.v[0];    // iteration from which QP debug output starts
inline int64& QPFPLIM = IPRMLS.v[1];    // iteration limit of the feasibility phase
inline int64& MINITLIM = IPRMLS.v[2];   // minor iteration limit
inline int64& STARTMODE = IPRMLS.v[3];  // 0 cold, 1 warm, 2 hot
inline int64& MINDEBUG = IPRMLS.v[4];   // minor debug level (digits fill ILSDBG)
inline int64& MINPRINT = IPRMLS.v[6];   // minor (QP) print level
inline int64& NVAROPT = IPRMLS.v[7];
inline int64& NLINOPT = IPRMLS.v[8];
inline int64& PROBNUM = IPRMLS.v[9];

// Named slots of IPRMNP.
inline int64& MAJDBGIT = IPRMNP.v[0];
inline int64& MAJITLIM = IPRMNP.v[1];
inline int64& VFYOBJ1 = IPRMNP.v[2];
inline int64& VFYOBJ2 = IPRMNP.v[3];
inline int64& VFYCON1 = IPRMNP.v[4];
inline int64& VFYCON2 = IPRMNP.v[5];
inline int64& MAJDEBUG = IPRMNP.v[6];
inline int64& HESSOPT = IPRMNP.v[7];
inline int64& DERLEVEL = IPRMNP.v[8];
inline int64& VFYLEVEL = IPRMNP.v[9];
inline int64& MAJPRINT = IPRMNP.v[10];
inline int64& NNLOBJ = IPRMNP.v[11];
inline int64& NNLJAC = IPRMNP.v[12];
inline int64& NNLVAR = IPRMNP.v[13];
inline int64& NNLCON = IPRMNP.v[14];

// Named slots of RPRMLS.
inline real& INFBND = RPRMLS.v[0];    // bounds of this size or more are absent
inline real& INFSTEP = RPRMLS.v[1];   // a step of this size or more is unbounded
inline real& LOWBND = RPRMLS.v[2];
inline real& UPPBND = RPRMLS.v[3];
inline real& CRSHTOL = RPRMLS.v[4];   // crash tolerance
inline real& LINFEAS = RPRMLS.v[5];   // feasibility tolerance of the linear constraints
inline real& RNKTOL = RPRMLS.v[6];    // rank tolerance of the QP solver (0 during a solve)

// Named slots of RPRMNP.
inline real& CDIFINT = RPRMNP.v[0];
inline real& NLFEAS = RPRMNP.v[1];
inline real& STEPLIM = RPRMNP.v[2];
inline real& FUNPREC = RPRMNP.v[3];
inline real& LSTOL = RPRMNP.v[4];
inline real& DIFINT = RPRMNP.v[5];
inline real& OPTMTOL = RPRMNP.v[6];
inline real& CONDLIM = RPRMNP.v[7];

// ------------------------------------------------------------ constants of a call
// Powers of the machine precision and its reciprocal, set at every call.
inline real EPS33 = 0;
inline real EPS50 = 0;
inline real EPS80 = 0;
inline real EPS90 = 0;
inline real RECIPEPS = 0;

// The spacing tolerance of the line search, relative and absolute alike:
// trial steps whose points lie less than LINE_SEARCH_SPACING() * (1 + |x|)
// apart (x the variables where the search starts) count as one: the search
// takes no step shorter than that. eps^0.8, eps the machine precision, as
// every call of SQPMIN sets it (EPS80 above).
inline real LINE_SEARCH_SPACING() { return EPS80; }

// The print (advisory) unit of every listing, message and debug record.
inline int64 NOUT = 6;

// Dimensions of the working-set factors in the workspace: the order and leading
// dimension of ZY, the leading dimension and column count of T (1 when there
// are no general constraints), and the declared length of the names array.
inline int64 NQ = 1;
inline int64 NTROWS = 1;
inline int64 NTCOLS = 1;
inline int64 NNAMES = 1;

// ------------------------------------------------------------ debug output
// Switches of the QP routines, of the ratio test and of the major iterations,
// and their levels (element k is the k-th decimal digit of the debug option).
inline bool DEBUGLS = false;
inline bool DEBUGCM = false;
inline bool DEBUGNP = false;
inline Slots<int64, 5> ILSDBG;
inline Slots<int64, 5> ICMDBG;
inline Slots<int64, 5> INPDBG;

// ------------------------------------------------------------ factor state
// Largest and smallest diagonal magnitude of the working-set factor T.
inline real DTMAX = 0;
inline real DTMIN = 0;
// Largest row norm of the general-constraint matrix.
inline real ASIZE = 0;
// Hessian factor R: bound on its condition (square root of the option), its
// Frobenius norm and its largest and smallest diagonal magnitudes.
inline real RCNDBD = 0;
inline real RFROBN = 0;
inline real DRMAX = 0;
inline real DRMIN = 0;

// ------------------------------------------------------------ derivatives
inline int64 DIFMODE = 0;   // 0 intervals computed, 1 one interval given, 2 per-variable intervals
inline int64 NJMISS = 0;    // Jacobian elements the constraint routine left unset

// ------------------------------------------------------------ workspace map
// Start positions of the partitions of the real work array (and of the integer
// work array), as the workspace map records them before a solve.
inline Slots<int64, 20> LOCQPW;
inline Slots<int64, 30> LOCSQPW;

// ------------------------------------------------------------ major iterations
// How the major iterations obtain missing derivatives: 0 no differences,
// 1 forward differences, 2 second-order differences (for the rest of a call,
// once forward differences proved too coarse).
inline int64 DIFLEV = 0;

// The penalty scheme of the merit function (nonlinear constraints only): the
// factor of its penalty term, the norm of the penalty parameters, the damping
// factor of their update and whether their norm last went up. The major
// iterations set them to 1, 0, 1 and true before their first iteration.
inline real SCALE = 1;
inline real RHONRM = 0;
inline real RHOFAC = 1;
inline bool RHOUP = true;

// ------------------------------------------------------------ user routines
// The caller's objective: MODE 0 asks for the value, 1 for the gradient, 2 for
// both; a negative MODE on return asks the optimiser to stop. Gradient
// elements left at -11111 are estimated by differences.
using OBJFUN_T = void (*)(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRD, int64 NSTATE,
                          int64* IUSER, real* USER);
// The caller's nonlinear constraints: the values of the constraints I with
// NEEDC(I) > 0 and, for MODE 1 or 2, their rows of the Jacobian (leading
// dimension LDCJ); MODE as for the objective.
using CONFUN_T = void (*)(int64& MODE, int64 NCNLN, int64 N, int64 LDCJ, const int64* NEEDC, const real* X,
                          real* C, real* CJAC, int64 NSTATE, int64* IUSER, real* USER);

// Puts every setting above back to its state before the first call of the run.
void reset_settings();

}  // namespace SQP
