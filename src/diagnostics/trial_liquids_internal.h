// The pieces of the trial liquids that the test of a dry result shares with
// the search of the liquids its solids feed together (mixture_search): the
// solutes of the gas side and the species of a trial liquid, the gas side
// of a test, the working store of the trial liquid, its energy at the
// water activity imposed, and one solid per formula unit. Internal to the
// diagnostics folder; defined in trial_liquids.cpp.
#pragma once

#include <array>

#include "diagnostics/trial_liquids.h"
#include "platform/farray.h"
#include "platform/real.h"

namespace TRIAL_LIQUIDS {

// The gases that dissolve into a liquid as an ion and H+ (the acids), or that
// take up H+ (NH3): the gas, its ion (type, index) and the H+ per mole.
struct Solute {
  int64 gas, t, s, h;
};
// The species of the table by their indices: gases (type 5), the aqueous
// anions (type 2) and cation (type 1) they dissolve as.
constexpr int64 kGasHNO3 = 2, kGasHCl = 3, kGasNH3 = 4, kGasH2SO4 = 5, kGasHBr = 6;
constexpr int64 kCation = 1, kAnion = 2;
constexpr int64 kH = 1, kNH4 = 2;
constexpr int64 kHSO4 = 1, kSO4 = 2, kNO3 = 3, kCl = 4, kBr = 5;
// Positions in the table: the acids, then NH3.
enum : int64 { kSulfuricAcid, kNitricAcid, kHydrochloricAcid, kHydrobromicAcid, kAmmonia, kSolutes };
constexpr Solute kSolute[kSolutes] = {
    {.gas = kGasH2SO4, .t = kAnion, .s = kSO4, .h = 2}, {.gas = kGasHNO3, .t = kAnion, .s = kNO3, .h = 1},
    {.gas = kGasHCl, .t = kAnion, .s = kCl, .h = 1},    {.gas = kGasHBr, .t = kAnion, .s = kBr, .h = 1},
    {.gas = kGasNH3, .t = kCation, .s = kNH4, .h = -1},
};
// A phase is present when it holds 1e-5 of a primary; a gas that holds less
// than a hundredth of that, even where solids that buffer it would multiply
// what moves, feeds no phase that would be kept.
constexpr real kTraceShare = 1.0E-7Q;
// The share of a primary that a liquid the result's solids feed must reach,
// as large as what feeds it allows, for the solver to look for it: a tenth
// of the share that is kept, since the trial compositions only approach the
// most favoured one.
constexpr real kLookedForShare = 1.0E-6Q;

// The gas side of a test: which solutes the gas holds and can give to a
// liquid, the constants of their potentials, and the humidity.
struct GasSide {
  real T = 0;
  bool on[kSolutes] = {};
  real amount[kSolutes] = {};
  // ln(K / p) of each solute's gas reaction (mole-fraction basis), of HSO4-
  // through SO4--; with these, ln a + C of an ion is its potential less that of
  // its gas, taken with H+ at unit activity.
  real C[kSolutes] = {};
  bool hso4 = false;
  real CHSO4 = 0;
  real LNH = 0;  // ln of the water activity the gas imposes
  // The reaction flags of the problem, for the range of the model.
  const fort::FRef<int64, 1>* active = nullptr;
};

// A liquid that would form out of the gas, or that solids feed, as one phase
// of the activity entry.
inline fort::FArray<int64, 2> TRIALLIST("trial liquid list", 3, fort::Dim(0, 60));
inline fort::FArray<real, 2> TRIALMOLES("trial liquid amounts", 3, 60);
inline fort::FArray<real, 2> TRIALCOEFFS("trial liquid coefficients", 3, 60);

// The potentials over RT of the ions of a trial liquid (mu / RT = G / RT +
// ln(x gamma)), by type and index; those of ions absent are not set.
struct IonPotentials {
  real MU[3][61] = {};
};

// How the water of a trial liquid is found. Known: taken from a search of
// the problem's kept for the same ions, or searched as Searched (a new
// search is not kept: the water searches of the problem that are kept are
// the gas test's, which is made after every optimiser call, to an excess of
// 1e-12). Searched: to an excess of 1e-9, not kept (its energy moves by the
// water times that, far below the tolerance, and the last steps of the
// search are saved). Held: the water that TRIALMOLES(3, 1)
// holds, in one call of the activity model, with its flags as the last
// call set them (a liquid of the same ions, its water just searched, in
// another speciation).
enum class TrialWater { Known, Searched, Held };

// The excess of ln(water activity) to which the water of a trial liquid
// is searched where the search is not kept (TrialWater::Searched).
constexpr real kTrialWaterMatched = 1.0E-9Q;

// ln(water activity) less the one g imposes of the trial liquid that
// TRIALMOLES holds, from its coefficients in TRIALCOEFFS (as ions_in_liquid
// leaves them).
real held_water_excess(const GasSide& g);

// The Gibbs energy over RT of the ions of TRIALMOLES (rows 1 and 2) in a
// liquid with the water at the activity g imposes (found as WATER says),
// the sulfate shared between SO4-- and HSO4- as SHARE of what the H+
// allows, and, given MU, their potentials. False when no water matches.
bool ions_in_liquid(const GasSide& g, real SHARE, real& GIONS, IonPotentials* MU = nullptr,
                    TrialWater WATER = TrialWater::Known);
// ions_in_liquid keeps the G / RT of each ion it meets at the temperature of
// the test: forgotten at the start of each test (whose species data may not
// be those of the last) and with the module's state.
void forget_ion_references();

// One solid of a result: its ions and water per formula unit (from its
// forming reaction), its potential over RT less that of its water, and the
// largest share of a primary total (H+ apart) that one unit holds.
struct SolidUnit {
  real ION[3][61] = {};
  real REF = 0, SHAREPERUNIT = 0, WATER = 0;
};

// Whether the trial liquid that TRIALMOLES holds, at its matched water, lies
// on the far branch of the model (ERROR_ROUTINES::LIQUID_RANGE): past the
// lowest water activity of its dilution line, outside the model's range,
// where the water search can only match the water at a humidity below that
// lowest activity. Such a liquid is no state that the solver keeps, and backs
// neither a verdict nor a try. One supersaturated with a salt still does: the
// salt would grow from it, lowering the energy further.
bool on_far_branch(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS);

// The one rule by which a trial liquid, the one that TRIALMOLES holds at its
// matched water, may stand for a liquid that would form: not on the far
// branch (on_far_branch). Whatever a trial liquid would show (a gas above
// its pressure over it, a liquid that solids feed, the least liquid of a
// pair that a third source is searched with) passes through it before it
// counts; it is asked only of a trial that would count, as it walks the
// liquid's dilution line.
bool within_range(const GasSide& g);

// The largest share of a primary total of the result M (H+ apart) that the
// ions ION hold.
real largest_share(const real (&ION)[3][61], const fort::FRef<real, 2>& M);

// The liquid that the solver's last try starts from (the first found, or
// one that a stronger verdict found): a formula unit of the liquid that
// TRIALMOLES holds, fed by W[k] units of each of the N species (TYPES[k],
// INDICES[k]), which give up K NH3 to the gas.
void record_fed(int64 N, const int64* TYPES, const int64* INDICES, const real* W, real K);

}  // namespace TRIAL_LIQUIDS
