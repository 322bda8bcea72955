// The surface tensions of the liquid phases of a solution.
//
// What happens, in order, for each phase requested:
//   1. ASSIGNAMOUNTS turns the amounts of the phase's ions and neutral species
//      into amounts of the registered solutes (SURFTENSION_RELATED): ions are
//      shared out over every cation-anion pair by charge equivalents
//      (CALCMOLESCOMPONENT), neutrals map one to one, water is neutral 1;
//   2. on request, a data check: every solute present must have parameters
//      valid at the temperature (the result code and a list of names);
//   3. SURFTENSION applies the mixture rule on mole fractions of water and
//      the solutes:
//        ln s = x_w ln(s_w + sum_i x_i (A_WS,i + B_WS,i T))
//             + sum_i x_i ln(s_i + x_w (A_SW,i + B_SW,i T) + pair terms),
//      s_w the surface tension of water, s_i = C1,i + C2,i T the pure solute's
//      (s_w for a solute without parameters); a term whose logarithm has a
//      non-positive argument is left out.
// Temperatures in K, amounts in mol, surface tensions in mN/m.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace SURFTENSION_ROUTINES {

// Computes the surface tension (mN/m) of each phase whose output is passed:
// SurfTensAq from the species of types 1 to 3, SurfTensLiq from types 6 to 8.
// The phase is taken as given: HSO4- is counted as it stands (the caller folds
// it into H+ and SO4-- beforehand). nNeutrals is accepted and not read.
//
// iMixOption: 0 (also when absent) no pair terms; 1 the pair terms of every
// present pair that has a pair row; 2 the same, each pair's temperature range
// must contain TempK (fatal otherwise). Another value is fatal once a solute
// is present.
//
// iUser(1) = 1 checks the phase before it is computed (strUser must then be
// given) and returns the result code in iUser(1):
//   0  every solute present has parameters valid at TempK; computed;
//   1  TempK is outside the range of a present solute with parameters; strUser
//      holds its name (the first in solute order); not computed, and the call
//      ends;
//   2  solutes without parameters are present; strUser lists them with their
//      mole percentages, e.g. "A1 (2.50E+00), B2 (1.25E-01).", ending in "etc."
//      when the text is full; the aqueous phase is computed as an estimate
//      from the rest, the second liquid phase is not (and the call ends);
//   3  no present component has parameters: no water and no present solute
//      with C1 or C2, or nothing present; not computed, and the call ends.
// The code goes into iUser(1), so when both phases are requested only the
// first is checked. Without the check a phase that holds nothing is not
// computed, and iUser(1), when given and not holding the first phase's code,
// is set to -1. An output that is not computed is not written.
//
// iUser(2) = 1 returns in User(1..NSOL) the solute amounts of the phase
// computed last; User must then be given, with room for every registered solute.
// A missing strUser or User is fatal.
void CALCSURFTENSION(real TempK, const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                     const fort::FRef<real, 1>& ANCHRG, real* SurfTensAq, real* SurfTensLiq, int64 nCations,
                     int64 nAnions, int64 nNeutrals, const int64* iMixOption = nullptr,
                     const fort::FRef<int64, 1>* iUser = nullptr, const fort::FRef<real, 1>* User = nullptr,
                     fort::FChar<200>* strUser = nullptr);

// The amounts of solutes 1..NSOL in the phase STRPHASE ("AQ": types 1 to 3,
// "LI": types 6 to 8) and its water amount. Pairs of type 'U' get 0.
void ASSIGNAMOUNTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                   const fort::FRef<real, 1>& ANCHRG, const fort::FRef<real, 1>& MOLESSOLUTES, real& WATER,
                   int64 nCations, int64 nAnions, int64 NSOL, std::string_view STRPHASE);

// The amount of the electrolyte of cation c and anion a in a phase whose ion
// amounts are MOLES_CATIONS(1..nCations) and MOLES_ANIONS(1..nAnions):
// 2 n_c n_a sqrt(z_c z_a / (VM VX)) / (sum of the charge equivalents of all
// ions). In an electroneutral phase the amounts of all pairs add back to every
// ion's amount; a pair with an absent ion gets exactly 0.
real CALCMOLESCOMPONENT(const real* MOLES_CATIONS, const real* MOLES_ANIONS, const fort::FRef<real, 1>& CATCHRG,
                        const fort::FRef<real, 1>& ANCHRG, int64 c, int64 a, int64 nCations, int64 nAnions);

// The surface tension of a mixture of WATER mol of water and MOLESSOLUTES(i)
// mol of solute i (i = 1..NSOL) at T. Water alone gives the surface tension
// of water. A mixture without water has no water term. A phase holding nothing
// leaves RESULT unwritten. Fatal: an unknown iMixOption, a pair outside its
// range under option 2, a non-positive water term with water present.
void SURFTENSION(real T, const fort::FRef<real, 1>& MOLESSOLUTES, real WATER, real& RESULT, int64 NSOL,
                 int64 iMixOption);

// Forgets the solute count taken on the first call.
void reset_state();

}  // namespace SURFTENSION_ROUTINES
