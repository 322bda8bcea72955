// Activity coefficients (mole-fraction scale) of the species of one liquid
// phase: the DOD model for the ions and water, the extension for dissolved
// NH3, the organic solute models, and the combination of the inorganic and
// organic sides with the ion-organic interaction terms.
//
// A phase is seen through three rows of the solver's per-species arrays: row 1
// its cations, row 2 its anions, row 3 its neutrals (slot 1 water, slot 2 NH3,
// slot k + 2 organic compound k). The inorganic side is water, ions and NH3;
// the organic side water and the organic compounds; each side's coefficients
// refer to its own mole-fraction basis until they are combined.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace ACTCOEFFCALCS_ROUTINES {

// Temperature (K) at which the DOD parameter store was last computed, -99 at
// the start of the run, and the model type (MODELDEFINITION::ModelName) whose
// set it holds, blank at the start. One pair for both phases: the store is
// shared. A call at any other temperature, however close, computes the store
// afresh; a call under another model type clears it first, so that no entry
// of the other type's set survives (a process that solves problems of
// several models gives each the result of a process of its own).
inline real TLAST = -99;
inline fort::FChar<10> MODELLAST;

// Activity coefficients of one liquid phase. LIST (3, 0:60) holds the phase's
// rows of the optimiser-variable list, MOLES (3, 60) its amounts (mol), TOTAL
// the phase total, ACTCOEFFS (3, 60) receives the coefficients. MODE: 0 the
// species with an amount, 1 the variables of the phase, 2 both; 3 (the
// water-content problem) as 0. NCALLS is the objective's evaluation counter,
// IPHASE 1 for the aqueous phase and 2 for the second liquid phase.
// Every slot starts at 1 and stays 1 beyond the species counts, for TOTAL <= 0
// and for pure water; within the counts a species no model computed (not
// requested, or NH3 in a phase without it) gets 0. Fatal: a wrong shape of
// LIST, MOLES or ACTCOEFFS; a model type without a DOD parameter set.
void ACTIVITY_COEFFS(int64 MODE, const fort::FRef<int64, 2>& LIST, real T, const fort::FRef<real, 2>& MOLES, real TOTAL,
                     const fort::FRef<real, 2>& ACTCOEFFS, int64 NCALLS, int64 IPHASE);

// The signature of ACTIVITY_COEFFS, for callers that let it be replaced.
using ACTIVITY_ENTRY = void (*)(int64, const fort::FRef<int64, 2>&, real, const fort::FRef<real, 2>&, real,
                                const fort::FRef<real, 2>&, int64, int64);

// The largest I <= NSPECIES with XSPECIES(I) > 0; NSPECIES when there is none.
int64 ITERINDEX(const fort::FRef<real, 1>& XSPECIES, int64 NSPECIES);

// Adds dissolved NH3 (neutral slot 2) to the DOD coefficients of the phase:
// CATACTARRAY (13), ANACTARRAY (26) and NEUTACTARRAY(1), on the basis of ions
// and water on entry, become those on the basis of ions, water and NH3 (the
// flagged ions and water only), and NEUTACTARRAY(2) receives NH3's coefficient
// when INEUTARRAY(2) = 1. An ion keeps its activity; NH3's activity is the
// one of NH3 alone with the phase's water; the water activity is the base
// mixture's times that of the NH3-water pair. Without water the amount ratios
// are used and water's coefficient is 1.
void ZULEXTENDED(real T, const fort::FRef<real, 2>& MOLES, const fort::FRef<real, 1>& CATACTARRAY,
                 const fort::FRef<real, 1>& ANACTARRAY, const fort::FRef<real, 1>& NEUTACTARRAY,
                 const fort::FRef<int64, 1>& ICATARRAY, const fort::FRef<int64, 1>& IANARRAY,
                 const fort::FRef<int64, 1>& INEUTARRAY);

// Combines the inorganic side (CATACTARRAY, ANACTARRAY, NEUTACTARRAYA slots 1
// and 2) and the organic side (NEUTACTARRAYB slot 1 and 3..nNeutrals) of a
// phase into the coefficients of the whole phase: the flagged ions in place,
// NEUTACTARRAY slot 1 always, slot 2 and the organic slots where flagged. Each
// species keeps the activity of its side, times the exponential of its
// ion-organic term; the water activity is the product of the sides' water
// activities and the interaction factor. Without water the amount ratios are
// used, the terms are 0 and water's coefficient is 1. In the "www" setting
// there are no interaction terms. Fatal: MOLES not (3, 60); a term too large.
void COMBINEJAS(real T, const fort::FRef<real, 2>& MOLES, const fort::FRef<real, 1>& CATACTARRAY,
                const fort::FRef<real, 1>& ANACTARRAY, const fort::FRef<real, 1>& NEUTACTARRAY,
                const fort::FRef<real, 1>& NEUTACTARRAYA, const fort::FRef<real, 1>& NEUTACTARRAYB,
                const fort::FRef<int64, 1>& ICATARRAY, const fort::FRef<int64, 1>& IANARRAY,
                const fort::FRef<int64, 1>& INEUTARRAY);

// Ion-organic interaction terms of a phase (MOLES (3, 60)) from the lambda and
// zeta parameters of PITZIONORGPARAS_DATA, on the molality scale: additions to
// ln f of every flagged cation (13), anion (26) and neutral (22, slots 2 on),
// and the factor on the water activity, WATERMIXTERM, which is 1 when water is
// not flagged. Fatal: a term above 6.9 in magnitude, with a listing of the
// molalities and terms.
void IONORGINTERACT(real T, const fort::FRef<real, 2>& MOLES, const fort::FRef<real, 1>& CATIONMIXTERM,
                    const fort::FRef<real, 1>& ANIONMIXTERM, const fort::FRef<real, 1>& NEUTRALMIXTERM,
                    real& WATERMIXTERM, const fort::FRef<int64, 1>& ICATARRAY, const fort::FRef<int64, 1>& IANARRAY,
                    const fort::FRef<int64, 1>& INEUTARRAY);

// Back to the start of a run: TLAST -99, MODELLAST blank.
void reset_state();

}  // namespace ACTCOEFFCALCS_ROUTINES
