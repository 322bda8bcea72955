// The equilibrium solver of one problem.
//
// What happens, in order, and where:
//   SOLVE                 entry: normalises a fixed-humidity problem (or
//                         resizes one far from a mole), then makes the tries:
//                         up to three from fresh starts, until one passes
//                         its checks; after a try whose liquid lies on the
//                         far branch of the model, the later ones hold the
//                         liquid below the start of that branch
//                         (MOLALITY_LIMIT), and where none of them passes,
//                         one more holds the liquid out (LiquidsHeldOut):
//                         its result stands where it passes (or, failing
//                         only for trace gases over its solids that the
//                         solve cannot resolve, that result or an earlier
//                         one without a liquid, with those traces at the
//                         pressures its solids fix; once more with them
//                         held at their floors where other gases failed
//                         beside them), else the result that fails least
//                         (the lowest in the objective without a liquid
//                         outside the range, if no higher than the
//                         far-branch one, else that one). Where every try
//                         failed within the range, the lowest result
//                         without a liquid that passes with its traces so
//                         moved stands, else the last. A passing
//                         result without a liquid that its solids could
//                         feed, one alone, two together or one with an acid
//                         gas, or three or more (TRIAL_LIQUIDS::
//                         SOLIDS_FEED_A_LIQUID), is
//                         followed by the tries that are left, then by a
//                         fourth from the liquid they feed; the first of
//                         them whose result holds a liquid, has the lower
//                         objective and fails no check that bars it stands,
//                         else the dry result does, with the letter S where
//                         the liquid its solids feed would be kept. It then
//                         processes the result that stands,
//                         undoes the scaling, updates the primary totals and
//                         runs the ZSR mixture check (zsrwater_routines.h)
//   MINIMISER             one try: COMPONENTS, FIND_INPUT_TYPE, COPY_TO_WORK,
//                         the starting estimates, OPTROUTINE
//   OPTROUTINE            the optimisation problem of a try (set-up of
//                         setup/, arrays of optroutine.h, MODFORZEROWATER,
//                         SAVEBOUNDSONVARIABLES, option lines
//                         SQPMIN_TOLERANCES / SQPMIN_CONTROLS) and up to four
//                         optimiser calls with the objective of objfun.h,
//                         each followed by CHECK_RESULT and DECIDE_ACTION (the
//                         test of the model's range where no other check
//                         failed, else once, CHECK_RANGE, on the result that
//                         the try keeps)
//   PROCESS_RESULTS       the work arrays turned into a result: water vapour
//                         of a fixed humidity, vanished or identical liquid
//                         phases, insignificant solids
//
// The work arrays MOLES_SPECIES_WORK / ACTCOEFFS_SPECIES_WORK
// (WORKANDBOUNDS_DATA) carry a try from the starting estimates through the
// objective to the result; the problem's arrays are written only by
// PROCESS_RESULTS (and the liquid water of a fixed-humidity problem, left 0 by
// OPTROUTINE).
//
// Action codes of the call loop: 0 accept, 1 call again (warm start), 2 the
// aqueous phase has vanished, 3 the second liquid phase has vanished, 4 both
// (2 to 4 pin the variables of the vanished phase at their lower bounds).
#pragma once

#include <string_view>
#include <vector>

#include "diagnostics/trial_liquids.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"
#include "setup/setup_routines.h"

namespace SOLVE_ROUTINES {

// ---------------------------------------------------------------- driver
// Solves the problem that the input built. On return MOLES_SPECIES holds the
// equilibrium amounts and ACTCOEFFS_SPECIES the activity coefficients, the
// primary totals are updated and nMin, nOpt, nCall, iFail
// (CONTROLANDDIAGNOSTICS) describe the solve: nCall and nOpt its last try,
// nCallTotal the objective evaluations of all its tries. A fixed relative
// humidity whose water pressure RH * pH2O(T) is not below P is a fatal error.
void SOLVE(real RH, real T, real P, real V, const fort::FRef<int64, 2>& LIST_VARIABLES,
           const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
           const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES);

// One try; ERRRESULT is true when the accepted result failed its checks.
void MINIMISER(real RH, real T, real P, real V, int64 NTRY, const fort::FRef<int64, 2>& LIST_VARIABLES,
               const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
               const fort::FRef<int64, 1>& LIST_COMPONENTS, const fort::FRef<real, 2>& MOLES_SPECIES,
               bool& ERRRESULT);

// The test of a passing result without a liquid against the liquids that its
// solids could feed (TRIAL_LIQUIDS::SOLIDS_FEED_A_LIQUID), which decides the
// next tries and, where the result still stands after them, the letter S; a
// pointer so that a test can force any answer.
inline TRIAL_LIQUIDS::Feeding (*SolidsFeedALiquid)(real, real, real, real, const fort::FRef<int64, 2>&,
                                                   const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&) =
    &TRIAL_LIQUIDS::SOLIDS_FEED_A_LIQUID;

// NNORM 1: NORMFACTOR = 1 / (total of both liquid phases), and every amount
// but the gases' multiplied by it; NNORM -1: every amount but the gases'
// multiplied by 1 / NORMFACTOR. Fatal: another NNORM, NNORM -1 with
// NORMFACTOR <= 0, NNORM 1 with no liquid amount.
void NORMALISE(const fort::FRef<real, 2>& MOLES_SPECIES, real& NORMFACTOR, int64 NNORM);

// A problem whose largest amount (of any species, the given water included)
// lies above 50 mol or below 1e-14 mol is solved as the same system made
// uniformly smaller or larger: every amount and the volume multiplied by one
// factor, which keeps every mole fraction and partial pressure, so the
// equilibrium is the same. SYSTEM_SIZE_FACTOR is that factor (1 / the largest
// amount), or 1 for a problem solved as given; RESIZE_SYSTEM multiplies every
// amount and V by FACTOR and, with savedBounds, the bounds saved for the result
// tests (LOWBOUNDS_SPECIES, HIGHBOUNDS_SPECIES) too.
real SYSTEM_SIZE_FACTOR(const fort::FRef<real, 2>& MOLES_SPECIES);
void RESIZE_SYSTEM(const fort::FRef<real, 2>& MOLES_SPECIES, real& V, real FACTOR, bool savedBounds);

// ---------------------------------------------------------------- components and input type
// The electrolyte components present (LIST_COMPONENTS (0:32): count, then the
// rows of the component table in the order found) and their amounts
// (MOLES_COMPONENTS (32)); a gas with a fixed pressure adds its component with
// amount 0. A component row that is neither neutral nor cation-anion is fatal.
void COMPONENTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                const fort::FRef<int64, 1>& LIST_COMPONENTS, const fort::FRef<real, 1>& MOLES_COMPONENTS);

// Amount of the cation-anion component (Tc, Sc) + (Ta, Sa) when the ions are
// distributed over all pairs by equivalent fractions.
real CALCMOLESCOMPONENT(const fort::FRef<real, 2>& MOLES_SPECIES, int64 Tc, int64 Sc, int64 Ta, int64 Sa);

// The four-character input type: (1) how water is given ('1' fixed RH, '2'
// total equilibrated with the gas, '3' total not equilibrated), (2) the kinds
// of solute present ('0' none, '1' ions, '2' neutrals, '3' both), (3) the
// liquid phases holding solutes ('0', '1' aqueous, '2' second, '3' both), (4)
// where solutes are variables ('1' aqueous or neither, '2' second, '3' both).
// Fatal: water option 0, a trace gas of fixed pressure, options 3 and 4
// without solute, a position left unassigned.
void FIND_INPUT_TYPE(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES,
                     fort::FChar<4>& INPUT_TYPE);

// ---------------------------------------------------------------- work arrays
// MOLES_SPECIES_WORK := MOLES_SPECIES, ACTCOEFFS_SPECIES_WORK := 0.
void COPY_TO_WORK(const fort::FRef<real, 2>& MOLES_SPECIES);
// Both work arrays into the caller's arrays (all 540 entries).
void COPY_FROM_WORK(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES);

// ---------------------------------------------------------------- option lines
// "Nolist" and the seven tolerance records (feasibility, function precision,
// optimality, line search, step limit, infinite bound, crash tolerance 0),
// the line search and step limit chosen by the try number NTRY (1 to 3, else
// fatal). The infinite bound is 1e5 mol, or its value for the scaled
// variables of a later try (SETUP_ROUTINES::SCALED_INFINITE_BOUND).
void SQPMIN_TOLERANCES(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 H2OGOPTION, int64 NTRY,
                       real INFINITE_BOUND = SETUP_ROUTINES::kInfiniteBound, real TOLERANCE_FACTOR = 1);
// "Nolist", the major and minor iteration limits (5 and 2 times the
// optimiser's defaults), then the derivative, verification, print, Hessian
// and "Cold Start" lines.
void SQPMIN_CONTROLS(int64 NVARIABLES, int64 NLINCONSTR, int64 NNONLINCONSTR);

// The records sent, as built (25 characters for a tolerance, 35 for an
// iteration limit, trailing blanks included).
std::string TOLERANCE_RECORD(std::string_view keyword, real value);
std::string ITERATION_RECORD(std::string_view keyword, int64 value);

// ---------------------------------------------------------------- results
// The work arrays into MOLES_SPECIES / ACTCOEFFS_SPECIES, then: the water
// vapour of a fixed humidity; a liquid phase holding less than 1e-5 of every
// primary (H+ apart) emptied; two liquid phases of the same composition
// merged; H2O(li) 0 when water is excluded from the second liquid phase; the
// coefficients of absent liquid species 0; solids below 1e-5 of every
// primary removed; a mixed solid of one component reported as the pure solid.
void PROCESS_RESULTS(real RH, real T, real P, real V, const fort::FRef<real, 2>& MOLES_SPECIES,
                     const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES);
// Whether liquid phase PHASE ("l" aqueous, "o" second liquid) holds at least
// 1e-5 of the system total of some primary other than H+.
bool EXIST_LIQUID_PHASE(real RH, real T, real P, real V, const fort::FRef<real, 2>& MOLES_SPECIES,
                        const fort::FRef<int64, 2>& OPTIONS_SPECIES, std::string_view PHASE);
// Merges the second liquid phase into the aqueous one when every species has
// the same mole fraction in both (within 0.005 of the ratio).
void SAME_LIQUID_PHASE(const fort::FRef<real, 2>& MOLES_SPECIES);
// LIST_SOLIDS (0:60): the solids (selector 1 pure, 2 mixture components)
// holding at least 1e-5 of some primary, in increasing order.
void EXIST_SOLIDS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 1>& LIST_SOLIDS, int64 selector);

// ---------------------------------------------------------------- result check and decision
// The flags of one optimiser result, as CHECK_RESULT sets them.
// TRACEGASATBOUNDS: ERRTRACEGAS comes only from trace gases over the liquid
// held at their lower bounds above their pressures over it
// (ERROR_ROUTINES::TRACE_GASES_HELD_AT_BOUNDS). RANGEDUE: the test of the
// model's range (ERRRANGE) is still to be made.
struct CheckFlags {
  bool ERRRESULT = false, ERRRH = false, ERRLIQREAC = false, ERRSAT = false, ERRTRACEGAS = false,
       ERRLIQACT = false, ERRPHASERULE = false, WARRESULT = false, WARSOLID = false, WARPHASERULE = false,
       AQUEOUSOUT = false, OTHERLIQUIDOUT = false, CONSTREFFECTS = false, ERRRANGE = false,
       TRACEGASATBOUNDS = false, RANGEDUE = false;
};

// The checks of the result of the last try (the last check of its optimiser
// calls), for the solver's choice between results.
inline CheckFlags LAST_CHECK{};

// The least change of a solute's amount (mol, in the units of the solve)
// that the last try's optimiser tells apart: its line search takes two
// points for one where their scaled variables lie less than
// SQP::LINE_SEARCH_SPACING() (1 + |x|) apart (eps^0.8, eps the machine
// precision; x the scaled variables of its last point), and a solute's
// amount is its scaled variable over the try's scale factor (1 in the first
// try, 1 / the largest solute total in the later ones): some 1e-27 mol in
// the first try, 4.7e-31 mol in the later tries of a problem whose largest
// solute total is 3e-4 mol. A trace gas that lies no farther than this from
// the pressure its solids fix is one that no step of the try moves
// (ERROR_ROUTINES::TRACE_UNRESOLVED).
inline real LAST_SPACING = 0;

// Processes a copy of the work arrays (MOLES_SPECIES_LOCAL) and runs the
// after-solution tests on it silently. The test of the model's range
// (ERROR_ROUTINES::LIQUID_RANGE, into RESULT_RANGE and ERRRANGE), the
// costliest, walks the liquid's dilution line; where another check has
// already failed, its flag would change no decision of the call loop, and it
// is left due (RANGEDUE) for CHECK_RANGE on the result that the try keeps.
void CHECK_RESULT(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                  const fort::FRef<int64, 1>& ACTIVEREACTIONS, CheckFlags& F);
// The test of the model's range where it is due, on the processed copy of
// the last check: RESULT_RANGE, ERRRANGE and ERRRESULT.
void CHECK_RANGE(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, CheckFlags& F);
// The processed copy of the last check.
extern fort::FArray<real, 2> MOLES_SPECIES_LOCAL;     // (9, 60)
extern fort::FArray<real, 2> ACTCOEFFS_SPECIES_LOCAL;  // (9, 60)

// The next action after call ICOUNT (of at most ICOUNTMAX) from the flags, the
// phases present before (AQUEOUSIN, OTHERLIQUIDIN) and after the call, and the
// optimiser's code; may clear ERRRESULT (an error the user's constraints
// explain). A liquid phase that appears is decided as an unchanged set of
// phases.
void DECIDE_ACTION(bool& ERRRESULT, bool ERRRH, bool ERRLIQREAC, bool ERRLIQACT, bool ERRPHASERULE, bool WARRESULT,
                   bool AQUEOUSIN, bool AQUEOUSOUT, bool OTHERLIQUIDIN, bool OTHERLIQUIDOUT, bool CONSTREFFECTS,
                   const fort::FRef<int64, 2>& LIST_VARIABLES, int64 ICOUNTMAX, int64 ICOUNT, int64 iFail,
                   int64& IACTION);
// 2 (aqueous gone), 3 (second liquid gone) or 4 (both gone); both present is fatal.
int64 SETACTION(bool AQUEOUSOUT, bool OTHERLIQUIDOUT);

// ---------------------------------------------------------------- second-liquid water, saved bounds
// With water kept out of the second liquid phase: checks that the problem
// allows it (UNIFAC for its organic neutrals, no ions in it, an aqueous phase
// when the total water is given; fatal otherwise), then pins H2O(li) at its
// lower bound and moves its start value there (the surplus to H2O(aq) when
// the total water is given). Nothing changes when H2O(aq) is a variable and
// H2O(li) is not, or when H2O(li) is no variable.
void MODFORZEROWATER(const fort::FRef<real, 1>& X, const fort::FRef<real, 1>& BOUNDS_LOW,
                     const fort::FRef<real, 1>& BOUNDS_HIGH, const fort::FRef<int64, 2>& LIST_VARIABLES,
                     const fort::FRef<int64, 2>& OPTIONS_SPECIES);
// The bounds of every variable into LOWBOUNDS_SPECIES / HIGHBOUNDS_SPECIES
// (WORKANDBOUNDS_DATA); 0 for every other species.
void SAVEBOUNDSONVARIABLES(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 1>& BOUNDS_HIGH,
                           const fort::FRef<real, 1>& BOUNDS_LOW);

// ---------------------------------------------------------------- infinite dilution
// ACTCOEFFS_INFDIL (INFDILACTCOEFFS_DATA) of water and the organic neutrals
// at infinite dilution at T, in both liquid phases; unchanged without organics.
void CALC_INFDILACTCOEFFS(real T);
// The temperature ACTCOEFFS_INFDIL was last computed for (-99 at the start);
// the call loop computes them afresh at any other temperature.
inline real TINFDIL = -99;

// After a try whose liquid lies on the far branch of the model, beyond its
// range, the molality of aqueous solutes (mol/kg) that the later tries of the
// problem hold the liquid at or below (a row of the optimisation problem):
// that of the lowest water activity of the liquid's dilution line, where the
// far branch begins. 0: no limit.
inline real MOLALITY_LIMIT = 0;

// While true, a try holds every variable of both liquid phases within a
// thousand times its lower bound from its start (where the liquid can still
// meet the rows, far below the share at which a result keeps a phase): the
// try from the solids alone that SOLVE makes where every try has failed and
// one ended on the far branch.
inline bool LiquidsHeldOut = false;

// The gases that a try from the solids alone holds at their floors (their
// lower bounds), with its liquids: traces that an earlier such try could not
// resolve beside gases that it could (TRACES_OVER_SOLIDS).
inline std::vector<int64> TracesHeldAtFloor{};

// While true, a try leaves its warning of the optimiser's code
// (OPTROUTINE::REPORT_IFAIL) to SOLVE, which writes it only where the try's
// result stands: the tries whose result may be set aside for an earlier one
// (those held below the far branch, and those after a result without a
// liquid). A try's warning whose result is not printed would stand in the
// report beside another result's code.
inline bool HoldIfailWarning = false;

// Build switches, off when delivered: also report optimiser code 4 after a
// try; use line search 0.2 and step limit 0.05 in try 1 when the water is
// given as a total.
inline constexpr bool kReportTooManyIterations = false;
inline constexpr bool kTry1TotalWaterLineSearch = false;

// The solve driver's component list, rebuilt at every try.
extern fort::FArray<int64, 1> LIST_COMPONENTS;  // (0:32)

// Back to the start of a run.
void reset_state();

}  // namespace SOLVE_ROUTINES

// The try's routine and the procedures nested in it share one namespace with
// the optimiser arrays of optroutine.h.
namespace SOLVE_ROUTINES::OPTROUTINE {

// One try of the solver: builds the optimisation problem from the estimates
// in MOLES_SPECIES_WORK, sends the option lines and calls the optimiser up to
// four times. ERRRESULT: the accepted result failed its checks. Under a fixed
// relative humidity the liquid-water entries of MOLES_SPECIES are left 0.
void OPTROUTINE(real RH, real T, real P, real V, std::string_view INPUT_TYPE, int64 NTRY,
                const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                bool& ERRRESULT);

// Pins the variables of the vanished phase(s) of IACTION (2 aqueous, 3 second
// liquid, 4 both) at their lower bounds: BOUNDS_HIGH := BOUNDS_LOW.
void RESET_BOUNDS(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 1>& BOUNDS_HIGH,
                  const fort::FRef<real, 1>& BOUNDS_LOW, int64 IACTION);

// In the "file" setting, the warning line of the report for a try whose last
// optimiser code is not 0, 1, 4 or 6.
void REPORT_IFAIL(int64 iFail);

// The user arrays of the objective for a try (layout in objfun.h).
void FILL_USER_ARRAYS(real RH, real T, real P, real V, real TOL_FEAS, int64 H2OGOPTION,
                      const fort::FRef<int64, 2>& LIST_VARIABLES, real* USER, int64* IUSER);

}  // namespace SOLVE_ROUTINES::OPTROUTINE
