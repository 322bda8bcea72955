#include "solver/solve_routines.h"

#include <algorithm>
#include <vector>

#include "activity/otheractcoeff_routines.h"
#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modesofuse.h"
#include "common/units.h"
#include "diagnostics/diagnostics_shared.h"
#include "diagnostics/error_routines.h"
#include "diagnostics/phaserule_routines.h"
#include "diagnostics/trial_liquids.h"
#include "estimates/estimate_routines.h"
#include "input/general_routines_primary.h"
#include "input/primaryamounts_routines.h"
#include "optimiser/sqp_options.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqpmin.h"
#include "organics/organic_related.h"
#include "platform/fformat.h"
#include "report/print_routines.h"
#include "setup/optandproblem_routines.h"
#include "setup/setup_routines.h"
#include "solver/objfun.h"
#include "solver/optroutine.h"
#include "solver/zsrwater_routines.h"
#include "thermo/charges.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/general_routines_species.h"
#include "thermo/infdilactcoeffs_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/scalefactors_data.h"
#include "thermo/species.h"
#include "thermo/workandbounds_data.h"

namespace SOLVE_ROUTINES {

using fort::FRef;
using GENERAL_ROUTINES::WWWSTOPPROGRAM;
using UNITS::nUnit_Err;

fort::FArray<int64, 1> LIST_COMPONENTS("LIST_COMPONENTS", fort::Dim(0, 32));
fort::FArray<real, 2> MOLES_SPECIES_LOCAL("MOLES_SPECIES_LOCAL", 9, 60);
fort::FArray<real, 2> ACTCOEFFS_SPECIES_LOCAL("ACTCOEFFS_SPECIES_LOCAL", 9, 60);

namespace {

constexpr real kExistThreshold = diagnostics_shared::kPresentShare;
constexpr real kSameLiquidTolerance = 0.005Q;
using SETUP_ROUTINES::kInfiniteBound;
constexpr int64 kCallLimit = 4;

// Set at the first call of a try, cleared when a vanished phase without error
// or warning has been pinned once.
bool LFIRSTREMOVAL = false;

// The species types of the two liquid phases.
constexpr int64 kLiquidTypes[6] = {1, 2, 3, 6, 7, 8};

// The liquid variables' room in a try from the solids alone: a thousand times
// their lower bounds (of order 1e-31 mol against a mole of solutes). Pinned
// at the lower bounds themselves, the liquid's H+ and charge need not
// balance (its bounds carry H+ that no solid can give back), and no point
// meets the rows; in this room the liquid meets them and stays far below the
// share of a primary at which the result keeps a phase.
constexpr real kHeldOutRoom = 1000;

// Moles of water vapour at the partial pressure RH * pH2O(T) beside the air
// and the other gases of MOLES.
real fixed_rh_vapour(real RH, real T, real P, real V, const FRef<real, 2>& MOLES) {
  const real PH2O = RH * CHEMMODEL_ROUTINES::PH2O_WATER(T);
  real SUMM = GENERAL_ROUTINES::MOLES_AIR(T, P, V);
  for (int64 i = 2; i <= SPECIES::nGases; ++i) SUMM = SUMM + MOLES(5, i);
  return PH2O / (P - PH2O) * SUMM;
}

}  // namespace

// ====================================================================== driver

namespace {

// A result of a try as the work arrays hold it, with what describes its try.
struct TryResult {
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES_WORK (kept)", 9, 60}, COEFFS{"ACTCOEFFS_SPECIES_WORK (kept)", 9, 60};
  fort::FArray<real, 2> LOW{"LOWBOUNDS_SPECIES (kept)", 9, 60}, HIGH{"HIGHBOUNDS_SPECIES (kept)", 9, 60};
  fort::FArray<bool, 1> PUT{"GASES_PUT_AT_SOLIDS (kept)", 60};
  int64 nOpt = 0, nCall = 0, iFail = 0;
  real liquid = 0, solids = 0, gas = 0, spacing = 0;
  ERROR_ROUTINES::RangeVerdict range;
  CheckFlags check;
  // The try's warning of the optimiser's code waits until its result stands.
  bool warningHeld = false;

  void take() {
    using namespace WORKANDBOUNDS_DATA;
    MOLES = MOLES_SPECIES_WORK;
    COEFFS = ACTCOEFFS_SPECIES_WORK;
    LOW = LOWBOUNDS_SPECIES;
    HIGH = HIGHBOUNDS_SPECIES;
    PUT.assign(GASES_PUT_AT_SOLIDS);
    nOpt = CONTROLANDDIAGNOSTICS::nOpt;
    nCall = CONTROLANDDIAGNOSTICS::nCall;
    iFail = CONTROLANDDIAGNOSTICS::iFail;
    liquid = CONTROLANDDIAGNOSTICS::ObjFuncLiquid;
    solids = CONTROLANDDIAGNOSTICS::ObjFuncSolids;
    gas = CONTROLANDDIAGNOSTICS::ObjFuncGas;
    spacing = LAST_SPACING;
    range = ERROR_ROUTINES::RESULT_RANGE;
    check = LAST_CHECK;
  }
  void put() const {
    using namespace WORKANDBOUNDS_DATA;
    MOLES_SPECIES_WORK = MOLES;
    ACTCOEFFS_SPECIES_WORK = COEFFS;
    LOWBOUNDS_SPECIES = LOW;
    HIGHBOUNDS_SPECIES = HIGH;
    GASES_PUT_AT_SOLIDS.assign(PUT);
    CONTROLANDDIAGNOSTICS::nOpt = nOpt;
    CONTROLANDDIAGNOSTICS::nCall = nCall;
    CONTROLANDDIAGNOSTICS::iFail = iFail;
    CONTROLANDDIAGNOSTICS::ObjFuncLiquid = liquid;
    CONTROLANDDIAGNOSTICS::ObjFuncSolids = solids;
    CONTROLANDDIAGNOSTICS::ObjFuncGas = gas;
    LAST_SPACING = spacing;
    ERROR_ROUTINES::RESULT_RANGE = range;
    LAST_CHECK = check;
  }
};

// The work arrays processed as the result will be, into M and A; whether they
// hold a liquid phase.
bool processed_holds_liquid(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                            const FRef<real, 2>& M, const FRef<real, 2>& A) {
  PROCESS_RESULTS(RH, T, P, V, M, A, OPTIONS_SPECIES);
  return GENERAL_ROUTINES::SUM_MOLES(M, "l") > 0 || GENERAL_ROUTINES::SUM_MOLES(M, "o") > 0;
}

// For a result of liquid variables in the work arrays that, processed, has
// no liquid phase: the liquid a solid present could feed (None for any
// other result).
TRIAL_LIQUIDS::Feeding dry_result_feeding(real RH, real T, real P, real V, const FRef<int64, 2>& LIST_VARIABLES,
                                          const FRef<int64, 2>& OPTIONS_SPECIES,
                                          const FRef<int64, 1>& ACTIVEREACTIONS) {
  if (LIST_VARIABLES(1, 0) == 0 && LIST_VARIABLES(2, 0) == 0) return TRIAL_LIQUIDS::Feeding::None;
  fort::FArray<real, 2> M("processed amounts", 9, 60), A("processed coefficients", 9, 60);
  // A processed result that holds a liquid is no concern of the test.
  PROCESS_RESULTS(RH, T, P, V, M, A, OPTIONS_SPECIES);
  return SolidsFeedALiquid(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, M);
}

// Whether a failed result fails, without a liquid phase, only a test of its
// gases: the one over its solids (or the one of the phases its gases would
// form, which the check after a move of its traces makes again).
bool fails_only_gases(const CheckFlags& F) {
  return F.ERRTRACEGAS && !F.AQUEOUSOUT && !F.OTHERLIQUIDOUT && !F.ERRRH && !F.ERRSAT && !F.ERRLIQREAC &&
         !F.ERRLIQACT && !F.ERRPHASERULE && !F.ERRRANGE;
}

// The test of the gases over the solids of the result in the work arrays,
// processed as the checks see it, for traces that the solve cannot resolve
// at the spacing of the try that made it (ERROR_ROUTINES::
// TRACES_OVER_SOLIDS): their moves in MOVES; returned, the number of the
// rows that fail otherwise.
int64 unresolved_traces(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                        std::vector<ERROR_ROUTINES::TraceMove>& MOVES) {
  fort::FArray<real, 2> M("processed amounts", 9, 60), A("processed coefficients", 9, 60);
  PROCESS_RESULTS(RH, T, P, V, M, A, OPTIONS_SPECIES);
  return ERROR_ROUTINES::TRACES_OVER_SOLIDS(T, P, V, OPTIONS_SPECIES, M, LAST_SPACING, MOVES);
}

// For a result without a liquid in the work arrays whose gases fail the test
// over its solids only through traces that the solve cannot resolve
// (ERROR_ROUTINES::TRACES_OVER_SOLIDS, at the spacing of the try that made
// it): each such trace put at the amount that its solid fixes from the
// other gas, below its lower bound if need be, the solid taking up the
// difference (or giving it) and the other gas its share. H2SO4(g) over
// (NH4)2SO4 and NH4NO3 in Model IV with every gas free holds 2.2e-32 mol at
// that pressure at 215 K, beside a lower bound of 2e-32 mol, and 2.2e-35 mol
// at 195 K; the later tries of 1e-4 mol of the salts tell apart no change of
// an amount below some 4.7e-31 mol, and end with the trace anywhere up to
// there (2.4e-31 mol, the last point that the line search tried), the first
// try up to 1e-27 mol. The solid is far larger than the trace, whatever its
// bound in the solve (which the rows' feasibility tolerance, of the trace's
// order, can leave it at). True when the traces moved, each then marked in
// WORKANDBOUNDS_DATA::GASES_PUT_AT_SOLIDS.
bool gases_at_solid_pressures(real RH, real T, real P, real V, const FRef<int64, 2>& LIST_VARIABLES,
                              const FRef<int64, 2>& OPTIONS_SPECIES) {
  using REFERENCE2::NSOLID_TO_GAS;
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  std::vector<ERROR_ROUTINES::TraceMove> moves;
  if (unresolved_traces(RH, T, P, V, OPTIONS_SPECIES, moves) != 0 || moves.empty()) return false;
  auto variable = [&](int64 t, int64 i) {
    bool found = false;
    int64 position = 0;
    GENERAL_ROUTINES::FIND_VARIABLE(LIST_VARIABLES, t, i, found, position);
    return found;
  };
  for (const ERROR_ROUTINES::TraceMove& m : moves) {
    const int64 k = m.row, s = NSOLID_TO_GAS(1, 1, k);
    const int64 j = NSOLID_TO_GAS(2, 1, k) == m.gas ? 2 : 3, o = 5 - j;
    const real nuS = static_cast<real>(NSOLID_TO_GAS(1, 2, k)), nuT = static_cast<real>(NSOLID_TO_GAS(j, 2, k));
    const int64 go = NSOLID_TO_GAS(o, 1, k);
    // Moles of the trace into the solid; the other gas follows where it is a
    // variable (the vapour of a fixed humidity is not: the air holds it).
    const real delta = MOLES_SPECIES_WORK(5, m.gas) - m.amount;
    const real solid = MOLES_SPECIES_WORK(4, s) + delta * (nuS / nuT);
    const bool otherMoves = go != -99 && variable(5, go);
    const real other =
        otherMoves ? MOLES_SPECIES_WORK(5, go) - delta * (static_cast<real>(NSOLID_TO_GAS(o, 2, k)) / nuT) : 0;
    if (!variable(4, s) || !(solid > 0) || (otherMoves && !(other > 0))) return false;
    MOLES_SPECIES_WORK(5, m.gas) = m.amount;
    MOLES_SPECIES_WORK(4, s) = solid;
    if (otherMoves) MOLES_SPECIES_WORK(5, go) = other;
  }
  for (const ERROR_ROUTINES::TraceMove& m : moves) WORKANDBOUNDS_DATA::GASES_PUT_AT_SOLIDS(m.gas) = true;
  return true;
}

// The lowest in the objective of the states of the solids alone offered to
// it: a result that passed every check as it is, or one that failed only
// the test of the gases over its solids, with its traces moved
// (gases_at_solid_pressures) where that lets it pass every check. Every
// value in one evaluation, one after the other, so that they compare
// exactly.
struct LowestDryState {
  TryResult state;
  bool found = false;
  real value = 0;

  void consider(real RH, real T, real P, real V, const FRef<int64, 2>& LIST_VARIABLES,
                const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS, const TryResult& r,
                bool passed) {
    r.put();
    if (!passed) {
      if (!fails_only_gases(r.check) || !gases_at_solid_pressures(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES)) return;
      CHECK_RESULT(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, LAST_CHECK);
      CHECK_RANGE(T, ACTIVEREACTIONS, LAST_CHECK);
      if (LAST_CHECK.ERRRESULT) return;
    }
    const real v = OBJFUN::VALUE_AT_WORK_STATE();
    if (found && !(v < value)) return;
    const bool warningHeld = r.warningHeld;
    state.take();
    state.warningHeld = warningHeld;
    found = true;
    value = v;
  }

  // The state found put in the work arrays; true where its solids feed no
  // liquid that would be kept (FEEDING as for any dry result), else FEEDING
  // None.
  bool stands(real RH, real T, real P, real V, const FRef<int64, 2>& LIST_VARIABLES,
              const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
              TRIAL_LIQUIDS::Feeding& FEEDING) const {
    if (!found) return false;
    state.put();
    FEEDING = dry_result_feeding(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS);
    if (FEEDING != TRIAL_LIQUIDS::Feeding::Kept) return true;
    FEEDING = TRIAL_LIQUIDS::Feeding::None;
    return false;
  }
};

// The try from the solids alone: every variable of the liquid phases held to
// a trace (LiquidsHeldOut), and the gases of TRACES at their floors
// (TracesHeldAtFloor); with the scaling of the third try. Its warning of the
// optimiser's code waits until its result stands.
TryResult try_solids_alone(real RH, real T, real P, real V, const FRef<int64, 2>& LIST_VARIABLES,
                           const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                           const FRef<real, 2>& MOLES_SPECIES, const std::vector<int64>& TRACES, bool& ERRRESULT) {
  // No liquid, so no row that holds its molality (which its trace amounts
  // need not meet); the tests of a dry result that follow still use it.
  const real limit = MOLALITY_LIMIT;
  MOLALITY_LIMIT = 0;
  LiquidsHeldOut = true;
  TracesHeldAtFloor = TRACES;
  HoldIfailWarning = true;
  ERRRESULT = false;
  MINIMISER(RH, T, P, V, 3, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, LIST_COMPONENTS, MOLES_SPECIES,
            ERRRESULT);
  LiquidsHeldOut = false;
  TracesHeldAtFloor.clear();
  HoldIfailWarning = false;
  MOLALITY_LIMIT = limit;
  CONTROLANDDIAGNOSTICS::nCallTotal += CONTROLANDDIAGNOSTICS::nCall;
  TryResult r;
  r.take();
  r.warningHeld = true;
  return r;
}

// For a failed result without a liquid whose gases fail the test over its
// solids through traces that the solve cannot resolve in some of the solids'
// rows, and through gases that it resolves in others: those traces. Empty
// for any other result.
std::vector<int64> traces_beside_other_failures(real RH, real T, real P, real V,
                                                const FRef<int64, 2>& OPTIONS_SPECIES, const TryResult& r) {
  if (!fails_only_gases(r.check)) return {};
  r.put();
  std::vector<ERROR_ROUTINES::TraceMove> moves;
  if (unresolved_traces(RH, T, P, V, OPTIONS_SPECIES, moves) == 0) return {};
  std::vector<int64> traces;
  for (const ERROR_ROUTINES::TraceMove& m : moves)
    if (std::find(traces.begin(), traces.end(), m.gas) == traces.end()) traces.push_back(m.gas);
  return traces;
}

// Where every try has failed a check and one ended with its liquid on the far
// branch of the model (FAR, set aside when it ended; FAILED holds the tries
// that failed without a liquid outside the range): the state that the solids
// alone reach is the next one within reach. Beside a far-branch liquid the
// tries held below the start of that branch can still end outside the range
// (the branch of another composition starts lower) or fail another check,
// while the dry state of the neighbouring humidities passes them all: one
// more try, with every liquid variable held to a trace (LiquidsHeldOut),
// stands where it passes every check and its solids feed no liquid that
// would be kept (FEEDING, the test of a dry result, then tells the tries
// that follow as for any dry result), whatever the objective of the
// far-branch liquid. Where it fails only the test of the gases over its
// solids, that may be for a trace gas that the solve cannot resolve
// (gases_at_solid_pressures); so may the failed tries that ended without a
// liquid: the lowest of these states that passes every check once its traces
// sit at the pressures its solids fix stands on the same terms. Such a trace
// can also stall the optimiser on the gases that it resolves (NH3 and HNO3
// over NH4NO3, 1.4 % off, beside the H2SO4(g) of (NH4)2SO4 at 215 K): where
// the try from the solids alone fails so, it is made once more with those
// traces held at their floors, and its result is taken on the same terms.
// Otherwise these tries join FAILED; and the result that fails least stands:
// the one of the lowest objective in FAILED, where it is no higher than the
// far-branch result, else that result. A far-branch liquid lies outside what
// the model can describe: a state within the range as low or lower is the
// better answer, even one that fails another check. A dry result that a
// liquid of its solids undercuts is neither: it passed every check, and
// would stand without the letter that says so. True when a state of the
// solids alone stands; NTRY counts the tries from the solids.
bool settle_beside_far_branch(real RH, real T, real P, real V, int64& NTRY, const FRef<int64, 2>& LIST_VARIABLES,
                              const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                              const FRef<real, 2>& MOLES_SPECIES, const TryResult& FAR,
                              std::vector<TryResult>& FAILED, TRIAL_LIQUIDS::Feeding& FEEDING) {
  ++NTRY;
  bool ERRRESULT = false;
  TryResult held = try_solids_alone(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, {},
                                    ERRRESULT);
  // The state of the solids alone: this try's where it passes every check;
  // otherwise the lowest of this try's and those of the failed tries that
  // ended without a liquid that pass every check once their traces sit at
  // the pressures their solids fix.
  LowestDryState dry;
  dry.consider(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, held, !ERRRESULT);
  if (ERRRESULT)
    for (const TryResult& r : FAILED) dry.consider(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, r, false);
  if (ERRRESULT) FAILED.push_back(held);
  // A trace that the try could not resolve can stall the optimiser on the
  // gases that it does resolve: once more, with those traces held at their
  // floors.
  if (!dry.found && ERRRESULT) {
    const std::vector<int64> traces = traces_beside_other_failures(RH, T, P, V, OPTIONS_SPECIES, held);
    if (!traces.empty()) {
      ++NTRY;
      TryResult again = try_solids_alone(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS,
                                         MOLES_SPECIES, traces, ERRRESULT);
      dry.consider(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, again, !ERRRESULT);
      if (ERRRESULT) FAILED.push_back(again);
    }
  }
  if (dry.stands(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, FEEDING)) {
    if (dry.state.warningHeld) OPTROUTINE::REPORT_IFAIL(dry.state.iFail);
    return true;
  }
  // Every value in one evaluation, one after the other: they compare exactly.
  FAR.put();
  real lowest = OBJFUN::VALUE_AT_WORK_STATE();
  const TryResult* kept = &FAR;
  for (const TryResult& r : FAILED) {
    r.put();
    const real value = OBJFUN::VALUE_AT_WORK_STATE();
    if (value <= lowest) {
      lowest = value;
      kept = &r;
    }
  }
  kept->put();
  if (kept->warningHeld) OPTROUTINE::REPORT_IFAIL(kept->iFail);
  return false;
}

// Where every try has failed a check and none ended on the far branch
// (FAILED holds them; the work arrays, the last one's result): the failed
// tries that ended without a liquid may fail only the test of the gases over
// their solids, for traces that the solve cannot resolve. The lowest of them
// that passes every check with those traces at the pressures its solids fix
// (LowestDryState) stands where its solids feed no liquid that would be kept
// (FEEDING, as for any dry result); otherwise the last result stands again.
// True when a state of the solids alone stands.
bool settle_failed_tries(real RH, real T, real P, real V, const FRef<int64, 2>& LIST_VARIABLES,
                         const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                         const std::vector<TryResult>& FAILED, TRIAL_LIQUIDS::Feeding& FEEDING) {
  TryResult last;
  last.take();
  LowestDryState dry;
  for (const TryResult& r : FAILED) dry.consider(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, r, false);
  if (dry.stands(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, FEEDING)) return true;
  last.put();
  return false;
}

// With the work arrays holding a result without a liquid: makes a try
// (`attempt`, which sets whether its result fails a check) and keeps its
// result when it holds a liquid, has the lower objective
// (OBJFUN::VALUE_AT_WORK_STATE, both results evaluated alike) and passes
// every check, or fails only checks that leave it standing: the test of the
// gases over the liquid where every gas it fails is held at its lower bound
// above its pressure over the liquid (the letter G: the optimiser could take
// none of them lower), and, where `reactionAllowed`, the test of the
// reactions inside a liquid (the letter R, whose result stands but for the
// speciation). Given SETTLED (the problem's reaction flags), a result
// without a liquid is kept too where it passes every check and its solids
// feed no liquid. Otherwise the result before it stands again, with its
// counters. The try's warning of the optimiser's code is written only where
// its result is kept. True when the try's result is kept.
template <class Attempt>
bool keep_lower(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES, bool reactionAllowed,
                Attempt&& attempt, const FRef<int64, 1>* SETTLED = nullptr) {
  TryResult dry, other;
  dry.take();
  bool ERRRESULT = false;
  HoldIfailWarning = true;
  attempt(ERRRESULT);
  HoldIfailWarning = false;
  CONTROLANDDIAGNOSTICS::nCallTotal += CONTROLANDDIAGNOSTICS::nCall;
  other.take();
  const CheckFlags& F = LAST_CHECK;
  const bool barred = F.ERRRH || F.ERRSAT || F.ERRLIQACT || F.ERRPHASERULE || F.ERRRANGE ||
                      (F.ERRTRACEGAS && !F.TRACEGASATBOUNDS) || (F.ERRLIQREAC && !reactionAllowed);
  fort::FArray<real, 2> M("processed amounts", 9, 60), A("processed coefficients", 9, 60);
  const bool liquid = (!ERRRESULT || !barred) && processed_holds_liquid(RH, T, P, V, OPTIONS_SPECIES, M, A);
  const bool settled = SETTLED != nullptr && !ERRRESULT && !liquid &&
                       SolidsFeedALiquid(RH, T, P, V, OPTIONS_SPECIES, *SETTLED, M) == TRIAL_LIQUIDS::Feeding::None;
  // Both values in one evaluation, one after the other: they compare exactly.
  const real OTHER = OBJFUN::VALUE_AT_WORK_STATE();
  dry.put();
  const real DRY = OBJFUN::VALUE_AT_WORK_STATE();
  const bool kept = (liquid || settled) && OTHER < DRY;
  (kept ? other : dry).put();
  if (kept) OPTROUTINE::REPORT_IFAIL(other.iFail);
  return kept;
}

// keep_lower with try NTRY from the starting estimates.
bool keep_lower_liquid(real RH, real T, real P, real V, int64 NTRY, const FRef<int64, 2>& LIST_VARIABLES,
                       const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                       const FRef<real, 2>& MOLES_SPECIES) {
  return keep_lower(RH, T, P, V, OPTIONS_SPECIES, false, [&](bool& ERRRESULT) {
    MINIMISER(RH, T, P, V, NTRY, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, LIST_COMPONENTS, MOLES_SPECIES,
              ERRRESULT);
  });
}

// With the work arrays holding a result without a liquid that a liquid
// still undercuts, and no try left: starts once more from START (that result
// with part of its solids in the liquid they feed, TRIAL_LIQUIDS::
// START_FROM_FED_LIQUID) in place of the starting estimates, with the scaling
// of the last try. Its result is kept as keep_lower keeps one, also where it
// fails only the test of the reactions inside the liquid: a cold acid whose
// OH- is held at its bound fails it, and that result is still nearer the
// equilibrium than a dry one that a liquid undercuts. From a solid turned
// into its sibling of other water (TRIAL_LIQUIDS::FedSibling) the result is
// kept without a liquid too, where it passes every check and is settled.
// True when it is kept.
bool keep_lower_fed_liquid(real RH, real T, real P, real V, const FRef<int64, 2>& LIST_VARIABLES,
                           const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                           const FRef<real, 2>& MOLES_SPECIES, fort::FArray<real, 2>& START) {
  // Within the bounds of the last try, which are those of this one: the
  // result holds rounding rests below zero.
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) {
      START(t, s) = fort::max(START(t, s), fort::max(real(0), WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(t, s)));
      if (WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES(t, s) > 0)
        START(t, s) = fort::min(START(t, s), WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES(t, s));
    }
  return keep_lower(RH, T, P, V, OPTIONS_SPECIES, true, [&](bool& ERRRESULT) {
    fort::FArray<real, 1> MOLES_COMPONENTS("MOLES_COMPONENTS", 32);
    fort::FChar<4> INPUT_TYPE;
    COMPONENTS(MOLES_SPECIES, OPTIONS_SPECIES, LIST_COMPONENTS, MOLES_COMPONENTS);
    FIND_INPUT_TYPE(OPTIONS_SPECIES, MOLES_SPECIES, INPUT_TYPE);
    WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK = START;
    OPTROUTINE::OPTROUTINE(RH, T, P, V, INPUT_TYPE, 3, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS,
                           MOLES_SPECIES, ERRRESULT);
  }, TRIAL_LIQUIDS::FedSibling ? &ACTIVEREACTIONS : nullptr);
}

}  // namespace

void SOLVE(real RH, real T, real P, real V, const FRef<int64, 2>& LIST_VARIABLES, const FRef<int64, 2>& OPTIONS_SPECIES,
           const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
           const FRef<real, 2>& ACTCOEFFS_SPECIES) {
  const int64 H2OGOPTION = OPTIONS_SPECIES(5, 1);
  const int64 NGASVARIABLES = LIST_VARIABLES(5, 0);
  real NORMFACTOR = 1;

  const bool normalised = H2OGOPTION == 1 && NGASVARIABLES == 0;
  if (normalised) NORMALISE(MOLES_SPECIES, NORMFACTOR, 1);
  // Any other problem far from a mole is solved as the same system made
  // uniformly smaller or larger.
  const real SIZEFACTOR = normalised ? real(1) : SYSTEM_SIZE_FACTOR(MOLES_SPECIES);
  if (SIZEFACTOR != 1) RESIZE_SYSTEM(MOLES_SPECIES, V, SIZEFACTOR, false);

  int64 NTRY = 0;
  bool ERRRESULT = false;
  CONTROLANDDIAGNOSTICS::nCallTotal = 0;
  TRIAL_LIQUIDS::new_problem();
  // A liquid on the far branch, beyond the model's range, can hold the least
  // Gibbs energy of the model (its water activity rises and falls again at
  // thousands of mol/kg): the later tries keep the liquid below the start of
  // that branch, and where none of them passes, settle_beside_far_branch
  // tries the solids alone and keeps what fails least.
  TryResult outside;
  std::vector<TryResult> failedInRange;
  MOLALITY_LIMIT = 0;
  do {
    ++NTRY;
    // A try held below the far branch may be set aside for the result on it:
    // its warning waits until its result stands.
    HoldIfailWarning = MOLALITY_LIMIT > 0;
    MINIMISER(RH, T, P, V, NTRY, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, LIST_COMPONENTS, MOLES_SPECIES,
              ERRRESULT);
    CONTROLANDDIAGNOSTICS::nCallTotal += CONTROLANDDIAGNOSTICS::nCall;
    if (MOLALITY_LIMIT == 0 && ERROR_ROUTINES::RESULT_RANGE.farBranchMolality > 0) {
      outside.take();
      MOLALITY_LIMIT = ERROR_ROUTINES::RESULT_RANGE.farBranchMolality;
    } else if (ERRRESULT && !ERROR_ROUTINES::RESULT_RANGE.outside) {
      failedInRange.emplace_back().take();
      failedInRange.back().warningHeld = HoldIfailWarning;
    }
  } while (ERRRESULT && NTRY < 3);
  // The test of a dry result, where the try from the solids alone made it.
  TRIAL_LIQUIDS::Feeding feeding = TRIAL_LIQUIDS::Feeding::None;
  bool fedTested = false;
  if (ERRRESULT && MOLALITY_LIMIT > 0) {
    ERRRESULT = !settle_beside_far_branch(RH, T, P, V, NTRY, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS,
                                          MOLES_SPECIES, outside, failedInRange, feeding);
    fedTested = !ERRRESULT;
  } else if (HoldIfailWarning) {
    OPTROUTINE::REPORT_IFAIL(CONTROLANDDIAGNOSTICS::iFail);
  } else if (ERRRESULT) {
    ERRRESULT = !settle_failed_tries(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, failedInRange,
                                     feeding);
    fedTested = !ERRRESULT;
  }
  HoldIfailWarning = false;
  // A passing result without a liquid that the solids present could still
  // feed one (alone, with another, or with an acid gas) is not settled,
  // whichever try it came from: the first try's unscaled
  // first step can empty a trace liquid, which the call loop then pins away,
  // and a try can end beside a solid that dissolves while another forms
  // from the solution. The next tries are made while one is left, and the
  // first result of lower objective with a liquid stands. A dry result that
  // still stands after them (and the fourth, below) is marked for the report
  // (the letter S) where the liquid its solids feed would be kept: a trace
  // that the result processing would drop, or a gain within the tolerance of
  // the checks, is within what the printed result can show.
  if (!ERRRESULT && !fedTested)
    feeding = dry_result_feeding(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS);
  bool unsettled = feeding != TRIAL_LIQUIDS::Feeding::None;
  // A solid whose sibling of other water lies lower goes straight to the
  // start from that sibling: the tries from fresh starts are kept only
  // with a liquid.
  while (unsettled && NTRY < 3 && !TRIAL_LIQUIDS::FedSibling) {
    ++NTRY;
    unsettled = !keep_lower_liquid(RH, T, P, V, NTRY, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES);
  }
  // No try is left and the dry result is still undercut: once more, from
  // the liquid that its solids feed (found by the test of that result, which
  // every try not kept leaves standing).
  if (unsettled) {
    fort::FArray<real, 2> START("start from the fed liquid", 9, 60);
    START = WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
    if (TRIAL_LIQUIDS::START_FROM_FED_LIQUID(START)) {
      ++NTRY;
      unsettled = !keep_lower_fed_liquid(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES,
                                         START);
    }
  }
  CONTROLANDDIAGNOSTICS::DryResultUndercut = unsettled && feeding == TRIAL_LIQUIDS::Feeding::Kept;
  CONTROLANDDIAGNOSTICS::nMin = NTRY;
  MOLALITY_LIMIT = 0;

  PROCESS_RESULTS(RH, T, P, V, MOLES_SPECIES, ACTCOEFFS_SPECIES, OPTIONS_SPECIES);
  // What the processing dropped as not present, scaled back with the result:
  // the report's mass balance counts it as held.
  fort::FArray<real, 2>& DROPPED = WORKANDBOUNDS_DATA::MOLES_DROPPED;
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t)
      DROPPED(t, s) = t == 5 ? real(0) : WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(t, s) - MOLES_SPECIES(t, s);
  if (normalised) {
    NORMALISE(MOLES_SPECIES, NORMFACTOR, -1);
    NORMALISE(DROPPED, NORMFACTOR, -1);
  }
  if (SIZEFACTOR != 1) {
    real VDROPPED = V;
    RESIZE_SYSTEM(DROPPED, VDROPPED, 1 / SIZEFACTOR, false);
    RESIZE_SYSTEM(MOLES_SPECIES, V, 1 / SIZEFACTOR, true);
  }
  PRIMARYAMOUNTS_ROUTINES::UPDATEPRIMARIESTOTALS(MOLES_SPECIES, OPTIONS_SPECIES);

  if (!MODESOFUSE::ModeIsDll) {
    fort::FArray<real, 2> aqueous("MOLES_SPECIES(1:3, 1:60)", 3, 60);
    for (int64 s = 1; s <= 60; ++s)
      for (int64 t = 1; t <= 3; ++t) aqueous(t, s) = MOLES_SPECIES(t, s);
    ZSRWATER_ROUTINES::CALCZSRWATER(T, aqueous);
  }
}

void MINIMISER(real RH, real T, real P, real V, int64 NTRY, const FRef<int64, 2>& LIST_VARIABLES,
               const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
               const FRef<int64, 1>& LIST_COMPONENTS, const FRef<real, 2>& MOLES_SPECIES, bool& ERRRESULT) {
  fort::FArray<real, 1> MOLES_COMPONENTS("MOLES_COMPONENTS", 32);
  fort::FChar<4> INPUT_TYPE;
  COMPONENTS(MOLES_SPECIES, OPTIONS_SPECIES, LIST_COMPONENTS, MOLES_COMPONENTS);
  FIND_INPUT_TYPE(OPTIONS_SPECIES, MOLES_SPECIES, INPUT_TYPE);
  COPY_TO_WORK(MOLES_SPECIES);
  ESTIMATE_ROUTINES::STARTING_ESTIMATES(RH, T, P, V, INPUT_TYPE, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS,
                                        LIST_COMPONENTS, MOLES_COMPONENTS);
  OPTROUTINE::OPTROUTINE(RH, T, P, V, INPUT_TYPE, NTRY, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS,
                         MOLES_SPECIES, ERRRESULT);
}

void NORMALISE(const FRef<real, 2>& MOLES_SPECIES, real& NORMFACTOR, int64 NNORM) {
  if (NNORM != 1 && NNORM != -1) {
    fort::write(nUnit_Err, "(1X,'Error - nNorm (=',I3,') must be 1 or -1. ','Stop in routine Normalise.')", NNORM);
    WWWSTOPPROGRAM();
  }
  if (NNORM == -1 && NORMFACTOR <= 0) {
    fort::write(nUnit_Err,
                "(1X,'Error - for nNorm=-1, the norm. factor must be ',1X,'>0.',/,1X,'Stop in routine Normalise.')");
    WWWSTOPPROGRAM();
  }
  if (NNORM == 1) {
    const real SUM_CONDENSED_SPECIES = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES, "l") +
                                       GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES, "o");
    if (SUM_CONDENSED_SPECIES <= 0) {
      fort::write(nUnit_Err,
                  "(1X,'Error - there are no condensed phase ions present.',/,1X,'Stop in routine Normalise.')");
      WWWSTOPPROGRAM();
    }
    NORMFACTOR = 1 / SUM_CONDENSED_SPECIES;
  }
  const real ADJUST = NNORM == 1 ? NORMFACTOR : 1 / NORMFACTOR;
  for (const int64 ITYPE : {1, 2, 3, 4, 6, 7, 8, 9}) {
    const int64 k = ITYPE > 5 ? ITYPE - 5 : ITYPE;
    const int64 JMAX = k == 1   ? SPECIES::nCations
                       : k == 2 ? SPECIES::nAnions
                       : k == 3 ? SPECIES::nNeutrals
                                : SPECIES::nSolids;
    for (int64 ISPECIES = 1; ISPECIES <= JMAX; ++ISPECIES)
      MOLES_SPECIES(ITYPE, ISPECIES) = MOLES_SPECIES(ITYPE, ISPECIES) * ADJUST;
  }
}

namespace {

// The optimiser's tolerances and lower bounds are absolute amounts (down to
// 1e-32 and 5e-32 mol): beyond 50 mol the rounding of an amount (2^-112 of it)
// reaches the feasibility tolerance; below 1e-14 mol what a phase keeps of a
// species that passes mostly into the gas can fall under the lower bounds
// (an ammonium nitrate solution in 1 to 10 m3 of air does below 1e-16 mol).
constexpr real kLargestUnscaled = 50;
constexpr real kSmallestUnscaled = 1e-14Q;

}  // namespace

real SYSTEM_SIZE_FACTOR(const FRef<real, 2>& MOLES_SPECIES) {
  real largest = 0;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 s = 1; s <= 60; ++s) largest = fort::max(largest, fort::abs(MOLES_SPECIES(t, s)));
  if (largest > kLargestUnscaled || (largest > 0 && largest < kSmallestUnscaled)) return 1 / largest;
  return 1;
}

void RESIZE_SYSTEM(const FRef<real, 2>& MOLES_SPECIES, real& V, real FACTOR, bool savedBounds) {
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) MOLES_SPECIES(t, s) = MOLES_SPECIES(t, s) * FACTOR;
  V = V * FACTOR;
  if (!savedBounds) return;
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) {
      WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(t, s) = WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(t, s) * FACTOR;
      WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES(t, s) = WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES(t, s) * FACTOR;
    }
}

// ====================================================================== components and input type

real CALCMOLESCOMPONENT(const FRef<real, 2>& MOLES_SPECIES, int64 Tc, int64 Sc, int64 Ta, int64 Sa) {
  using CHARGES::ANCHRG;
  using CHARGES::CATCHRG;
  real cations = 0, anions = 0;
  for (int64 i = 1; i <= 13; ++i) cations = cations + MOLES_SPECIES(Tc, i) * CATCHRG(i);
  for (int64 j = 1; j <= 26; ++j) anions = anions + MOLES_SPECIES(Ta, j) * ANCHRG(j);
  const real E = cations + anions;
  const real D = fort::sqrt((CATCHRG(Sc) * ANCHRG(Sa)) / (CHARGES::NCA(Sc, Sa) * CHARGES::NAC(Sa, Sc)));
  if (E == 0) return 0;
  return 2 * MOLES_SPECIES(Tc, Sc) * MOLES_SPECIES(Ta, Sa) * D / E;
}

void COMPONENTS(const FRef<real, 2>& MOLES_SPECIES, const FRef<int64, 2>& OPTIONS_SPECIES,
                const FRef<int64, 1>& LIST_COMPONENTS, const FRef<real, 1>& MOLES_COMPONENTS) {
  using REFERENCE2::NCOMPONENT_R;
  LIST_COMPONENTS.fill(0);
  MOLES_COMPONENTS.fill(0);
  int64 n = 0;
  for (int64 k = 1; k <= REFERENCE2::nComponentsMax; ++k) {
    const int64 T1 = NCOMPONENT_R(1, 1, k), S1 = NCOMPONENT_R(1, 2, k);
    if (T1 == REFERENCE2::nUnused) continue;
    if (T1 == 3 || T1 == 8) {
      if (MOLES_SPECIES(T1, S1) > 0) {
        ++n;
        MOLES_COMPONENTS(n) = MOLES_SPECIES(T1, S1);
        LIST_COMPONENTS(n) = k;
      }
      continue;
    }
    const int64 T2 = NCOMPONENT_R(2, 1, k), S2 = NCOMPONENT_R(2, 2, k);
    if (!((T1 == 1 || T1 == 6) && (T2 == 2 || T2 == 7))) {
      fort::write(nUnit_Err,
                  "(/,1X,'Error - for component number ',I4,' the first',/,1X,'element (type = ',I1,"
                  "') is expected to be a cation and the',/,1X,'second element (type = ',I1,"
                  "') an anion. Stop in routine',/,1X,'Components.')",
                  k, T1, T2);
      WWWSTOPPROGRAM();
    }
    if (MOLES_SPECIES(T1, S1) > 0 && MOLES_SPECIES(T2, S2) > 0) {
      ++n;
      MOLES_COMPONENTS(n) = CALCMOLESCOMPONENT(MOLES_SPECIES, T1, S1, T2, S2);
      LIST_COMPONENTS(n) = k;
    }
  }
  // A gas held at a fixed pressure: its component takes part with amount 0.
  for (int64 i = 1; i <= SPECIES::nGases; ++i) {
    if (OPTIONS_SPECIES(5, i) != 1) continue;
    int64 found = 0;
    for (int64 k = 1; k <= REFERENCE2::nComponentsMax; ++k)
      if (NCOMPONENT_R(3, 1, k) == 5 && NCOMPONENT_R(3, 2, k) == i) found = k;
    if (found == 0) continue;
    bool listed = false;
    for (int64 j = 1; j <= n; ++j) listed = listed || LIST_COMPONENTS(j) == found;
    if (!listed && n < REFERENCE2::nComponentsMax) {
      ++n;
      LIST_COMPONENTS(n) = found;
      MOLES_COMPONENTS(n) = 0;
    }
  }
  LIST_COMPONENTS(0) = n;
}

void FIND_INPUT_TYPE(const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES,
                     fort::FChar<4>& INPUT_TYPE) {
  auto any_amount = [&](int64 t, int64 first, int64 last) {
    for (int64 i = first; i <= last; ++i)
      if (MOLES_SPECIES(t, i) > 0) return true;
    return false;
  };
  auto any_variable = [&](int64 t, int64 first, int64 last) {
    for (int64 i = first; i <= last; ++i)
      if (OPTIONS_SPECIES(t, i) == 2) return true;
    return false;
  };
  INPUT_TYPE = "    ";
  const int64 W = OPTIONS_SPECIES(5, 1);
  const bool AQIONS = any_amount(1, 1, 13), AQNEUTRALS = any_amount(3, 2, 22);
  const bool OTHERIONS = any_amount(6, 1, 13), OTHERNEUTRALS = any_amount(8, 2, 22);
  const bool AQPHASE = any_variable(1, 1, 13) || any_variable(3, 2, 22);
  const bool OTHERPHASE = any_variable(6, 1, 13) || any_variable(8, 2, 22);

  if (W == 0) {
    fort::write(nUnit_Err,
                "(/,1X,'Error - H2Og must have an option value of 1,2,3 or 4.',/,1X,"
                "'Stop in routine Find_Input_Type.')");
    WWWSTOPPROGRAM();
  }
  for (int64 i = 2; i <= SPECIES::nGases; ++i) {
    if (OPTIONS_SPECIES(5, i) == 1) {
      fort::write(nUnit_Err,
                  "(/,1X,'Error - Cannot fix a trace gas partial pressure.',/,1X,"
                  "'Stop in routine Find_Input_Type.')");
      WWWSTOPPROGRAM();
    }
  }
  if ((W == 3 || W == 4) && !(AQIONS || AQNEUTRALS || OTHERIONS || OTHERNEUTRALS)) {
    fort::write(nUnit_Err,
                "(/,1X,'Error - Ions must be present for calculations in which',/,1X,"
                "'H2O(g) is not being equilibrated. Stop in routine',/,1X,'Find_Input_Type.')");
    WWWSTOPPROGRAM();
  }

  char c1 = ' ';
  if (W == 1) c1 = '1';
  else if (W == 2) c1 = '2';
  else if (W == 3 || W == 4) c1 = '3';
  const bool ions = AQIONS || OTHERIONS, neutrals = AQNEUTRALS || OTHERNEUTRALS;
  const char c2 = ions ? (neutrals ? '3' : '1') : (neutrals ? '2' : '0');
  const bool aqueous = AQIONS || AQNEUTRALS, second = OTHERIONS || OTHERNEUTRALS;
  const char c3 = aqueous ? (second ? '3' : '1') : (second ? '2' : '0');
  const char c4 = AQPHASE && OTHERPHASE ? '3' : (OTHERPHASE ? '2' : '1');
  const char code[4] = {c1, c2, c3, c4};
  INPUT_TYPE = std::string_view(code, 4);

  if (fort::scan(std::string_view(INPUT_TYPE.data(), 4), " ") != 0) {
    fort::write(nUnit_Err,
                "(/,1X,'Error - An input type has not been assigned. Stop in',/,1X,'routine Find_Input_Type.')");
    WWWSTOPPROGRAM();
  }
}

// ====================================================================== work arrays

void COPY_TO_WORK(const FRef<real, 2>& MOLES_SPECIES) {
  using WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK;
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  for (int64 i = 1; i <= 60; ++i)
    for (int64 t = 1; t <= 9; ++t) {
      MOLES_SPECIES_WORK(t, i) = MOLES_SPECIES(t, i);
      ACTCOEFFS_SPECIES_WORK(t, i) = 0;
    }
}

void COPY_FROM_WORK(const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 2>& ACTCOEFFS_SPECIES) {
  using WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK;
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  for (int64 i = 1; i <= 60; ++i)
    for (int64 t = 1; t <= 9; ++t) {
      MOLES_SPECIES(t, i) = MOLES_SPECIES_WORK(t, i);
      ACTCOEFFS_SPECIES(t, i) = ACTCOEFFS_SPECIES_WORK(t, i);
    }
}

// ====================================================================== option lines

std::string TOLERANCE_RECORD(std::string_view keyword, real value) {
  fort::FChar<25> rec;
  fort::write_internal(rec, "(1X,A,D11.4)", keyword, value);
  return std::string(rec.data(), 25);
}

std::string ITERATION_RECORD(std::string_view keyword, int64 value) {
  fort::FChar<35> rec;
  fort::write_internal(rec, "(1X,A,I6)", keyword, value);
  return std::string(rec.data(), 35);
}

void SQPMIN_TOLERANCES(const FRef<int64, 2>& LIST_VARIABLES, int64 H2OGOPTION, int64 NTRY, real INFINITE_BOUND,
                       real TOLERANCE_FACTOR) {
  real TOL_FEAS = 0, FUNC_PRECISION = 0, OPTIMALITY_TOL = 0;
  OPTANDPROBLEM_ROUTINES::OPTTOLERANCEPRECISION(LIST_VARIABLES, &TOL_FEAS, &FUNC_PRECISION, &OPTIMALITY_TOL);
  SQP::SQPOPT("Nolist");
  real LINESEARCH_TOL = 0, STEP_LIMIT = 0;
  if (NTRY == 1) {
    if (OPTANDPROBLEM_ROUTINES::BASICZUL(LIST_VARIABLES)) {
      LINESEARCH_TOL = 0.5Q;
      STEP_LIMIT = 0.02Q;
    } else {
      LINESEARCH_TOL = 0.2Q;
      STEP_LIMIT = 0.002Q;
    }
    if (kTry1TotalWaterLineSearch && H2OGOPTION != 1) {
      LINESEARCH_TOL = 0.2Q;
      STEP_LIMIT = 0.05Q;
    }
  } else if (NTRY == 2) {
    LINESEARCH_TOL = 0.25Q;
    STEP_LIMIT = 0.003Q;
  } else if (NTRY == 3) {
    LINESEARCH_TOL = 0.1Q;
    STEP_LIMIT = 0.002Q;
  } else {
    fort::write(nUnit_Err,
                "(/,1X,'Error - nTry (',I2,') must be between 1 & 3.',/,1X,'Stop in routine SQPMIN_Parameters.')",
                NTRY);
    WWWSTOPPROGRAM();
  }
  SQP::SQPOPT(TOLERANCE_RECORD("Fe = ", TOL_FEAS * TOLERANCE_FACTOR));
  SQP::SQPOPT(TOLERANCE_RECORD("Fu = ", FUNC_PRECISION));
  SQP::SQPOPT(TOLERANCE_RECORD("Op = ", OPTIMALITY_TOL));
  SQP::SQPOPT(TOLERANCE_RECORD("Lines = ", LINESEARCH_TOL));
  SQP::SQPOPT(TOLERANCE_RECORD("Ste = ", STEP_LIMIT));
  SQP::SQPOPT(TOLERANCE_RECORD("In B = ", INFINITE_BOUND));
  SQP::SQPOPT(TOLERANCE_RECORD("Cr = ", real(0)));
}

void SQPMIN_CONTROLS(int64 NVARIABLES, int64 NLINCONSTR, int64 NNONLINCONSTR) {
  SQP::SQPOPT("Nolist");
  const int64 MAJIT = 5 * std::max<int64>(50, 3 * (NVARIABLES + NLINCONSTR) + 10 * NNONLINCONSTR);
  const int64 MINIT = 2 * std::max<int64>(50, 3 * (NVARIABLES + NLINCONSTR + NNONLINCONSTR));
  SQP::SQPOPT(ITERATION_RECORD("Major Iteration Limit = ", MAJIT));
  SQP::SQPOPT(ITERATION_RECORD("Minor Iteration Limit = ", MINIT));
  SQP::SQPOPT("Derivative Level   = 3");
  SQP::SQPOPT("Verify Level       = -1");
  SQP::SQPOPT("Major Print Level  = 0");
  SQP::SQPOPT("Minor Print Level  = 0");
  SQP::SQPOPT("Hessian = Yes");
  SQP::SQPOPT("Cold Start");
}

// ====================================================================== results

bool EXIST_LIQUID_PHASE(real RH, real T, real P, real V, const FRef<real, 2>& MOLES_SPECIES,
                        const FRef<int64, 2>& OPTIONS_SPECIES, std::string_view PHASE) {
  const bool fixedRH = OPTIONS_SPECIES(5, 1) == 1;
  const real MOLESH2OG = fixedRH ? fixed_rh_vapour(RH, T, P, V, MOLES_SPECIES) : real(0);
  const int64 waterType = fort::trim(PHASE) == "l" ? 3 : 8;
  bool present = false;
  for (const int64 t : kLiquidTypes) {
    const int64 imax = SPECIES::MaxOfLiquidType(t);
    for (int64 i = 1; i <= imax; ++i) {
      if (i == 1 && (t == 1 || t == 6)) continue;
      if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(t, i) != 1) continue;
      const real AMOUNT_IN_LIQUID = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, i, MOLES_SPECIES, PHASE);
      real TOTAL = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, i, MOLES_SPECIES, "a");
      // The water total of a fixed humidity holds the vapour twice: once
      // through the link to H2O(g), once here.
      if (t == waterType && i == 1 && fixedRH) TOTAL = TOTAL + MOLESH2OG;
      if (AMOUNT_IN_LIQUID > 0 && AMOUNT_IN_LIQUID / TOTAL >= kExistThreshold) present = true;
    }
  }
  return present;
}

void SAME_LIQUID_PHASE(const FRef<real, 2>& MOLES_SPECIES) {
  real SUMAQUEOUS = 0, SUMOTHER = 0;
  for (int64 t = 1; t <= 3; ++t) {
    const int64 imax = SPECIES::MaxOfLiquidType(t);
    for (int64 i = 1; i <= imax; ++i) {
      SUMAQUEOUS = SUMAQUEOUS + MOLES_SPECIES(t, i);
      SUMOTHER = SUMOTHER + MOLES_SPECIES(t + 5, i);
    }
  }
  bool L2LIQ = false;
  for (int64 t = 1; t <= 3; ++t) {
    const int64 imax = SPECIES::MaxOfLiquidType(t);
    for (int64 i = 1; i <= imax; ++i) {
      const real N1 = MOLES_SPECIES(t, i), N2 = MOLES_SPECIES(t + 5, i);
      real TEST;
      if (N1 == 0 && N2 == 0) {
        TEST = 0;
      } else if (N2 == 0) {
        TEST = 1;
      } else {
        const real X1 = N1 / SUMAQUEOUS, X2 = N2 / SUMOTHER;
        TEST = 1 - X1 / X2;
      }
      if (fort::abs(TEST) > kSameLiquidTolerance) L2LIQ = true;
    }
  }
  if (L2LIQ) return;
  for (int64 t = 1; t <= 3; ++t) {
    const int64 imax = SPECIES::MaxOfLiquidType(t);
    for (int64 i = 1; i <= imax; ++i) {
      MOLES_SPECIES(t, i) = MOLES_SPECIES(t, i) + MOLES_SPECIES(t + 5, i);
      MOLES_SPECIES(t + 5, i) = 0;
    }
  }
}

void EXIST_SOLIDS(const FRef<real, 2>& MOLES_SPECIES, const FRef<int64, 1>& LIST_SOLIDS, int64 selector) {
  LIST_SOLIDS.fill(0);
  const int64 type = selector == 1 ? 4 : 9;
  for (int64 i = 1; i <= SPECIES::nSolids; ++i) {
    if (GENERAL_ROUTINES::FRACTION_PRIMARY(type, i, MOLES_SPECIES) >= kExistThreshold) {
      ++LIST_SOLIDS(0);
      LIST_SOLIDS(LIST_SOLIDS(0)) = i;
    }
  }
}

void PROCESS_RESULTS(real RH, real T, real P, real V, const FRef<real, 2>& MOLES_SPECIES,
                     const FRef<real, 2>& ACTCOEFFS_SPECIES, const FRef<int64, 2>& OPTIONS_SPECIES) {
  COPY_FROM_WORK(MOLES_SPECIES, ACTCOEFFS_SPECIES);
  if (OPTIONS_SPECIES(5, 1) == 1) MOLES_SPECIES(5, 1) = fixed_rh_vapour(RH, T, P, V, MOLES_SPECIES);

  const bool aqueous = EXIST_LIQUID_PHASE(RH, T, P, V, MOLES_SPECIES, OPTIONS_SPECIES, "l");
  if (!aqueous)
    for (int64 i = 1; i <= 60; ++i)
      for (int64 t = 1; t <= 3; ++t) MOLES_SPECIES(t, i) = 0;
  const bool second = EXIST_LIQUID_PHASE(RH, T, P, V, MOLES_SPECIES, OPTIONS_SPECIES, "o");
  if (!second)
    for (int64 i = 1; i <= 60; ++i)
      for (int64 t = 6; t <= 8; ++t) MOLES_SPECIES(t, i) = 0;
  if (aqueous && second) SAME_LIQUID_PHASE(MOLES_SPECIES);
  if (second && ORGANIC_RELATED::ExcludeWater == 1) MOLES_SPECIES(8, 1) = 0;

  for (const int64 t : kLiquidTypes)
    for (int64 i = 1; i <= 60; ++i)
      if (MOLES_SPECIES(t, i) == 0) ACTCOEFFS_SPECIES(t, i) = 0;

  fort::FArray<int64, 1> LIST_SOLIDS("LIST_SOLIDS", fort::Dim(0, 60));
  auto listed = [&](int64 i) {
    for (int64 j = 1; j <= LIST_SOLIDS(0); ++j)
      if (LIST_SOLIDS(j) == i) return true;
    return false;
  };
  EXIST_SOLIDS(MOLES_SPECIES, LIST_SOLIDS, 1);
  for (int64 i = 1; i <= SPECIES::nSolids; ++i)
    if (!listed(i)) MOLES_SPECIES(4, i) = 0;
  EXIST_SOLIDS(MOLES_SPECIES, LIST_SOLIDS, 2);
  const int64 NSOLIDSMIX = LIST_SOLIDS(0);
  for (int64 i = 1; i <= SPECIES::nSolids; ++i)
    if (!listed(i)) MOLES_SPECIES(9, i) = 0;
  if (NSOLIDSMIX == 1) {
    const int64 i = LIST_SOLIDS(1);
    MOLES_SPECIES(4, i) = MOLES_SPECIES(4, i) + MOLES_SPECIES(9, i);
    MOLES_SPECIES(9, i) = 0;
  }
}

// ====================================================================== result check and decision

void CHECK_RESULT(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                  const FRef<int64, 1>& ACTIVEREACTIONS, CheckFlags& F) {
  F.ERRRH = F.ERRLIQREAC = F.ERRSAT = F.ERRTRACEGAS = F.ERRLIQACT = F.ERRPHASERULE = false;
  F.WARSOLID = F.WARPHASERULE = F.ERRRANGE = F.TRACEGASATBOUNDS = F.RANGEDUE = false;
  // The gas tests over the liquid apart from those over the solids and of
  // the phases that would form, so that the flag can say which failed.
  bool gasOverLiquid = false, gasOverSolids = false, gasFormation = false;
  const FRef<real, 2>& M = MOLES_SPECIES_LOCAL;
  const FRef<real, 2>& A = ACTCOEFFS_SPECIES_LOCAL;
  PROCESS_RESULTS(RH, T, P, V, M, A, OPTIONS_SPECIES);
  F.AQUEOUSOUT = GENERAL_ROUTINES::SUM_MOLES(M, "l") > 0;
  F.OTHERLIQUIDOUT = GENERAL_ROUTINES::SUM_MOLES(M, "o") > 0;
  ERROR_ROUTINES::CONSTRAINTEFFECTS_TEST(ACTIVEREACTIONS, M, F.CONSTREFFECTS);
  PHASERULE_ROUTINES::ERROR_PHASERULE(OPTIONS_SPECIES, ACTIVEREACTIONS, M, F.ERRPHASERULE, F.WARPHASERULE, false);
  ERROR_ROUTINES::ERROR_RH(RH, T, P, V, OPTIONS_SPECIES, M, A, F.ERRRH, false);
  ERROR_ROUTINES::ERROR_GASLIQ(T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, M, A, F.ERRRH, gasOverLiquid, false);
  ERROR_ROUTINES::ERROR_SAT(T, ACTIVEREACTIONS, M, A, F.ERRSAT, false);
  ERROR_ROUTINES::ERROR_PRESSPRODUCT(RH, T, P, V, OPTIONS_SPECIES, M, gasOverSolids, false);
  ERROR_ROUTINES::ERROR_PRESSSINGLE(RH, T, P, V, OPTIONS_SPECIES, M, gasOverSolids, false);
  ERROR_ROUTINES::ERROR_LIQREAC(T, ACTIVEREACTIONS, M, A, F.ERRLIQREAC, "l", false);
  ERROR_ROUTINES::ERROR_LIQREAC(T, ACTIVEREACTIONS, M, A, F.ERRLIQREAC, "o", false);
  ERROR_ROUTINES::ERROR_LIQACTIVITY(M, A, 1, F.ERRLIQACT, false);
  ERROR_ROUTINES::ERROR_LIQACTIVITY(M, A, 2, F.ERRLIQACT, false);
  ERROR_ROUTINES::WARNING_SOLIDS(M, F.WARSOLID);
  // A result without a liquid phase passes the liquid tests above: it is held
  // against the liquids and solids that would form from its gas.
  TRIAL_LIQUIDS::ERROR_FORMATION(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, M, gasFormation, F.ERRSAT, false);
  F.ERRTRACEGAS = gasOverLiquid || gasOverSolids || gasFormation;
  F.TRACEGASATBOUNDS = gasOverLiquid && !gasOverSolids && !gasFormation &&
                       ERROR_ROUTINES::TRACE_GASES_HELD_AT_BOUNDS(T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, M, A);
  F.ERRRESULT = F.ERRRH || F.ERRSAT || F.ERRLIQREAC || F.ERRLIQACT || F.ERRTRACEGAS || F.ERRPHASERULE;
  F.WARRESULT = F.WARSOLID;
  ERROR_ROUTINES::RESULT_RANGE = ERROR_ROUTINES::RangeVerdict{};
  F.RANGEDUE = true;
  if (!F.ERRRESULT) CHECK_RANGE(T, ACTIVEREACTIONS, F);
}

void CHECK_RANGE(real T, const FRef<int64, 1>& ACTIVEREACTIONS, CheckFlags& F) {
  if (!F.RANGEDUE) return;
  F.RANGEDUE = false;
  ERROR_ROUTINES::RESULT_RANGE = ERROR_ROUTINES::LIQUID_RANGE(T, ACTIVEREACTIONS, MOLES_SPECIES_LOCAL);
  F.ERRRANGE = ERROR_ROUTINES::RESULT_RANGE.outside;
  F.ERRRESULT = F.ERRRESULT || F.ERRRANGE;
}

int64 SETACTION(bool AQUEOUSOUT, bool OTHERLIQUIDOUT) {
  if (!AQUEOUSOUT && OTHERLIQUIDOUT) return 2;
  if (AQUEOUSOUT && !OTHERLIQUIDOUT) return 3;
  if (!AQUEOUSOUT && !OTHERLIQUIDOUT) return 4;
  fort::write(nUnit_Err,
              "(/,1X,'Error - one of AqueousOut (',L1,') and OtherLiquidOut (',L1,')',/,1X,"
              "'should be false. Stop in routine setAction.')",
              AQUEOUSOUT, OTHERLIQUIDOUT);
  WWWSTOPPROGRAM();
}

void DECIDE_ACTION(bool& ERRRESULT, bool ERRRH, bool ERRLIQREAC, bool ERRLIQACT, bool ERRPHASERULE, bool WARRESULT,
                   bool AQUEOUSIN, bool AQUEOUSOUT, bool OTHERLIQUIDIN, bool OTHERLIQUIDOUT, bool CONSTREFFECTS,
                   const FRef<int64, 2>& LIST_VARIABLES, int64 ICOUNTMAX, int64 ICOUNT, int64 iFail,
                   int64& IACTION) {
  if (ICOUNT == 1) LFIRSTREMOVAL = true;
  if (ICOUNT == ICOUNTMAX) {
    IACTION = 0;
    return;
  }
  // A liquid phase has vanished.
  if ((AQUEOUSIN && !AQUEOUSOUT) || (OTHERLIQUIDIN && !OTHERLIQUIDOUT)) {
    if (ERRRESULT) {
      IACTION = (AQUEOUSIN && OTHERLIQUIDIN && ERRRH) ? 1 : SETACTION(AQUEOUSOUT, OTHERLIQUIDOUT);
    } else if (WARRESULT) {
      IACTION = SETACTION(AQUEOUSOUT, OTHERLIQUIDOUT);
    } else if (LIST_VARIABLES(4, 0) >= 2 && LFIRSTREMOVAL) {
      IACTION = SETACTION(AQUEOUSOUT, OTHERLIQUIDOUT);
      LFIRSTREMOVAL = false;
    } else {
      IACTION = 0;
    }
    return;
  }
  // No phase has vanished. A phase that has appeared (after a warm start, or
  // an aqueous phase of water alone) is decided like an unchanged set of
  // phases: the run goes on.
  const bool LTEST = AQUEOUSOUT && OTHERLIQUIDOUT && CONSTREFFECTS && ERRLIQREAC &&
                     !(ERRRH || ERRLIQACT || ERRPHASERULE) && (iFail == 0 || iFail == 1 || iFail == 6);
  if (ERRRESULT) {
    if (LTEST) {
      IACTION = 0;
      ERRRESULT = false;
    } else {
      IACTION = 1;
    }
  } else {
    IACTION = WARRESULT ? 1 : 0;
  }
}

// ====================================================================== second-liquid water, saved bounds

void MODFORZEROWATER(const FRef<real, 1>& X, const FRef<real, 1>& BOUNDS_LOW, const FRef<real, 1>& BOUNDS_HIGH,
                     const FRef<int64, 2>& LIST_VARIABLES, const FRef<int64, 2>& OPTIONS_SPECIES) {
  using CONTROLANDDIAGNOSTICS::iProblem;
  using REFERENCE3::IACTEQNS_R;
  using REFERENCE3::IMODELS_R;
  bool LAQPHASE = false, LLIQPHASE = false;
  int64 IPOSAQWATER = -99, IPOSLIWATER = -99;
  GENERAL_ROUTINES::FIND_VARIABLE(LIST_VARIABLES, 3, 1, LAQPHASE, IPOSAQWATER);
  GENERAL_ROUTINES::FIND_VARIABLE(LIST_VARIABLES, 8, 1, LLIQPHASE, IPOSLIWATER);
  if (LAQPHASE && !LLIQPHASE) return;

  int64 NSPECIESLI = 0;
  for (int64 j = 1; j <= LIST_VARIABLES(8, 0); ++j)
    if (LIST_VARIABLES(8, j) >= 3) ++NSPECIESLI;

  bool LTESTMODELS = true;
  for (int64 j = 1; j <= LIST_VARIABLES(8, 0); ++j) {
    const int64 s = LIST_VARIABLES(8, j);
    if (s == 1 || s == 2) continue;
    const int64 IORG = s - 2;
    if (IMODELS_R(IORG, 2) == 4) continue;
    if (NSPECIESLI == 1 && IMODELS_R(IORG, 2) == 1 && IACTEQNS_R(IORG, 2) == 4) continue;
    if (LTESTMODELS) {
      fort::write(nUnit_Err,
                  "(/,1X,'Error - the option to fix the amount of water in the second',/,1X,"
                  "'(hydrophobic) liquid phase at zero has been set for these',/,1X,"
                  "'calculations. The activity model for all neutral (uncharged)',/,1X,"
                  "'species that can exist in the second liquid phase (for the',/,1X,"
                  "'current problem, ',I4,') and for this option must be UNIFAC.',/,1X,"
                  "'Stop in routine ModForZeroWater. The neutral species for ',/,1X,"
                  "'which other model(s) have been specified are listed below:')",
                  iProblem);
      LTESTMODELS = false;
    }
    const int64 model = IMODELS_R(IORG, 2);
    const fort::FChar<30> label = model == 1 ? "single component" : model == 2 ? "ZSR" : "unknown (not 1 or 2)";
    fort::write(nUnit_Err, "(1X,A,':',T30,A)", fort::trim(REFERENCE1::NAMES_SPECIES_R(8, s)), label);
  }

  const bool LTESTSOLUTES = LIST_VARIABLES(6, 0) == 0 && LIST_VARIABLES(7, 0) == 0;
  if (!LTESTSOLUTES) {
    fort::write(nUnit_Err,
                "(/,1X,'Error - the option to fix the amount of water in the second',/,1X,"
                "'(hydrophobic) liquid phase at zero has been set for these',/,1X,"
                "'calculations. However, some of the solutes that can',/,1X,"
                "'exist in the second liquid phase are ions. This is not',/,1X,"
                "'permitted in the model: all solutes in the second liquid',/,1X,"
                "'phase, if it has no water, must be uncharged neutral',/,1X,"
                "'solutes. The variables for the second liquid phase,',/,1X,"
                "'for the current problem (',I4,'), are given below. Stop',/,1X,"
                "'in routine ModForZeroWater.',/,/,2X,'Species',/,2X,'-------')",
                iProblem);
    for (int64 t = 6; t <= 8; ++t)
      for (int64 j = 1; j <= LIST_VARIABLES(t, 0); ++j)
        fort::write(nUnit_Err, "(3X,A)", fort::trim(REFERENCE1::NAMES_SPECIES_R(t, LIST_VARIABLES(t, j))));
  }
  if (!LTESTMODELS || !LTESTSOLUTES) WWWSTOPPROGRAM();

  const bool fixedRH = OPTIONS_SPECIES(5, 1) == 1;
  if (!LAQPHASE && LLIQPHASE && !fixedRH) {
    fort::write(nUnit_Err,
                "(/,1X,'Error - the option to fix the amount of water in the second',/,1X,"
                "'(hydrophobic) liquid phase at zero has been set for these',/,1X,"
                "'calculations. However, for the current problem (',I4,') no',/,1X,"
                "'aqueous phase will exist but the calculation is for a fixed',/,1X,"
                "'amount of total water in the system. This is not a valid',/,1X,"
                "'combination. Stop in routine ModForZeroWater.')",
                iProblem);
    WWWSTOPPROGRAM();
  }

  // Pin H2O(li) and move the start point; only a water variable can move.
  if (!LLIQPHASE) return;
  int64 IPOSXLI = IPOSLIWATER;
  for (int64 t = 1; t <= 7; ++t) IPOSXLI += LIST_VARIABLES(t, 0);
  BOUNDS_HIGH(IPOSXLI) = BOUNDS_LOW(IPOSXLI);
  if (!fixedRH && LAQPHASE) {
    const int64 IPOSXAQ = LIST_VARIABLES(1, 0) + LIST_VARIABLES(2, 0) + IPOSAQWATER;
    X(IPOSXAQ) = (X(IPOSXAQ) + X(IPOSXLI)) - BOUNDS_LOW(IPOSXLI);
  }
  X(IPOSXLI) = BOUNDS_LOW(IPOSXLI);
}

void SAVEBOUNDSONVARIABLES(const FRef<int64, 2>& LIST_VARIABLES, const FRef<real, 1>& BOUNDS_HIGH,
                           const FRef<real, 1>& BOUNDS_LOW) {
  using WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES;
  using WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES;
  LOWBOUNDS_SPECIES.fill(0);
  HIGHBOUNDS_SPECIES.fill(0);
  int64 IVAR = 0;
  for (int64 ITYPE = 1; ITYPE <= 9; ++ITYPE)
    for (int64 J = 1; J <= LIST_VARIABLES(ITYPE, 0); ++J) {
      ++IVAR;
      const int64 ISPECIES = LIST_VARIABLES(ITYPE, J);
      LOWBOUNDS_SPECIES(ITYPE, ISPECIES) = BOUNDS_LOW(IVAR);
      HIGHBOUNDS_SPECIES(ITYPE, ISPECIES) = BOUNDS_HIGH(IVAR);
    }
}

// ====================================================================== infinite dilution

void CALC_INFDILACTCOEFFS(real T) {
  const int64 NORGANICS = SPECIES::nNeutrals - 2;
  if (NORGANICS <= 0) return;
  const int64 n = std::min<int64>(NORGANICS, 58);
  fort::FArray<real, 1> MOLESSOLUTES("MOLESSOLUTES", n);
  fort::FArray<real, 1> FSOLUTES("FSOLUTES", n);
  fort::FArray<int64, 1> ISOLUTES("ISOLUTES", n);
  ISOLUTES.fill(1);
  for (int64 IPHASE = 1; IPHASE <= 2; ++IPHASE) {
    real FSOLVENT = 0;
    OTHERACTCOEFF_ROUTINES::OTHER_ACTIVITY_COEFFS(T, 1, MOLESSOLUTES, FSOLVENT, FSOLUTES, ISOLUTES, IPHASE, false);
    INFDILACTCOEFFS_DATA::ACTCOEFFS_INFDIL(IPHASE, 1) = FSOLVENT;
    for (int64 k = 1; k <= n; ++k) INFDILACTCOEFFS_DATA::ACTCOEFFS_INFDIL(IPHASE, k + 2) = FSOLUTES(k);
  }
}

void reset_state() {
  LIST_COMPONENTS.fill(0);
  MOLES_SPECIES_LOCAL.fill(0);
  ACTCOEFFS_SPECIES_LOCAL.fill(0);
  LFIRSTREMOVAL = false;
  TINFDIL = -99;
  SolidsFeedALiquid = &TRIAL_LIQUIDS::SOLIDS_FEED_A_LIQUID;
  MOLALITY_LIMIT = 0;
  LiquidsHeldOut = false;
  HoldIfailWarning = false;
  LAST_CHECK = CheckFlags{};
  LAST_SPACING = 0;
  TracesHeldAtFloor.clear();
}

}  // namespace SOLVE_ROUTINES

// ====================================================================== one try

namespace SOLVE_ROUTINES::OPTROUTINE {

using fort::FRef;

namespace {
real USER[OBJFUN::kUserSize];
int64 IUSER[OBJFUN::kIUserSize];
real CDUMMY[1];
}  // namespace

void FILL_USER_ARRAYS(real RH, real T, real P, real V, real TOL_FEAS, int64 H2OGOPTION,
                      const FRef<int64, 2>& LIST_VARIABLES, real* USER, int64* IUSER) {
  USER[0] = RH;
  USER[1] = T;
  USER[2] = P;
  USER[3] = V;
  USER[4] = 0;
  USER[5] = 1.1Q * TOL_FEAS;
  IUSER[0] = H2OGOPTION;
  IUSER[1] = 0;
  int64 IDUM = 2;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 j = 0; j <= 60; ++j) IUSER[IDUM++] = LIST_VARIABLES(t, j);
}

void REPORT_IFAIL(int64 iFail) {
  if (!MODESOFUSE::ModeIsFile) return;
  const bool accepted = iFail == 0 || iFail == 1 || iFail == 6 || (iFail == 4 && !kReportTooManyIterations);
  if (!accepted) fort::write(UNITS::nUnit_Rs1, "(1X,'Warning: SQPMIN iFail = ',I2,'.')", iFail);
}

namespace {

// The bounds of every variable of both liquid phases closed to that room above
// their lower bounds, and the start moved into it; the gases of
// TracesHeldAtFloor fixed at their lower bounds.
void hold_liquids_out(const FRef<int64, 2>& LIST_VARIABLES, const FRef<real, 1>& BOUNDS_LOW,
                      const FRef<real, 1>& BOUNDS_HIGH, const FRef<real, 1>& X) {
  int64 IVAR = 0;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 j = 1; j <= LIST_VARIABLES(t, 0); ++j) {
      ++IVAR;
      if (t == 5 && std::find(TracesHeldAtFloor.begin(), TracesHeldAtFloor.end(), LIST_VARIABLES(t, j)) !=
                        TracesHeldAtFloor.end()) {
        BOUNDS_HIGH(IVAR) = BOUNDS_LOW(IVAR);
        X(IVAR) = BOUNDS_LOW(IVAR);
      }
      if (t == 4 || t == 5 || t == 9) continue;
      BOUNDS_HIGH(IVAR) = fort::min(BOUNDS_HIGH(IVAR), BOUNDS_LOW(IVAR) * kHeldOutRoom);
      X(IVAR) = fort::min(fort::max(X(IVAR), BOUNDS_LOW(IVAR)), BOUNDS_HIGH(IVAR));
    }
}

}  // namespace

void RESET_BOUNDS(const FRef<int64, 2>& LIST_VARIABLES, const FRef<real, 1>& BOUNDS_HIGH,
                  const FRef<real, 1>& BOUNDS_LOW, int64 IACTION) {
  auto pin = [&](int64 first, int64 last) {
    for (int64 t = first; t <= last; ++t) {
      int64 IVAR = 0;
      for (int64 s = 1; s < t; ++s) IVAR += LIST_VARIABLES(s, 0);
      for (int64 j = 1; j <= LIST_VARIABLES(t, 0); ++j) BOUNDS_HIGH(IVAR + j) = BOUNDS_LOW(IVAR + j);
    }
  };
  if (IACTION == 2 || IACTION == 4) pin(1, 3);
  if (IACTION == 3 || IACTION == 4) pin(6, 8);
}

void OPTROUTINE(real RH, real T, real P, real V, std::string_view INPUT_TYPE, int64 NTRY,
                const FRef<int64, 2>& LIST_VARIABLES, const FRef<int64, 2>& OPTIONS_SPECIES,
                const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES, bool& ERRRESULT) {
  using CONTROLANDDIAGNOSTICS::iFail;
  using WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK;
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;

  const int64 H2OGOPTION = OPTIONS_SPECIES(5, 1);
  int64 NVARIABLES = 0;
  for (int64 t = 1; t <= 9; ++t) NVARIABLES += LIST_VARIABLES(t, 0);
  const int64 NLINCONSTRMAX = NLINCONSTRMAX_FOR(LIST_VARIABLES, ACTIVEREACTIONS) + (MOLALITY_LIMIT > 0 ? 1 : 0);

  OptArrays A;
  int64 LIWORK = 0, LWORK = 0, LISTATE = 0;
  CREATEOPTARRAYS(A, NVARIABLES, NLINCONSTRMAX, 1, LIWORK, LWORK, LISTATE, NTRY);
  SETUP_ROUTINES::SET_SCALE_FACTORS(RH, T, P, V, LIST_VARIABLES, MOLES_SPECIES);

  // At a fixed relative humidity the bounds and the constraint totals are
  // built with an unlimited supply of liquid water.
  bool LH2OAQ = false, LH2OL = false;
  int64 IDUM = 0;
  if (H2OGOPTION == 1) {
    GENERAL_ROUTINES::FIND_VARIABLE(LIST_VARIABLES, 3, 1, LH2OAQ, IDUM);
    GENERAL_ROUTINES::FIND_VARIABLE(LIST_VARIABLES, 8, 1, LH2OL, IDUM);
    if (LH2OAQ) MOLES_SPECIES(3, 1) = 1.0E6Q;
    if (LH2OL) MOLES_SPECIES(8, 1) = 1.0E6Q;
  }
  SETUP_ROUTINES::SET_BOUNDS(T, P, V, INPUT_TYPE, LIST_VARIABLES, ACTIVEREACTIONS, MOLES_SPECIES, A.BOUNDS_HIGH,
                             A.BOUNDS_LOW);
  int64 NLINCONSTR = 0, NNONLINCONSTR = 0;
  SETUP_ROUTINES::SET_LINEAR_CONSTRAINTS(LIST_VARIABLES, ACTIVEREACTIONS, MOLES_SPECIES, A.BOUNDS_HIGH, A.BOUNDS_LOW,
                                         NLINCONSTR, A.LIN_CONSTR_ARRAY);
  SETUP_ROUTINES::SET_NONLINEAR_CONSTRAINTS(NNONLINCONSTR);
  // A try follows only a failed one. Unscaled, amounts far below a mole meet
  // gradients of 1e4 to 1e6 J/mol and a first Hessian of order one: the
  // subproblems then take steps many orders larger than the amounts, which
  // the step limit (relative to 1 + |x|) does not hold, and the try may end at
  // the corner with every solute in the gas, or with the liquid's water at
  // its bound. Scaled to the solutes (a total of water to itself), the later
  // tries do not; their bounds, rows and tolerances keep their amounts.
  if (NTRY > 1) SETUP_ROUTINES::SET_SCALE_FACTORS_FROM_TOTALS(LIST_VARIABLES, H2OGOPTION, MOLES_SPECIES);
  if (H2OGOPTION == 1) {
    if (LH2OAQ) MOLES_SPECIES(3, 1) = 0;
    if (LH2OL) MOLES_SPECIES(8, 1) = 0;
  }
  SETUP_ROUTINES::SET_VARIABLES(INPUT_TYPE, LIST_VARIABLES, ACTIVEREACTIONS, MOLES_SPECIES_WORK, A.BOUNDS_LOW,
                                A.BOUNDS_HIGH, A.X);
  PRINT_ROUTINES::PRINT_2(RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES_WORK, 1, LIST_VARIABLES, 1, A.BOUNDS_HIGH,
                          A.BOUNDS_LOW, 1, NLINCONSTR, A.LIN_CONSTR_ARRAY, 1, 0, "OPTroutine");

  fort::FArray<int64, 1> ACTIVEREACTIONSLOCAL("ACTIVEREACTIONSLOCAL", 119);
  for (int64 r = 1; r <= 119; ++r) ACTIVEREACTIONSLOCAL(r) = ACTIVEREACTIONS(r);
  if (ORGANIC_RELATED::ExcludeWater == 1) {
    MODFORZEROWATER(A.X, A.BOUNDS_LOW, A.BOUNDS_HIGH, LIST_VARIABLES, OPTIONS_SPECIES);
    const int64 IREAC = REFERENCE2::IFLAG_REACTIONS_R(8, 1);
    if (IREAC >= 1 && IREAC <= 119) ACTIVEREACTIONSLOCAL(IREAC) = 0;
  }
  SAVEBOUNDSONVARIABLES(LIST_VARIABLES, A.BOUNDS_HIGH, A.BOUNDS_LOW);
  SETUP_ROUTINES::APPLY_SCALE_FACTORS(NVARIABLES, LIST_VARIABLES, OPTIONS_SPECIES, A.BOUNDS_HIGH, A.BOUNDS_LOW,
                                      kInfiniteBound, NLINCONSTR, A.LIN_CONSTR_ARRAY, A.X);
  if (LiquidsHeldOut) hold_liquids_out(LIST_VARIABLES, A.BOUNDS_LOW, A.BOUNDS_HIGH, A.X);
  if (MOLALITY_LIMIT > 0)
    SETUP_ROUTINES::ADD_MOLALITY_LIMIT(NVARIABLES, LIST_VARIABLES, MOLALITY_LIMIT, kInfiniteBound, NLINCONSTR,
                                       A.LIN_CONSTR_ARRAY, A.BOUNDS_HIGH, A.BOUNDS_LOW);
  const int64 NROWA = NLINCONSTRMAX, NROWJ = 1, NROWR = NVARIABLES;

  real TOL_FEAS = 0;
  OPTANDPROBLEM_ROUTINES::OPTTOLERANCEPRECISION(LIST_VARIABLES, &TOL_FEAS);
  FILL_USER_ARRAYS(RH, T, P, V, TOL_FEAS, H2OGOPTION, LIST_VARIABLES, USER, IUSER);

  bool AQUEOUSIN = LIST_VARIABLES(1, 0) > 0 || LIST_VARIABLES(2, 0) > 0 || LIST_VARIABLES(3, 0) > 1;
  bool OTHERLIQUIDIN = LIST_VARIABLES(6, 0) > 0 || LIST_VARIABLES(7, 0) > 0 || LIST_VARIABLES(8, 0) > 0;

  SQPMIN_TOLERANCES(LIST_VARIABLES, H2OGOPTION, NTRY,
                    SETUP_ROUTINES::SCALED_INFINITE_BOUND(NVARIABLES, kInfiniteBound),
                    SETUP_ROUTINES::SCALED_TOLERANCE_FACTOR(NVARIABLES));
  SQPMIN_CONTROLS(NVARIABLES, NLINCONSTR, NNONLINCONSTR);

  CONTROLANDDIAGNOSTICS::nCall = 0;
  OBJFUN::AirTermToTheLastGas = NTRY > 1;
  // The try's result is the optimiser's own: no trace put anywhere yet.
  WORKANDBOUNDS_DATA::GASES_PUT_AT_SOLIDS.fill(false);
  int64 IACTION = -99, ICOUNT = 0;
  CheckFlags F;
  int64 ITER = 0;
  real OBJFUNC = 0;
  for (;;) {
    ++ICOUNT;
    ERRRESULT = false;
    const int64 previousCode = iFail;
    iFail = 1;
    SQP::SQPMIN(NVARIABLES, NLINCONSTR, NNONLINCONSTR, NROWA, NROWJ, NROWR, A.LIN_CONSTR_ARRAY.data(),
                A.BOUNDS_LOW.data(), A.BOUNDS_HIGH.data(), CONFUN::CONFUN, OBJFUN::OBJFUN, ITER, A.ISTATE.data(),
                CDUMMY, A.CJAC.data(), A.CLAMBDA.data(), OBJFUNC, A.OBJGRAD.data(), A.R.data(), A.X.data(),
                A.IWORK.data(), LIWORK, A.WORK.data(), LWORK, IUSER, USER, iFail);
    // Code 2: no point meets the bounds and rows, so the call stopped before
    // its first evaluation. After the first call that happens when a
    // vanished liquid is pinned at lower bounds that leave a mass balance
    // (H+ with no NH3(g) to take it up) off by a few 1e-32 mol. The work
    // arrays, the result, are still the previous call's: so is the code.
    if (iFail == 2 && ICOUNT > 1) iFail = previousCode;
    CONTROLANDDIAGNOSTICS::nOpt = ICOUNT;
    if (T != TINFDIL) {
      CALC_INFDILACTCOEFFS(T);
      TINFDIL = T;
    }
    CHECK_RESULT(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONSLOCAL, F);
    ERRRESULT = F.ERRRESULT;
    DECIDE_ACTION(ERRRESULT, F.ERRRH, F.ERRLIQREAC, F.ERRLIQACT, F.ERRPHASERULE, F.WARRESULT, AQUEOUSIN, F.AQUEOUSOUT,
                  OTHERLIQUIDIN, F.OTHERLIQUIDOUT, F.CONSTREFFECTS, LIST_VARIABLES, kCallLimit, ICOUNT, iFail,
                  IACTION);
    if (IACTION == 0) break;
    if (IACTION == 1) {
      IUSER[1] = 1;
      SQP::SQPOPT("Nolist");
      SQP::SQPOPT("Warm Start");
    } else if (IACTION >= 2 && IACTION <= 4) {
      IUSER[1] = IACTION;
      RESET_BOUNDS(LIST_VARIABLES, A.BOUNDS_HIGH, A.BOUNDS_LOW, IACTION);
    } else {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - iAction (',I3,') does not have a permitted value',/,1X,'after call ',I2,"
                  "' of SQPMIN. Stop in OPTroutine.')",
                  IACTION, ICOUNT);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    AQUEOUSIN = F.AQUEOUSOUT;
    OTHERLIQUIDIN = F.OTHERLIQUIDOUT;
  }

  // The range of the result that the try keeps, where no decision needed it.
  if (F.RANGEDUE) {
    CHECK_RANGE(T, ACTIVEREACTIONSLOCAL, F);
    ERRRESULT = ERRRESULT || F.ERRRANGE;
  }
  LAST_CHECK = F;
  if (!HoldIfailWarning) REPORT_IFAIL(iFail);
  PRINT_ROUTINES::PRINT_2(RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES_WORK, 1, LIST_VARIABLES, 1, A.BOUNDS_HIGH,
                          A.BOUNDS_LOW, 1, NLINCONSTR, A.LIN_CONSTR_ARRAY, 1, 0, "OPTroutine");
  PRINT_ROUTINES::PRINT_3(LIST_VARIABLES, ACTCOEFFS_SPECIES_WORK, 1, 0, "OPTroutine");
  if (CONTROLANDDIAGNOSTICS::Diagnostics) {
    using namespace CONTROLANDDIAGNOSTICS;
    fort::write(UNITS::nUnit_Dia,
                "(/,1X,'OPTroutine: problem ',I5,', try ',I2,', optimiser calls ',I2,', objective evaluations ',I8,"
                "/,1X,'objective ',ES42.34,/,1X,'liquid, solids, gas ',3ES42.34)",
                iProblem, NTRY, nOpt, nCall, OBJFUNC, ObjFuncLiquid, ObjFuncSolids, ObjFuncGas);
  }
  // The least change of a solute's amount that the try tells apart, from its
  // last point (the line search's spacing, SQP::LINE_SEARCH_SPACING() (1 +
  // |x|) in the scaled variables) and the scale factor of its solutes (the
  // largest factor: a total of water never takes a larger one).
  real XX = 0, SCALE = 0;
  for (int64 j = 1; j <= NVARIABLES; ++j) {
    XX = XX + A.X(j) * A.X(j);
    SCALE = fort::max(SCALE, SCALEFACTORS_DATA::DSCALE(j));
  }
  LAST_SPACING = SQP::LINE_SEARCH_SPACING() * (1 + fort::sqrt(XX)) / SCALE;
  DESTROYOPTARRAYS(A, NTRY);
}

}  // namespace SOLVE_ROUTINES::OPTROUTINE
