// The after-solution tests of a solution: how far it is from the equilibrium
// conditions the optimiser meets only within its tolerances, whether it leaves
// the model's valid range, and whether constraints or bounds shaped it.
//
// What each test looks at (the phase-rule test is PHASERULE_ROUTINES'):
//   ERROR_PRESSPRODUCT, ERROR_PRESSSINGLE  gases over the solids present
//   ERROR_LIQRANGE, LIQUID_RANGE           an aqueous phase beyond the range
//                                          of compositions the model holds for
//   WARNING_SOLIDS                         solids holding almost none of a primary
//   ERROR_RH, ERROR_GASLIQ                 water against the relative humidity or
//                                          vapour pressure; gases over the liquid
//   ERROR_LIQREAC, ERROR_SAT               reactions inside a liquid phase;
//                                          saturation of the solids
//   ERROR_LIQACTIVITY                      liquid components with activity above 1
//   CONSTRAINTEFFECTS_TEST                 organic constraints that keep species
//                                          off the inter-phase equilibrium
//   LIQEQL_BOUNDS_TEST, GASEQL_BOUNDS_TEST amounts within a factor 5 of their
//                                          lower bounds (report only, always write)
//   LOW_ACIDITY_TEST                       H+ or OH- alone and scarce
//
// Flags: a test receives its caller's flag(s) and only ever sets them true, so
// the caller clears them and several calls (one per liquid phase) may share one
// flag. The print switch: false writes nothing, true writes the warnings to the
// report unit (UNITS::nUnit_Rs1); the flags come out the same either way. The
// shared fractional tolerance of the equilibrium tests is 0.005.
//
// IEEE binary128 rules at the edges are relied upon, not guarded: a positive
// number over zero is infinite, 0/0 is NaN, every comparison with NaN is false
// (a phase without water, species whose saved bounds are both zero).
//
// The working stores below are module data reused from call to call; no test
// is entered while another call of it is under way.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "diagnostics/diagnostics_shared.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace ERROR_ROUTINES {

using diagnostics_shared::kTolerance;  // fractional tolerance of the equilibrium tests

// ---------------------------------------------------------------- working stores
// Failed rows of the pressure tests over solids, in the order found: every
// row of NSOLID_TO_GAS can fail, so nothing is ever dropped.
inline std::array<int64, 54> IGAS1ERR{};  // first gas of each failed pair
inline std::array<int64, 54> IGAS2ERR{};  // second gas of each failed pair
inline std::array<int64, 54> IGASERR{};   // failed single gases (ERROR_PRESSSINGLE)
// Gases failed in ERROR_GASLIQ, ascending (one slot per gas species).
inline std::array<int64, 26> IGASERR_LIQ{};
// Out-of-tolerance solids of ERROR_SAT: [0] pure solids, [1] components of
// the solid mixture (a slot per solid index).
inline std::array<std::array<int64, 60>, 2> ISOLIDERR{};
// Listed components of ERROR_LIQACTIVITY: neutral index and activity.
inline std::array<int64, 58> LISTSPECIES{};
inline std::array<real, 58> LISTACTIVITIES{};
// NEUTRALSEQL[i - 1]: {an active dissociation or protonation forms ions of
// neutral i in the aqueous phase, ... in the second liquid phase}.
inline std::array<std::array<bool, 2>, 22> NEUTRALSEQL{};
// LIQEQL_BOUNDS_TEST: the reaction of each candidate (0 once dropped) and the
// names of its flagged species, the list held with its own length.
struct BoundsList {
  fort::FChar<100> text;
  int64 len = 0;
};
inline std::array<int64, 119> IDREACTION{};
inline std::array<BoundsList, 119> TEXTARRAY{};
// GASEQL_BOUNDS_TEST: gases near their lower bounds, ascending; and those
// that the solver put below their bounds (IDGAS_PUT).
inline std::array<int64, 26> IDGAS{};
inline std::array<int64, 26> IDGAS_PUT{};
// LOW_ACIDITY_TEST: species whose computed quantities may be affected.
inline std::array<std::array<int64, 2>, 45> IDPRODUCT{};

// Clears the working stores.
void reset_state();

// ---------------------------------------------------------------- pressures over solids
// For every solid present that decomposes into two gases (a row of
// NSOLID_TO_GAS with two gases), both gases present: the product of the
// powered partial pressures against the decomposition's K; |difference| / K
// above 0.005 raises ErrTraceGas. Printing lists the failed pairs, leaving out
// a pair both of whose gases occur in an earlier failed pair. RH and
// OPTIONS_SPECIES are not used.
void ERROR_PRESSPRODUCT(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<real, 2>& MOLES_SPECIES, bool& ErrTraceGas, bool PRINT);

// The same for solids that decompose into a single gas.
void ERROR_PRESSSINGLE(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                       const fort::FRef<real, 2>& MOLES_SPECIES, bool& ErrTraceGas, bool PRINT);

// ---------------------------------------------------------------- traces the solve cannot resolve
// The one rule for a trace gas over the solids that the solve cannot bring
// to the pressure that they fix: AMOUNT mol of the gas, whose amount at that
// pressure (the other gases as they are) is EQUILIBRIUM, beside FLOOR, its
// lower bound in the solve, and SPACING, the least change of an amount that
// the optimiser tells apart (SOLVE_ROUTINES::LAST_SPACING). Within its
// bounds the solve can bring the gas no nearer than max(EQUILIBRIUM, FLOOR);
// where the whole of that way is no longer than SPACING, no step of the
// optimiser moves it, and its result holds the trace wherever its last steps
// left it (at the floor, or at the last point that its line search tried).
// Amounts in the units of the solve (the floor is the bound of a resized
// system).
bool TRACE_UNRESOLVED(real AMOUNT, real EQUILIBRIUM, real FLOOR, real SPACING);

// A trace gas of a row of NSOLID_TO_GAS put at the amount at which the
// row's solid fixes it from the row's other gas.
struct TraceMove {
  int64 row = 0;
  int64 gas = 0;
  real amount = 0;
};

// For a processed result without a liquid phase, the rows of NSOLID_TO_GAS
// whose gases fail the test over the solids (ERROR_PRESSPRODUCT,
// ERROR_PRESSSINGLE): in MOVES, each row that fails through a trace that the
// solve cannot resolve (TRACE_UNRESOLVED; exactly one gas of the row that is
// a variable, option 2, its floor from LOWBOUNDS_SPECIES) with that trace at
// the amount that puts the row at its constant, a later row judged with the
// traces of the rows before it moved (a gas over two solids meets both rows
// or fails the test again); returned, the number of the rows that fail
// otherwise. The test fails only through such traces where it returns 0 and
// MOVES is not empty. With a liquid phase nothing is judged (0, no move).
int64 TRACES_OVER_SOLIDS(real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                         const fort::FRef<real, 2>& MOLES_SPECIES, real SPACING, std::vector<TraceMove>& MOVES);

// Raises FLAG when a pure solid or mixed-solid component present holds at most
// 0.001 of the total of every primary it contains. Writes nothing.
void WARNING_SOLIDS(const fort::FRef<real, 2>& MOLES_SPECIES, bool& FLAG);

// ---------------------------------------------------------------- water and gases over the liquid
// At most one test of the water, chosen by the water option (5, 1) and the
// phases present: fixed RH against the water activity (or, with ice alone,
// the humidity of ice saturation); a given total against the vapour over the
// liquid or ice, supersaturation over ice or water that could have formed, or
// a water activity above 1. A failure raises ErrRH.
void ERROR_RH(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
              const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& ErrRH,
              bool PRINT);

// Every gas that is an optimiser variable against the pressure its liquid-phase
// reactants imply (difference relative to the actual pressure): water raises
// ErrRH, another gas ErrTraceGas. Without a liquid phase nothing is tested.
void ERROR_GASLIQ(real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                  const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                  const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& ErrRH, bool& ErrTraceGas, bool PRINT);

// Whether the trace gases that fail ERROR_GASLIQ (there is at least one)
// all lie within a factor 5 of their lower bounds (GAS_NEAR_LOWER_BOUND) and
// above their pressures over the liquid: the optimiser could take none of
// them lower, so their differences are the bounds', not a disequilibrium
// that the result could have removed. False without a liquid phase.
bool TRACE_GASES_HELD_AT_BOUNDS(real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                                const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                                const fort::FRef<real, 2>& ACTCOEFFS_SPECIES);

// ---------------------------------------------------------------- reactions and saturation
// Every species of liquid phase PHASE ("l" or "o"; another value is fatal)
// formed by an active reaction: its activity against the one its reactants
// imply (difference relative to its own activity) above 0.005 raises FLAG.
// CONSTRAINTS true heads the first warning of the call with a note that the
// user's constraints may prevent equilibrium.
void ERROR_LIQREAC(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                   const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& FLAG, std::string_view PHASE, bool PRINT,
                   std::optional<bool> CONSTRAINTS = std::nullopt);

// With a liquid phase present: every solid and mixed-solid component present
// whose saturation ratio (not 0) differs from 1 by more than 0.005 raises FLAG.
void ERROR_SAT(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
               const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& FLAG, bool PRINT);

// ---------------------------------------------------------------- liquid activity
// With organic compounds in the run: the water (strictly above 1) and organic
// neutrals (above 1 within 1000 * 2**-112, pure-liquid reference through
// ACTCOEFFS_INFDIL) of liquid phase IPHASE (1 aqueous, 2 second liquid; another
// value is fatal) with activity above 1 raise FLAG; printing lists them in an
// "Error - " block that does not stop the run.
void ERROR_LIQACTIVITY(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES,
                       int64 IPHASE, bool& FLAG, bool PRINT);

// ---------------------------------------------------------------- constraint effects
// RESULT (assigned outright): both liquid phases present, H+ in equilibrium
// between them, and some neutral compound whose active dissociation or
// protonation forms ions in one liquid phase only.
void CONSTRAINTEFFECTS_TEST(const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                            bool& RESULT);

// ---------------------------------------------------------------- lower bounds (report only)
// Active reactions forming a species of liquid phase PHASE ("l" or "o";
// another value is fatal) whose product or reactants lie below 5 times their
// saved lower bound (WORKANDBOUNDS_DATA): one paragraph per reaction, after
// the whole examination. A reaction with a fixed species, or a reactant in an
// empty phase, is left out; a reactant outside the liquid phases is fatal.
void LIQEQL_BOUNDS_TEST(const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                        std::string_view PHASE);

// Gases with option 2 whose amount is at most 5 times their saved lower
// bound: a paragraph that lists them as within that factor of the bound,
// and one that lists apart those among them that the solver put below their
// bounds, at the pressures that the solids present fix
// (WORKANDBOUNDS_DATA::GASES_PUT_AT_SOLIDS), saying so.
void GASEQL_BOUNDS_TEST(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES);

// Gas I was an optimiser variable (option 2) and ended at most 5 times its
// saved lower bound: its amount is the bound's, not an equilibrium amount.
// Without saved bounds (both zero) no gas is near its bound.
bool GAS_NEAR_LOWER_BOUND(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES,
                          int64 I);

// Gas I was an optimiser variable (option 2), the result holds no liquid
// phase, and the gas holds no more of one of its primaries than the
// processing of the result dropped of that primary
// (WORKANDBOUNDS_DATA::MOLES_DROPPED) as a phase too small to be present,
// within the gas's own lower bound; of H+, the rests' net amount counts,
// held or lacking (their NH3 and OH- lack it): its amount is what those
// rests of the solve left in the gas, below what the solve resolves of the
// primary, not one that a phase present fixes. It is read as a gas at its
// bound. Nothing dropped, nothing held by rests.
bool GAS_HELD_BY_RESTS(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES,
                       int64 I);

// ---------------------------------------------------------------- low acidity (report)
// Liquid phase PHASE ("l" or "o"; another value is fatal) holding H+ without
// OH- or OH- without H+ at a molality below 100 times the square root of the
// ion product of water: raises FLAG and, printing, warns and lists the
// species linked to the phase's H+ whose quantities may be affected.
void LOW_ACIDITY_TEST(real T, const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES,
                      bool& FLAG, std::string_view PHASE, bool PRINT);

// ---------------------------------------------------------------- liquids beyond the model's range
// Whether the aqueous phases of the run are tested against the model's range:
// those of Models I, II and IV ("trop" and "friese") in a run without organic
// compounds, whatever their ions. Model III's water activity falls along every
// dilution line: it has no far branch.
bool RANGE_TESTED();

// Whether liquid amounts (types 1 to 3 of MOLES_SPECIES) of a tested run are
// of a composition for which the model holds only below the saturation of its
// salts: in Model IV, with Na+, or with NH4+ and a halide. The model refuses
// for these ions to switch off any salt they could form.
bool HOLDS_ONLY_BELOW_SATURATION(const fort::FRef<real, 2>& MOLES_SPECIES);

// An aqueous phase that is tested lies beyond the model's range when it lies
// on the far branch: along the line of its dilution (its solutes at the same
// ratios, from 1.6 mol/kg up to its own molality in steps of a factor 2, the
// liquid itself the last point), the water activity rises above the lowest of
// the more dilute points by more than 0.005. Past its lowest value on the
// line the model's water activity rises, and at thousands of mol/kg falls
// again: no solution reaches that branch by losing water, yet a liquid of
// almost no water there can have the least Gibbs energy. A composition that
// holds only below saturation, whose line starts at 0.05 mol/kg, lies beyond
// the range also when it is supersaturated (saturation ratio above 1 + 0.005)
// with a salt of the model, (NH4)2SO4 to NaCl, that it does not stand beside,
// or when a point of its line is supersaturated with such a salt formed
// without water (a hydrate's saturation ratio carries the water activity to
// the power of its water, so along the line it can rise above 1 and fall
// back). Raises FLAG; printing writes a paragraph saying so. The solver's
// flags of the activity model are kept.
// OPTIONS_SPECIES, for the advice of the paragraph (PRINT_LIQRANGE).
void ERROR_LIQRANGE(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                    const fort::FRef<real, 2>& MOLES_SPECIES, bool& FLAG, bool PRINT);

// The same test as a verdict: outside the range; whether the composition holds
// only below saturation; the salt that the liquid, or a more dilute one of its
// solutes, is supersaturated with (0 for the far branch alone); and, for a
// liquid on the far branch, the molality of solutes (mol/kg) of the lowest
// water activity of its dilution line, where the far branch begins, and that
// water activity (both 0 for a liquid that is not on it). The line is walked
// in steps that double the molality, so the activity is that of the lowest
// point walked, at most a little above the true least. For a liquid on the far
// branch also the molality of the point whose water activity rose above that
// lowest one (the liquid's own molality where the liquid itself did).
struct RangeVerdict {
  bool outside = false;
  bool belowSaturation = false;
  int64 salt = 0;
  real farBranchMolality = 0;
  real lowestWaterActivity = 0;
  real riseMolality = 0;
};
RangeVerdict LIQUID_RANGE(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                         const fort::FRef<real, 2>& MOLES_SPECIES);

// Whether two points of the dilution line that LIQUID_RANGE walks for the
// aqueous phase of MOLES_SPECIES show it on the far branch: the point of
// molality RISE (the liquid itself where RISE is no point of the line below
// it) has a water activity above that of the more dilute point of molality
// LOW by more than the tolerance. A rise between any two points of the line is
// what the walk looks for, so where these two show one, the walk finds the
// liquid on the far branch too, at two evaluations of the activity model in
// place of the whole line; false where they show none, or where either is
// no point of the line (the walk then tells). The two are those of another
// liquid on the far branch (RangeVerdict), as a guess: the liquids that one
// test tries differ little.
bool RISES_BETWEEN(real T, const fort::FRef<real, 2>& MOLES_SPECIES, real LOW, real RISE);
// The paragraph of a verdict outside the range (nothing for one within it):
// why, the lowest water activity of the line for a liquid on the far branch,
// and what the user may change, as far as the input allows it: to let a
// solid form where the problem's options switch off one whose ions the
// aqueous phase of MOLES_SPECIES holds (INPUT_ROUTINES::SolidsSwitchedOff;
// the salt named, where one is); at a fixed
// humidity, to solve at a higher one where the input takes one above the
// problem's (INPUT_ROUTINES::HumidityTaken; above the lowest water activity
// of the line, for a liquid on the far branch); with a total of water, to
// solve with more. Where none of these is open, it says that no state within
// the range was reached.
void PRINT_LIQRANGE(const RangeVerdict& R, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                    const fort::FRef<real, 2>& MOLES_SPECIES);

// The verdict on the aqueous phase of the result that the solver keeps (each
// try writes its own; the solver puts back the one of the result it keeps):
// the report's test raises FLAG from it and, printing, writes its paragraph.
inline RangeVerdict RESULT_RANGE{};
void RESULT_RANGE_TEST(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES,
                       bool& FLAG, bool PRINT);

}  // namespace ERROR_ROUTINES
