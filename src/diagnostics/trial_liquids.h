// The tests of a result without a liquid phase against the liquids that
// would form: out of its gas (ERROR_FORMATION, a check of the result whose
// failure raises its flags and, in the report, its warnings) and out of its
// solids (SOLIDS_FEED_A_LIQUID, which decides whether the solver makes
// another try). Both try small trial liquids at the water activity that the
// result imposes and ask whether forming one would lower the Gibbs energy;
// the trial liquid, its water search and the potentials of the gas side are
// shared.
//
// The working stores below are module data reused from call to call.
#pragma once

#include <array>
#include <string>

#include "platform/farray.h"
#include "platform/real.h"

namespace TRIAL_LIQUIDS {

// The gases (ascending) and the solids that the last ERROR_FORMATION failed.
inline std::array<int64, 26> FORMATION_GASES{};
inline std::array<int64, 60> FORMATION_SOLIDS{};

// Where the water search of a trial liquid starts, in ln(water / ions): the
// root of the last search of the problem, once one has been made (the trials
// of a test, and the tests of one problem's results, differ little in their
// water). Each problem starts afresh (new_problem), so that a line gives the
// same result alone as within a batch.
inline bool WaterSearched = false;
inline real LastWaterRoot = 0;
// The slope of ln(-ln a) in ln(water / ions) at that root, 0 where not
// known (water_search::search), which aims the next search's first step from
// near its root.
inline real LastWaterSlope = 0;

// The water searches of the problem, kept: the test of a result's gas
// (ERROR_FORMATION) is made after every optimiser call that ends without a
// liquid and again for the report, each time with the same trial
// compositions, and the water at which a composition matches does not
// depend on the result, only on the temperature and the water activity
// imposed. The test of its solids (SOLIDS_FEED_A_LIQUID), made once a
// problem, takes a water kept for the same ions but keeps none of its own
// searches, which would push the gas test's out. Each holds its key (T, ln of
// the water activity, and the ions of the composition, at most 8, by slot
// (t - 1) * 60 + s), whether water matched, the root (Y, ln(water / ions)),
// its excess FY and slope, and the amounts and coefficients of the trial
// liquid there.
struct KnownWater {
  real T = 0, LNH = 0;
  int64 nIons = 0;
  std::array<int64, 8> slot{};
  std::array<real, 8> amount{};
  bool matched = false;
  real Y = 0, FY = 0, slope = 0, water = 0;
  std::array<real, 180> coeffs{};
};
inline std::array<KnownWater, 32> KNOWN_WATERS{};
inline int64 nKnownWaters = 0;  // entries in use; the oldest is replaced when full
inline int64 nextKnownWater = 0;

// The water searches of trial liquids that matched, kept through the run
// with where each started. Under one activity model a search is a function
// of its liquid (the key of a KnownWater), the sum of its ions, its match and
// its start (whether a root was known, the last root and its slope), so one
// asked for again with all of them the same ends where it ended, to the last
// bit: the tests of a dry result are made more than once a problem, and the
// problems of a batch at one temperature and humidity share the liquids of
// their solids, each tried from the same start. A line therefore gives the
// same result alone as within a batch. Each holds the liquid's key and the
// search's result as a KnownWater does, and the unsymmetrical-mixing flags
// that the search's first call left; all are forgotten when the activity
// model changes (SearchedWatersModel) and with the module's state.
struct SearchedWater {
  KnownWater liquid;
  real IONS = 0, MATCHED = 0;
  bool warm = false;
  real FROM = 0, SLOPE = 0;
  std::array<int64, 4> flags{};
};
inline std::array<SearchedWater, 1024> SEARCHED_WATERS{};
inline int64 nSearchedWaters = 0;  // entries in use; the oldest is replaced when full
inline int64 nextSearchedWater = 0;
inline std::string SearchedWatersModel;

// The two points of its dilution line that showed the last trial liquid of
// the problem found on the far branch so: the lowest water activity walked
// (molality LOW) and the point that rose above it (RISE). The next trial
// liquid is tried at those two points first (ERROR_ROUTINES::RISES_BETWEEN);
// RISE 0 while none was found.
struct FarBranchPoints {
  real LOW = 0, RISE = 0;
};
inline FarBranchPoints LAST_FAR_BRANCH{};

// Forgets the last root and the searches kept: the next water search
// brackets the whole range.
void new_problem();

// Clears the working stores and the start of the water search.
void reset_state();

// ---------------------------------------------------------------- phases that would form
// For a result without a liquid phase (RH, T, P, V, the options and reaction
// flags of the problem): whether a phase would grow out of its gas. A liquid at
// the water activity of the gas (the relative humidity, or the vapour pressure
// over the water of the model) is tried with the gases' solutes (H2SO4, HNO3,
// HCl, HBr, NH3, where the gas, its ion and its dissolution are part of the
// problem, and the gas holds at least 1e-7 of its primary, a hundredth of the
// share below which the result processing drops a phase) each alone, each acid
// with NH3 in the ratios of its ammonium salts, and all together in their
// proportions in the gas; a trial whose formation would lower the Gibbs energy
// by more than -ln(1 - 0.005) RT (about 0.005 RT) per mole of gas taken up
// raises ErrTraceGas, and the failed list holds the gases above their pressures
// over the most favoured trial. A solid that is a variable and decomposes into
// gases raises ErrSat when it is absent although the product of its gases'
// pressures exceeds the decomposition constant by more than 0.005, each of its
// gases holding at least 1e-7 of its primary. Nothing is tested when a liquid
// phase is present or the gas is empty; printing writes a "not an equilibrium"
// paragraph for each failure.
void ERROR_FORMATION(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                     const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                     bool& ErrTraceGas, bool& ErrSat, bool PRINT);

// ---------------------------------------------------------------- liquids that solids feed
// What SOLIDS_FEED_A_LIQUID finds: no liquid; a liquid for the solver to
// look for, which the trials put below the share at which the result
// processing keeps a phase, or whose gain lies within the tolerance; or a
// liquid that would be kept and whose gain lies beyond it.
enum class Feeding : int64 { None, Trace, Kept };

// For a result without a liquid phase (RH, T, P, V, the options and reaction
// flags of the problem): whether the solids present could feed a liquid. The
// liquid takes the water at the activity the result imposes (the relative
// humidity, the vapour, or ice; without any of these nothing is tested).
// Trials, for each solid present whose forming reaction takes only water and
// ions that are variables: the solid dissolved whole, and an ammonium solid
// less 1/4, 1/2, 1, 2 or 3 NH3 per formula unit given up to the gas (as many
// NH4+ become H+), each with its sulfate as SO4--, half and nearly all the
// HSO4- that its H+ allows. A solid that dissolves feeds a liquid as large
// as itself; one that gives up NH3 feeds one until that NH3 has raised the
// pressure of the gas's NH3 (however little the gas holds) so far that one
// more formula unit no longer lowers the energy, or until the solid is used
// up. Kept: a trial liquid that holds at least 1e-5 of a primary (the share
// below which the result processing drops a phase) and lowers the Gibbs
// energy by more than -ln(1 - 0.005) RT (about 0.005 RT) per formula unit,
// the tolerance of the equilibrium tests. Trace: none is, but a trial dissolving lowers the
// energy beyond that tolerance, or one giving up NH3 feeds a liquid that
// holds a tenth of that share before its gain stops; the trial compositions
// only approach the most favoured one, and the solver's tries may reach a
// liquid that is kept. A trial liquid on the far branch of the model
// (ERROR_ROUTINES::LIQUID_RANGE), outside its range, is none of these.
//
// Where no solid alone feeds a liquid that would be kept and one or more
// (at most kMostFedSolids) dissolve, the liquids that two feed together
// are searched too (the mutual deliquescence of a mixed particle lies below
// that of each salt alone), and those of each with an acid gas that the
// result holds (HNO3, HCl, HBr, H2SO4, each holding 1e-7 of its primary;
// a single salt beside HCl(g) can feed a liquid below its own
// deliquescence): for each such pair, the proportions whose liquid lowers
// the Gibbs energy the most, one of the two growing from the liquid where
// that keeps every ion amount positive, with the sulfate of a liquid of H+
// and sulfate at its own speciation; until one lowers the energy by more than -ln(1 - 0.005)
// RT per formula unit dissolved, or the search reaches the least liquid its
// steps find, or eight trials are made. Where three sources or more are at hand and no
// pair feeds a liquid that would be kept, the least liquid per formula unit
// dissolved that the pairs reached, taken as one source, is searched the
// same way with each other source (a liquid saturated with three solids at
// once lies in no pair's cone). Such a liquid, as large as the first of its
// solids (or gas) to run out allows, is Kept by the same share, Trace where
// it holds a tenth of that share (a trace of an acid gas bounds it no
// further), else none; the verdict is the stronger of the kinds of trial.
// Writes nothing; the solver's flags of the activity model are kept.
Feeding SOLIDS_FEED_A_LIQUID(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                             const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES);

// The liquid that the last call of SOLIDS_FEED_A_LIQUID found (Trace or
// Kept): the first trial that found one, or the pair whose verdict is the
// stronger. What feeds it: nFedSources species (0 when none found), of type
// FED_TYPES (4 a solid, 5 a gas) and index FED_INDICES, with FED_WEIGHTS
// formula units of each per formula unit dissolved (the positive weights sum
// to 1; a negative one grows from the liquid; one solid with 1 where it
// feeds it alone); the NH3 given up to the gas per unit (FED_AMMONIA; 0 for
// a pair), and the amounts of the liquid per unit (FED_LIQUID: ions in rows
// 1 and 2, water at (3, 1)).
inline constexpr int64 kMostFedSolids = 8, kMostFedSources = 12;
inline int64 nFedSources = 0;
inline std::array<int64, kMostFedSources> FED_TYPES{}, FED_INDICES{};
inline std::array<real, kMostFedSources> FED_WEIGHTS{};
inline real FED_AMMONIA = 0;
inline fort::FArray<real, 2> FED_LIQUID{"fed liquid amounts", 3, 60};
// Whether what the last call found is no liquid but a solid of the result
// that lies higher than its sibling of other water (its hydrate, or its
// anhydrous form): the sources are the solid (weight 1), its sibling
// (negative weight: it grows) and the vapour or ice that gives or takes
// their difference of water (none at a fixed humidity), and FED_LIQUID is
// empty.
inline bool FedSibling = false;

// A start from that liquid: START, the amounts (9, 60) of the result that
// call tested, with half of the liquid that its solids (and gas) feed, as
// large as the first of them to run out allows, in place of their formula
// units (and the NH3 given up in the gas). False, START unchanged, when the
// call found none or the result holds none of what feeds it.
bool START_FROM_FED_LIQUID(const fort::FRef<real, 2>& START);

}  // namespace TRIAL_LIQUIDS
