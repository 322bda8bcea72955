// The DOD mole-fraction ion-interaction model of the inorganic ions.
//
// One activity calculation of a liquid phase runs, in this order:
//   1. ACTIVITY_FUNCS (dod_routines.cpp): the work block of DOD_RELATED from
//      the phase's mole fractions: Ax (AFT), Ix (FUNCI), charge fractions and
//      their derivatives, E-theta and E-theta' (EFUNC, EDFUNC) for a present
//      pair of like-sign ions of charges 1 and 2 (SET_UNSYMIDARRAY);
//   2. when the temperature has moved, the parameter set of the model type:
//      PARASET_TROP ("trop", dod_paramsets_trop.cpp), PARASET_T298 ("25oC",
//      dod_paramsets_t298.cpp) or PARASET_FRIESE ("friese",
//      dod_paramsets_friese.cpp, with its like-ion mixing step in
//      dod_paramsets_friese_mix.cpp); each ends with PARASET_ANALOGUES
//      (dod_paramsets_analogues.cpp): hydroxide pairs and organic ions. The
//      sets' tables are data rows evaluated by the temperature forms and
//      stored with their mirror writes by dod_paramsets_forms.cpp
//      (dod_paramsets.h);
//   3. NCATION, NANION and NNEUTRAL (dod_ion_activity.cpp): the coefficients of
//      the cations, anions and water from the store and the work block.
// The work block is shared by both liquid phases, so step 3 of one phase runs
// before step 1 of the other.
//
// Arrays are passed as 1-based views of the caller's storage: XCAT (13), XAN
// (26), XNEUT (22) mole fractions; ICATARRAY (13), IANARRAY (26) flags, 1 for
// a species to evaluate (present), anything else absent.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace DOD_ROUTINES {

// ------------------------------------------------------------ common functions
// Debye-Hueckel parameter Ax of the mole-fraction model at T (K, > 0): a
// Chebyshev series from 273.15 K up, an extrapolation below; the two meet
// only to about 1e-7 at 273.15 K.
real AFT(real T);

// Mole-fraction ionic strength: (sum of z² x over the ions / 2) divided by
// (1 - sum of the neutral solutes' mole fractions other than water).
real FUNCI(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN, const fort::FRef<real, 1>& XNEUT);

// E-theta of two like-sign ions of charge magnitudes z1, z2 at Ax and Ix; 0 when
// z1 = z2 or Ix <= 0.
real EFUNC(int64 z1, int64 z2, real Ax, real Ix);

// E-theta' = dE-theta/dIx; ETHETA is what EFUNC returned for the same
// arguments. 0 when z1 = z2 or Ix <= 0.
real EDFUNC(int64 z1, int64 z2, real Ax, real Ix, real ETHETA);

// g(x) = 2 (1 - (1 + x) exp(-x)) / x² of the binary terms, and g(0) = 0 exactly.
real GFNC(real x);

// g(x) from exp(-x) already formed (EXPMX): the same value as GFNC(x), for a
// caller that needs exp(-x) as well.
real GFNC_FROM_EXP(real x, real EXPMX);

// Position of species index iSpecies in the model's list of neutrals (kind 0,
// NNEUT), cations (kind > 0, NCAT) or anions (kind < 0, NAN); -99 when absent.
int64 PICK(int64 iSpecies, int64 kind);

// The model's own stop, called after the caller has written its message to
// the error unit: ends the run with status 1 and never returns. With the web
// switch on it first closes the web page on the error unit.
[[noreturn]] void WWWSTOPPROGRAM();

// Build-time switch of the stop: 0 plain stop (this build), 1 web page trailer.
inline constexpr int64 iWebStopSwitch = 0;

// The stop with an explicit switch value (WWWSTOPPROGRAM passes
// iWebStopSwitch); lets the web trailer be checked in a build without it.
[[noreturn]] void DOD_STOP(int64 iSwitch);

// ------------------------------------------------------------ per-call set-up
// Which pairs of like-sign ions of different charge count as present: (z1, z2)
// with z1 < z2 is 1, every other entry 0. Rebuilt by ACTIVITY_FUNCS only when
// its NCALLS is 1 (the first objective evaluation of a try), then kept for
// both liquid phases and all later calls; 0 at the start of the run.
extern fort::FArray<int64, 2> UNSYMIDARRAY;  // (2, 2)

// Fills the work block of DOD_RELATED for one phase at temperature T. NCALLS is
// the objective's evaluation counter; at 1 the flags UNSYMIDARRAY are rebuilt
// from this composition. With Ix = 0 only AXCALC is set and every other work
// quantity is 0. Fatal (message on the error unit, then the DOD stop): Ix not
// 0 but the cation or the anion charge sum not above 0.
void ACTIVITY_FUNCS(real T, const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN,
                    const fort::FRef<real, 1>& XNEUT, const fort::FRef<int64, 1>& ICATARRAY,
                    const fort::FRef<int64, 1>& IANARRAY, int64 NCALLS);

// Rewrites all of FLAGS (2, 2): (min z, max z) = 1 for every pair of cations,
// or of anions, of different charge magnitudes of which both have a mole
// fraction above 0, or one is flagged 1 and the other above 0.
void SET_UNSYMIDARRAY(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN,
                      const fort::FRef<int64, 1>& ICATARRAY, const fort::FRef<int64, 1>& IANARRAY,
                      const fort::FRef<int64, 2>& FLAGS);

// ------------------------------------------------------------ parameter sets
// Each writes RHO and its entries of the store for temperature T (K), nothing
// is cleared first, and ends by calling PARASET_ANALOGUES(T). None validates T
// or writes a message.
//
// "trop" (Models I and II, 180 to 330 K): H+, NH4+, Na+ with HSO4-, SO4--,
// NO3-, Cl-, Br-.
void PARASET_TROP(real T);
// "25oC" (Model III, 298.15 K): as "trop" without Br-, mostly constants.
void PARASET_T298(real T);
// "friese" (Model IV, 180 to 330 K): the Na+ salts with NO3-, Cl-, SO4-- only
// from 220 K; the like-ion mixing entries at every T.
void PARASET_FRIESE(real T);
// Hydroxide pairs (fixed), the binary sets of every pair with an organic ion
// (built-in record covering T, else by analogy), and the like-ion entries of
// the organic cations copied from NH4+'s current values.
void PARASET_ANALOGUES(real T);

// UNSYMIDARRAY back to 0, and the Ax and J kept from earlier calls forgotten
// (the store and work block: DOD_RELATED::reset_state; the values kept by
// the activity routines: forget_pair_values, dod_ion_activity.h).
void reset_state();

}  // namespace DOD_ROUTINES
