// Activity coefficients of the user's organic neutral solutes and of the
// solvent water in one liquid phase, each solute by the model assigned to it
// for that phase (REFERENCE3: IMODELS_R, IACTEQNS_R, ACTEQNPARAS_R).
//
// The solutes are grouped by model (1 single components, 2 ZSR, 4 UNIFAC);
// each group is evaluated on the basis of water and that group alone, its
// solutes keep their activities on the basis of water and all solutes, and the
// water activity is the product of the groups' water activities.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"
#include "solutes/singlesolute_routines.h"
#include "solutes/unifac_routines.h"
#include "solutes/zsr_routines.h"

namespace OTHERACTCOEFF_ROUTINES {

// Coefficient of the solvent water (FSOLVENT) and of every solute k with
// ISOLUTES(k) = 1 (FSOLUTES(k); the others get 1) in liquid phase IPHASE
// (1 aqueous, 2 second liquid), for MOLESSOLVENT mol of water and
// MOLESSOLUTES(k) of solute k (one entry per organic compound of the run).
// ADJUSTREFSTATE true refers the solutes to infinite dilution in water; false
// to the pure liquid solute, and with every amount 0 the call asks for the
// infinite-dilution coefficient of each wanted solute by its own equation.
// Without water, water's coefficient is 1 and the solutes keep their
// activities through the amount ratios.
// Fatal: a solute with model 3; no solute with a model of 1 to 4; an
// infinite-dilution request with no solute evaluated; a coefficient <= 0.
void OTHER_ACTIVITY_COEFFS(real T, real MOLESSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                           const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES, int64 IPHASE,
                           bool ADJUSTREFSTATE);

// The models of the organic solutes the routine calls. Tests install stand-ins
// and restore these.
struct SOLUTE_MODELS {
  decltype(&SINGLESOLUTE_ROUTINES::SINGLEFROMCONC) single = &SINGLESOLUTE_ROUTINES::SINGLEFROMCONC;
  decltype(&ZSR_ROUTINES::ZSR_ACTIVITY_COEFFS) zsr = &ZSR_ROUTINES::ZSR_ACTIVITY_COEFFS;
  decltype(&UNIFAC_ROUTINES::UNIFAC_ACTIVITYCOEFFS) unifac = &UNIFAC_ROUTINES::UNIFAC_ACTIVITYCOEFFS;
};
inline SOLUTE_MODELS SoluteModels{};

// The first call of the run copies the per-compound data the models keep for
// the whole run (solute count, vSolutes, UNIFAC membership), then this is off.
inline bool lFirstCall = true;
// The phase of the previous call: the equations and parameters of the models
// are copied only when the phase changes. -99 before the first call.
inline int64 iPhaseLast = -99;

// Back to the start of a run (the models' stand-ins are not touched).
void reset_state();

}  // namespace OTHERACTCOEFF_ROUTINES
