// The function the optimiser minimises: the total Gibbs energy of the system
// whose amounts are the optimiser's variables, and its analytic gradient; and
// the constraint routines of a problem without nonlinear constraints.
//
// The user arrays, filled by the optimiser call loop before the first call of
// every try and passed through the optimiser unchanged:
//
//   USER(1..6)    RH, T (K), P (atm), V (m3), 0 (not read), PivotPoint
//                 (1.1 x the feasibility tolerance of the try: the smallest
//                 amount the objective uses unchanged)
//   IUSER(1)      the water option OPTIONS_SPECIES(5, 1): 1 a fixed relative
//                 humidity, 2 to 4 a given total of water
//   IUSER(2)      the call loop's action code (0 before the first call)
//   IUSER(3..551) LIST_VARIABLES: element 3 + 61 (t - 1) + j holds
//                 LIST_VARIABLES(t, j), t = 1..9, j = 0..60
//
// Variable k of X is the k-th species of LIST_VARIABLES taken type by type
// (1 to 9) in list order; its amount is n = (x - VSCALE(k)) / DSCALE(k).
//
// Besides OBJF and OBJGRAD every evaluation leaves the amounts of the variables
// in MOLES_SPECIES_WORK, the activity coefficients of each liquid phase with a
// positive total in ACTCOEFFS_SPECIES_WORK, the count nCall and the three
// parts ObjFuncLiquid, ObjFuncSolids, ObjFuncGas (CONTROLANDDIAGNOSTICS).
#pragma once

#include "activity/actcoeffcalcs_routines.h"
#include "platform/real.h"

namespace OBJFUN {

// The activity coefficients of a liquid phase that the objective and the
// water-content problem use: the mixture model. Tests may install another
// entry with the same contract, and restore this one.
inline ACTCOEFFCALCS_ROUTINES::ACTIVITY_ENTRY ActivityCoeffs = &ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS;

// The user arrays' sizes.
inline constexpr int64 kUserSize = 6;
inline constexpr int64 kIUserSize = 551;

// MODE 0: the value only; 1: the gradient only; 2: both; any other MODE sets
// neither but still evaluates the amounts, totals and activity coefficients.
// MODE is returned unchanged. The first evaluation of a try (nCall becomes 1)
// takes the user arrays and computes the standard Gibbs energies and water
// factors of the variables, which every later evaluation of the try reuses; a
// variable without a Gibbs energy in the model is a fatal error then. An
// amount below PivotPoint (any type but the pure solids) is replaced by the
// exponential of the series of its logarithm about PivotPoint, with a warning
// on the error unit in the "file" setting.
void OBJFUN(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRAD, int64 NSTATE, int64* IUSER, real* USER);

// How the objective takes the air's term, n_air RT ln(p_air). False: ln of
// n_air / (n_air + n_gases) times the pressure left to the air, the form of
// every first try, whose results stand digit for digit. True: ln of that
// pressure less ln(1 + n_gases / n_air), which changes by the gases' own
// amounts where these lie some thirty orders below the air, instead of by
// the rounding of n_air + n_gases: the tries after a failed one, where the
// optimiser works down to such amounts. The call loop sets it before a try.
inline bool AirTermToTheLastGas = false;

// The objective over RT at the amounts MOLES_SPECIES_WORK holds, with the
// variables, temperature and conditions of the last try and the air's term in
// the form of the later tries: two results of one problem evaluated by it,
// one after the other, compare exactly. It refreshes ACTCOEFFS_SPECIES_WORK
// at those amounts and leaves nCall and the three parts alone. Valid only
// after an evaluation of the problem's objective.
real VALUE_AT_WORK_STATE();

// Back to the start of a run.
void reset_state();

}  // namespace OBJFUN

namespace CONFUN {

// The nonlinear constraints of the equilibrium problem: there are none, so it
// reads and writes nothing (the optimiser never calls it with NCNLN = 0).
void CONFUN(int64& MODE, int64 NCNLN, int64 N, int64 LDCJ, const int64* NEEDC, const real* X, real* C, real* CJAC,
            int64 NSTATE, int64* IUSER, real* USER);

// The same for an optimiser that takes the Jacobian in sparse form (its
// non-zero count NNZJAC); nothing calls it.
void CONFUN_SPARSE(int64& MODE, int64 NCNLN, int64 N, int64 NNZJAC, const int64* NEEDC, const real* X, real* C,
                   real* CJAC, int64 NSTATE, int64* IUSER, real* USER);

}  // namespace CONFUN
