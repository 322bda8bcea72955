// Starting estimates: the composition from which each try of the optimiser
// starts, built in the solver's work amounts MOLES_SPECIES_WORK.
//
// What happens, in order, and where:
//   STARTING_ESTIMATES  the entry: takes the liquid water from the ZSR rule
//                       (fixed relative humidity), from a split of the total
//                       water between vapour and liquid, or as given; shares
//                       it between the aqueous phase ("aq") and the second
//                       liquid phase ("li") and picks the phase estimate.
//   ESTIMATE            speciates the phases asked for, gives the gas
//                       variables first amounts, spreads solutes over both
//                       liquids when asked, then lifts formed species to their
//                       lower bounds (CHECKESTIMATE); a start the lifts cannot
//                       bring to its bounds is made again with the water's
//                       OH- limited in the speciation.
//   SPECIATIONSINGLEPHASE  Ridders' search on ln(free H+) for the zero of the
//                       phase's H+ balance, then writes the speciation back.
//   SPECIATIONDATA      restates the phase as primary species with their
//                       equilibria in amount units (the PRIMARY table).
//   HBALANCE            the H+ balance of a phase at a trial free H+.
//   SPECIATIONCROSSPHASE  first partition between the two liquid phases.
//   WATER_FROM_ZSR, LOCATE  ZSR water content from the molality table.
//   PARTITION_WATER, WATER_SOLVE  split of a water total into vapour and liquid.
//
// Every failure is fatal: its message goes to the error unit and the common
// stop ends the run.
#pragma once

#include <array>
#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace ESTIMATE_ROUTINES {

// ------------------------------------------------------------------ driver

// Overwrites WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK, as the solver has just
// copied it from the problem, with the start point of the try. An input type
// beginning "20" (water given as a total, no solute) leaves it as copied.
// OPTIONS_SPECIES is passed along and not read.
void STARTING_ESTIMATES(real RH, real T, real P, real V, std::string_view INPUT_TYPE,
                        const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<int64, 1>& LIST_COMPONENTS,
                        const fort::FRef<real, 1>& MOLES_COMPONENTS);

// Completes a start point whose water is placed. CALCPHASES: "aq", "li",
// "both" (both speciated, then the cross-phase partition) or "aq and cross"
// (aqueous speciation, then the cross-phase partition). Ends with the
// lower-bound check. A start that falls below the bounds (a primary species,
// or the product of a switched-off reaction) is made once more from the same
// amounts with the water's OH- limited in the speciation; only a start that
// still falls below them stops the run.
void ESTIMATE(real T, real P, real V, const fort::FRef<real, 2>& MOLES_SPECIES_WORK,
              const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
              std::string_view CALCPHASES);

// ------------------------------------------------------------------ speciation

// One equilibrium of a primary: the reaction forms iTypeProd/iSpeciesProd
// from iStoichH H+ (negative: H+ given up) and iStoichPrimary of the primary;
// EqlConstMoles is its constant in amount units.
struct ReactionEntry {
  int64 iReac = 0;
  int64 iClassProduct = 0;
  int64 iStoichH = 0;
  int64 iStoichPrimary = 0;
  int64 iTypeProd = 0;
  int64 iSpeciesProd = 0;
  int64 iStoichProd = 0;
  real EqlConstMoles = 0;
};

inline constexpr int64 nEntriesMax = 50;

// A primary species of a liquid phase with the equilibria through which it
// binds or gives up H+. iCaseEql selects its term of the H+ balance: 0 none,
// 1 inorganic acid, 4 sulphate, 5 water, 6 ammonium, 7 organic acid, 8 amine.
// nPrimaryH: H+ one unit can give up. AmountFree is written by HBALANCE only.
struct Primary {
  int64 nReactions = 0;
  int64 iCaseEql = 0;
  int64 nPrimaryH = 0;
  real AmountTotal = 0;
  real AmountFree = 0;
  std::array<ReactionEntry, nEntriesMax> entries{};
  ReactionEntry& Reaction(int64 k) { return entries[static_cast<std::size_t>(k - 1)]; }
  const ReactionEntry& Reaction(int64 k) const { return entries[static_cast<std::size_t>(k - 1)]; }
};

using PrimaryTable = fort::FixedArray<Primary, 1, 9, 1, 60>;

// The speciation table of the run, (9, 60) by species key; rebuilt by every
// call of SPECIATIONDATA and describing the last phase treated.
extern PrimaryTable PRIMARY;

// Speciates one liquid phase ("aq" or "li") of MOLES_SPECIES in place: the
// free H+, the free primaries, the products of their equilibria (gases
// included) and the water corrected for the OH- formed. A phase without
// equilibria, or without liquid water, is left as it is. With limitWater the
// water's dissociation gives the phase at most 20 mol/kg of OH- beyond what it
// holds, whatever the H+ its acids and bases would take: a phase with little
// water keeps most of it.
void SPECIATIONSINGLEPHASE(real V, real T, const fort::FRef<real, 2>& MOLES_SPECIES,
                           const fort::FRef<int64, 1>& ACTIVEREACTIONS, std::string_view Phase,
                           bool limitWater = false);

// Clears PRIMARY and fills the records of the phase's primaries; HTotal is
// the phase's H+ less OH- plus the H+ its primaries can give up; CalcNeeded
// tells whether any record has an equilibrium.
void SPECIATIONDATA(real V, real T, const fort::FRef<real, 2>& MOLES_SPECIES, PrimaryTable& PRIMARY, real& HTotal,
                    bool& CalcNeeded, const fort::FRef<int64, 1>& ACTIVEREACTIONS, std::string_view Phase);

// Whether reaction iReaction belongs to the phase "aq" or "li".
bool ALLOWEDPHASE(int64 iReaction, std::string_view Phase);

// The equilibrium case of a primary (see Primary) among the active reactions.
int64 GETCASEEQL(int64 iTypePr, int64 iSpeciesPr, std::string_view Phase, const fort::FRef<int64, 1>& ACTIVEREACTIONS);

// K of the reaction (molality basis) in amount units for the case: powers of
// the kilograms of water nWater * 0.0180152, and the moles of air in V at T
// and 1 atm for a gas product.
real GETEQLCONSTMOLES(real V, real T, real nWater, int64 iReaction, int64 iCaseEql, int64 iTypeProd, int64 iStoichH);

// HTotal - (nHfree + H+ held by the primaries) of the phase. The phase's type
// range is taken when iCall is 1 and kept for the calls after it; every term
// writes the free amount of its primary into PRIMARY. The water term counts
// no more OH- than waterOHLimit (the limit of a speciation with limitWater,
// SPECIATIONSINGLEPHASE; by default none).
real HBALANCE(PrimaryTable& PRIMARY, real HTotal, real nHfree, std::string_view Phase, int64 iCall,
              real waterOHLimit = fort::HUGE);

// Moves a small share of every species that can pass into the second liquid
// phase and has no amount there (charge-balanced for ions), and some water
// when that phase holds none.
void SPECIATIONCROSSPHASE(const fort::FRef<real, 2>& MOLES_SPECIES_WORK, const fort::FRef<int64, 1>& ACTIVEREACTIONS);

// ------------------------------------------------------------------ water

// The grid temperatures (K) of the molality table.
extern const fort::FixedArray<real, 1, 4> TVALUES;

// Liquid water (mol) that the listed components hold at T and RH by the ZSR
// rule (table interpolated linearly in RH, then in T). A temperature or
// humidity that the input check accepts just off the grid (its limits are
// those of MODELDEFINITION) is looked up at the grid's nearest end.
real WATER_FROM_ZSR(real T, real RH, const fort::FRef<real, 1>& MOLES_COMPONENTS,
                    const fort::FRef<int64, 1>& LIST_COMPONENTS);

// INDEX with ARRAY(INDEX) and ARRAY(INDEX + 1) enclosing X in the ascending
// ARRAY(1:nSize); a value outside (or not a number) ends the run.
void LOCATE(const real* ARRAY, int64 nSize, real X, int64& INDEX);

// Splits the water of MOLES_SPECIES into liquid WL and vapour WG (WL + WG
// the total); a split that is not positive and finite ends the run.
void PARTITION_WATER(real T, real P, real V, const fort::FRef<real, 2>& MOLES_SPECIES,
                     const fort::FRef<real, 1>& MOLES_COMPONENTS, const fort::FRef<int64, 1>& LIST_COMPONENTS,
                     real& WL, real& WG);

// The relative humidity at which the vapour of TW - WL beside G mol of other
// gas balances the ZSR water WL, within 0.01 to 0.99; outside, the ideal
// solution of S mol of solutes.
void WATER_SOLVE(real T, real P, real S, real G, real TW, const fort::FRef<real, 1>& MOLES_COMPONENTS,
                 const fort::FRef<int64, 1>& LIST_COMPONENTS, real& WL, real& WG);

// The kept state (PRIMARY, the H+ balance's type range, the cross-phase
// lists) back to the start of a run.
void reset_state();

// ------------------------------------------------------------------ the free-H+ search

namespace detail {

// How a search ended: the root found, the balance there, and which rule ended it.
struct RootSearch {
  real nHfree = 0;
  real FResult = 0;
  int64 passes = 0;
};

// Ridders' method on x = ln(h) between nHmin and nHmax for the zero of
// balance(h, iCall); the run-ending messages are those of the single-phase
// speciation. Both evaluations of pass I carry iCall = I + 2. When the balance
// is positive at both ends and nHwider lies above nHmax, nHwider becomes the
// upper end (evaluated with iCall 2 again) before the bracket is judged; when
// it is negative at both ends and nHnarrower lies below nHmin (and above 0),
// nHnarrower becomes the lower end (evaluated with iCall 1 again); while it is
// still negative at both ends, up to stepsDown times, the lower end becomes
// 1e-8 of the lower of the two ends (again with iCall 1). A balance then
// still negative at both ends, but at the lower end by no more than
// `negligible`, ends the search there (passes 0).
RootSearch find_free_h(real nHmin, real nHmax, real (*balance)(void*, real, int64), void* ctx, real nHwider = 0,
                       real nHnarrower = 0, int64 stepsDown = 0, real negligible = 0);

}  // namespace detail

}  // namespace ESTIMATE_ROUTINES
