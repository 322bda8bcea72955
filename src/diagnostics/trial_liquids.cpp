#include "diagnostics/trial_liquids.h"

#include <algorithm>

#include "activity/actcoeffcalcs_routines.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "input/general_routines_primary.h"
#include "thermo/general_routines_species.h"
#include "common/units.h"
#include "diagnostics/diagnostics_shared.h"
#include "diagnostics/error_routines.h"
#include "diagnostics/mixture_search.h"
#include "diagnostics/trial_liquids_internal.h"
#include "diagnostics/water_search.h"
#include "dod/dod_routines.h"
#include "platform/fformat.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace TRIAL_LIQUIDS {

using diagnostics_shared::R;
using diagnostics_shared::reaction_active;
using diagnostics_shared::write_names;
using diagnostics_shared::KeptMixingFlags;
using diagnostics_shared::kPresentShare;
using diagnostics_shared::kTolerance;
using fort::FRef;
using GENERAL_ROUTINES::SUM_MOLES;
using REFERENCE2::NREACTION_R;

void reset_state() {
  FORMATION_GASES.fill(0);
  FORMATION_SOLIDS.fill(0);
  new_problem();
  forget_ion_references();
  nSearchedWaters = 0;
  nextSearchedWater = 0;
  SearchedWatersModel.clear();
}

void new_problem() {
  WaterSearched = false;
  LastWaterRoot = 0;
  LastWaterSlope = 0;
  nKnownWaters = 0;
  nextKnownWater = 0;
  LAST_FAR_BRANCH = {};
  nFedSources = 0;
  FED_TYPES.fill(0);
  FED_INDICES.fill(0);
  FED_WEIGHTS.fill(0);
  FED_AMMONIA = 0;
  FED_LIQUID.fill(0);
  FedSibling = false;
}

// ====================================================================== phases that would form

namespace {

// ln(water activity) that the gas imposes: the relative humidity where it is
// fixed, else the water vapour's pressure over that of pure water. False when
// there is no vapour or its reaction is not active.
bool vapour_potential(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                      const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& M, real& LNH) {
  if (OPTIONS_SPECIES(5, 1) == 1) {
    LNH = fort::log(RH);
    return true;
  }
  const int64 r = REFERENCE2::IFLAG_REACTIONS_R(5, 1);
  const real PH2O = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, M, 1);
  if (!(PH2O > 0) || !reaction_active(ACTIVEREACTIONS, r)) return false;
  LNH = fort::log(PH2O / EQUILIBRIA_ROUTINES::EQLCONSTANT(T, r, "MF"));
  return true;
}

// The species whose coefficients a step of a water search asks for: water
// alone (the variables' list of the activity entry holding water only),
// whose coefficient comes out as when every species is asked for, to the
// last digit (the same terms of the model), at a third to two thirds of the
// work by the ions present. The root found is evaluated whole.
fort::FArray<int64, 2> TRIALWATER = [] {
  fort::FArray<int64, 2> L("trial liquid, water alone", 3, fort::Dim(0, 60));
  L(3, 0) = 1;
  L(3, 1) = 1;
  return L;
}();

// The species whose coefficients the evaluation of a water search's root
// asks for: the ions of the trial liquid, whose coefficients come out as
// when water is asked for too, to the last digit; water's own is that of the
// search's last step, at the same liquid.
fort::FArray<int64, 2> TRIALIONS("trial liquid, its ions", 3, fort::Dim(0, 60));

// ln(water activity) of the trial liquid less LNH, with exp(Y) mol of water
// per mol of ions; TRIALCOEFFS holds water's coefficient alone.
real water_excess(const GasSide& g, real IONS, real Y, int64 NCALLS) {
  TRIALMOLES(3, 1) = IONS * fort::exp(Y);
  const real TOTAL = IONS + TRIALMOLES(3, 1);
  ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(1, TRIALWATER, g.T, TRIALMOLES, TOTAL, TRIALCOEFFS, NCALLS, 1);
  return fort::log(TRIALMOLES(3, 1) / TOTAL * TRIALCOEFFS(3, 1)) - g.LNH;
}

// The key of the trial liquid that TRIALMOLES holds; false when it has more
// ions than a key holds.
bool water_key(const GasSide& g, KnownWater& k) {
  k.T = g.T;
  k.LNH = g.LNH;
  k.nIons = 0;
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s) {
      if (TRIALMOLES(t, s) == 0) continue;
      if (k.nIons == static_cast<int64>(k.slot.size())) return false;
      k.slot[k.nIons] = (t - 1) * 60 + s;
      k.amount[k.nIons] = TRIALMOLES(t, s);
      ++k.nIons;
    }
  return true;
}

bool same_key(const KnownWater& a, const KnownWater& b) {
  if (a.T != b.T || a.LNH != b.LNH || a.nIons != b.nIons) return false;
  for (int64 i = 0; i < a.nIons; ++i)
    if (a.slot[i] != b.slot[i] || a.amount[i] != b.amount[i]) return false;
  return true;
}

bool search_water(const GasSide& g, real IONS, real& FY, real MATCHED);

// The water search of the trial liquid that TRIALMOLES holds, or its result
// kept from an earlier search of the problem, which stands as the last root
// as the search would; a new search is kept where KEEP, and matched to
// kExcessMatched, else to kTrialWaterMatched, as a search that is not kept.
bool match_water(const GasSide& g, real IONS, real& FY, bool KEEP = true) {
  KnownWater key;
  const bool keyed = water_key(g, key);
  for (int64 n = 0; keyed && n < nKnownWaters; ++n) {
    const KnownWater& k = KNOWN_WATERS[n];
    if (!same_key(k, key)) continue;
    if (!k.matched) return false;
    TRIALMOLES(3, 1) = k.water;
    std::copy_n(k.coeffs.data(), k.coeffs.size(), TRIALCOEFFS.data());
    FY = k.FY;
    WaterSearched = true;
    LastWaterRoot = k.Y;
    LastWaterSlope = k.slope;
    return true;
  }
  key.matched = search_water(g, IONS, FY, KEEP ? water_search::kExcessMatched : kTrialWaterMatched);
  if (!keyed || !KEEP) return key.matched;
  if (key.matched) {
    key.Y = LastWaterRoot;
    key.FY = FY;
    key.slope = LastWaterSlope;
    key.water = TRIALMOLES(3, 1);
    std::copy_n(TRIALCOEFFS.data(), key.coeffs.size(), key.coeffs.data());
  }
  KNOWN_WATERS[nextKnownWater] = key;
  nextKnownWater = (nextKnownWater + 1) % static_cast<int64>(KNOWN_WATERS.size());
  nKnownWaters = std::min(nKnownWaters + 1, static_cast<int64>(KNOWN_WATERS.size()));
  return key.matched;
}

// The water of the trial liquid whose ions TRIALMOLES holds: at the activity
// the gas imposes, on the branch that a dilute solution follows as it loses
// water (water_search::search): the first search of a problem brackets the
// root of most water from the wettest water down, a later one steps out
// from the last root (LastWaterRoot), aimed by its slope (LastWaterSlope)
// where it starts near its own root. FY receives the remaining excess of
// ln(water activity), below MATCHED. False when no water matches. The ions
// set the unsymmetrical-mixing flags of the activity model on the first
// call; the solver's flags are put back by the caller.
//
// A search made before in the run from the same start, for the same liquid
// and match under the same activity model (SEARCHED_WATERS), is not made
// again: its root, the coefficients there and the flags it left are put back
// as it left them.
bool search_water(const GasSide& g, real IONS, real& FY, real MATCHED) {
  SearchedWater start;
  const bool keyed = water_key(g, start.liquid);
  start.IONS = IONS;
  start.MATCHED = MATCHED;
  start.warm = WaterSearched;
  start.FROM = LastWaterRoot;
  start.SLOPE = LastWaterSlope;
  auto same_start = [&](const SearchedWater& k) {
    return k.IONS == start.IONS && k.MATCHED == start.MATCHED && k.warm == start.warm && k.FROM == start.FROM &&
           k.SLOPE == start.SLOPE && same_key(k.liquid, start.liquid);
  };
  auto ions_listed = [] {
    for (int64 t = kCation; t <= kAnion; ++t) {
      TRIALIONS(t, 0) = 0;
      for (int64 s = 1; s <= 60; ++s)
        if (TRIALMOLES(t, s) > 0) TRIALIONS(t, ++TRIALIONS(t, 0)) = s;
    }
  };
  if (MODELDEFINITION::ModelName.view() != SearchedWatersModel) {
    nSearchedWaters = 0;
    nextSearchedWater = 0;
    SearchedWatersModel = std::string(MODELDEFINITION::ModelName.view());
  }
  for (int64 n = 0; keyed && n < nSearchedWaters; ++n) {
    const SearchedWater& k = SEARCHED_WATERS[n];
    if (!same_start(k)) continue;
    ions_listed();
    TRIALMOLES(3, 1) = k.liquid.water;
    std::copy_n(k.liquid.coeffs.data(), k.liquid.coeffs.size(), TRIALCOEFFS.data());
    DOD_ROUTINES::UNSYMIDARRAY(1, 1) = k.flags[0];
    DOD_ROUTINES::UNSYMIDARRAY(2, 1) = k.flags[1];
    DOD_ROUTINES::UNSYMIDARRAY(1, 2) = k.flags[2];
    DOD_ROUTINES::UNSYMIDARRAY(2, 2) = k.flags[3];
    FY = k.liquid.FY;
    WaterSearched = true;
    LastWaterRoot = k.liquid.Y;
    LastWaterSlope = k.liquid.slope;
    return true;
  }
  auto excess = [&](real Y, int64 NCALLS) { return water_excess(g, IONS, Y, NCALLS); };
  real Y = 0;
  if (!water_search::search(excess, g.LNH, WaterSearched, LastWaterRoot, Y, FY, MATCHED, &LastWaterSlope))
    return false;
  // The search ends on an evaluation of its root, which gave water's
  // coefficient: those of the ions there.
  ions_listed();
  const real WATERCOEFF = TRIALCOEFFS(3, 1);
  ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(1, TRIALIONS, g.T, TRIALMOLES, IONS + TRIALMOLES(3, 1), TRIALCOEFFS, 2, 1);
  TRIALCOEFFS(3, 1) = WATERCOEFF;
  WaterSearched = true;
  LastWaterRoot = Y;
  if (keyed) {
    SearchedWater& k = SEARCHED_WATERS[nextSearchedWater];
    k = start;
    k.liquid.matched = true;
    k.liquid.Y = Y;
    k.liquid.FY = FY;
    k.liquid.slope = LastWaterSlope;
    k.liquid.water = TRIALMOLES(3, 1);
    std::copy_n(TRIALCOEFFS.data(), k.liquid.coeffs.size(), k.liquid.coeffs.data());
    k.flags = {DOD_ROUTINES::UNSYMIDARRAY(1, 1), DOD_ROUTINES::UNSYMIDARRAY(2, 1), DOD_ROUTINES::UNSYMIDARRAY(1, 2),
               DOD_ROUTINES::UNSYMIDARRAY(2, 2)};
    nextSearchedWater = (nextSearchedWater + 1) % static_cast<int64>(SEARCHED_WATERS.size());
    nSearchedWaters = std::min(nSearchedWaters + 1, static_cast<int64>(SEARCHED_WATERS.size()));
  }
  return true;
}

// The change of the Gibbs energy, over RT and per mole of gas taken up, when
// a small amount of liquid forms from the gas: NU moles of each solute, the
// share F of the sulfate as HSO4-, the rest SO4--, H+ for neutrality, and the
// water at which its activity is that of the gas (found by Brent's method in
// ln(water / ions)). The liquid need not be in equilibrium within itself: any
// composition with a negative change shows that the result is not an
// equilibrium. LNRATIO receives ln(pressure over the liquid / pressure) of
// each solute. False when the water cannot be matched.
bool trial_change(const GasSide& g, const real (&NU)[kSolutes], real F, real& CHANGE, real (&LNRATIO)[kSolutes]) {
  TRIALMOLES.fill(0);
  real H = 0, GAS = 0;
  for (int64 k = 0; k < kSolutes; ++k) {
    if (!(NU[k] > 0)) continue;
    TRIALMOLES(kSolute[k].t, kSolute[k].s) = NU[k];
    H = H + kSolute[k].h * NU[k];
    GAS = GAS + NU[k];
  }
  TRIALMOLES(kAnion, kHSO4) = F * NU[kSulfuricAcid];
  TRIALMOLES(kAnion, kSO4) = NU[kSulfuricAcid] - TRIALMOLES(kAnion, kHSO4);
  H = H - TRIALMOLES(kAnion, kHSO4);
  if (H < 0) {
    if (H < -1.0E-20Q * GAS) return false;
    H = 0;
  }
  TRIALMOLES(kCation, kH) = H;
  real IONS = 0;
  for (int64 s = 1; s <= 60; ++s) IONS = IONS + TRIALMOLES(kCation, s) + TRIALMOLES(kAnion, s);

  real FY = 0;
  if (!match_water(g, IONS, FY)) return false;

  const real TOTAL = IONS + TRIALMOLES(3, 1);
  auto lnact = [&](int64 t, int64 s) { return fort::log(TRIALMOLES(t, s) / TOTAL * TRIALCOEFFS(t, s)); };
  const real LNAH = H > 0 ? lnact(kCation, kH) : real(0);
  real SUMM = TRIALMOLES(3, 1) * FY + H * LNAH;
  if (TRIALMOLES(kAnion, kHSO4) > 0)
    SUMM = SUMM + TRIALMOLES(kAnion, kHSO4) * (lnact(kAnion, kHSO4) + g.CHSO4);
  for (int64 k = 0; k < kSolutes; ++k) {
    LNRATIO[k] = 0;
    if (!(NU[k] > 0)) continue;
    const Solute& x = kSolute[k];
    if (TRIALMOLES(x.t, x.s) > 0) SUMM = SUMM + TRIALMOLES(x.t, x.s) * (lnact(x.t, x.s) + g.C[k]);
    // The pressure of the gas over the liquid, through its ion (the sulfate
    // through HSO4- when all of it is HSO4-); without H+ an acid has none and
    // NH3 an unbounded one.
    const real LNION = TRIALMOLES(x.t, x.s) > 0 ? lnact(x.t, x.s) + g.C[k] : lnact(kAnion, kHSO4) + g.CHSO4 - LNAH;
    if (H > 0) {
      LNRATIO[k] = LNION + x.h * LNAH;
    } else {
      LNRATIO[k] = x.h > 0 ? -fort::HUGE : fort::HUGE;
    }
  }
  CHANGE = SUMM / GAS;
  return CHANGE == CHANGE;
}

}  // namespace

void ERROR_FORMATION(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                     const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES, bool& ErrTraceGas,
                     bool& ErrSat, bool PRINT) {
  using REFERENCE2::IFLAG_REACTIONS_R;
  using REFERENCE2::NSOLID_TO_GAS;
  const FRef<real, 2>& M = MOLES_SPECIES;
  if (SUM_MOLES(M, "l") > 0 || SUM_MOLES(M, "o") > 0) return;
  if (!(SUM_MOLES(M, "g") > 0)) return;
  auto active = [&](int64 r) { return reaction_active(ACTIVEREACTIONS, r); };

  // The liquid that would form: the water of the gas, the gases it can take
  // up, each alone, each acid with NH3 in the ratios of its salts, and all the
  // gases together in their proportions in the gas.
  GasSide g;
  g.T = T;
  g.active = &ACTIVEREACTIONS;
  const bool water = OPTIONS_SPECIES(3, 1) == 2 && OPTIONS_SPECIES(1, 1) == 2 &&
                     vapour_potential(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, M, g.LNH);
  int64 NON = 0;
  for (int64 k = 0; water && k < kSolutes; ++k) {
    const Solute& x = kSolute[k];
    if (x.gas > SPECIES::nGases || !(M(5, x.gas) > 0) || !(GENERAL_ROUTINES::FRACTION_PRIMARY(5, x.gas, M) >= kTraceShare))
      continue;
    if (OPTIONS_SPECIES(x.t, x.s) != 2) continue;
    const int64 r = IFLAG_REACTIONS_R(5, x.gas);
    if (!active(r)) continue;
    g.on[k] = true;
    g.amount[k] = M(5, x.gas);
    g.C[k] = fort::log(EQUILIBRIA_ROUTINES::EQLCONSTANT(T, r, "MF") /
                       EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, M, x.gas));
    ++NON;
  }
  const int64 RHSO4 = IFLAG_REACTIONS_R(2, 1);
  g.hso4 = g.on[kSulfuricAcid] && OPTIONS_SPECIES(kAnion, kHSO4) == 2 && active(RHSO4);
  if (g.hso4) g.CHSO4 = g.C[kSulfuricAcid] - fort::log(EQUILIBRIA_ROUTINES::EQLCONSTANT(T, RHSO4, "MF"));

  const real LNTOLERANCE = fort::log(1 - kTolerance);
  real WORST = 0;
  real WORSTRATIO[kSolutes] = {};
  bool worstSeen = false;
  const KeptMixingFlags kept;
  // One composition, with its sulfate as SO4--, half and nearly all the HSO4-
  // that neutrality allows.
  auto test = [&](const real(&NU)[kSolutes]) {
    real ACID = 0;
    for (int64 k = 0; k < kAmmonia; ++k) ACID = ACID + kSolute[k].h * NU[k];
    if (ACID - NU[kAmmonia] < 0) return;
    const real FMAX = (g.hso4 && NU[kSulfuricAcid] > 0)
                          ? fort::min(real(1), (ACID - NU[kAmmonia]) / NU[kSulfuricAcid])
                          : real(0);
    const real SHARES[3] = {0, FMAX / 2, 0.98Q * FMAX};
    for (int64 j = 0; j < (FMAX > 0 ? 3 : 1); ++j) {
      real CHANGE = 0;
      real RATIO[kSolutes] = {};
      if (!trial_change(g, NU, SHARES[j], CHANGE, RATIO)) continue;
      if (!worstSeen || CHANGE < WORST) {
        // A trial that would fail the result counts only within the range.
        if (CHANGE < LNTOLERANCE && !within_range(g)) continue;
        WORST = CHANGE;
        for (int64 k = 0; k < kSolutes; ++k) WORSTRATIO[k] = NU[k] > 0 ? RATIO[k] : real(0);
        worstSeen = true;
      }
    }
  };
  for (int64 k = 0; k < kAmmonia; ++k) {
    if (!g.on[k]) continue;
    real NU[kSolutes] = {};
    NU[k] = 1;
    test(NU);
    if (!g.on[kAmmonia]) continue;
    for (const real z : {1.0Q, 1.5Q, 2.0Q}) {
      if (z > kSolute[k].h) break;
      NU[kAmmonia] = z;
      test(NU);
    }
  }
  if (NON >= 2) {
    real NU[kSolutes] = {};
    real ACID = 0;
    for (int64 k = 0; k < kAmmonia; ++k) {
      NU[k] = g.amount[k];
      ACID = ACID + kSolute[k].h * NU[k];
    }
    NU[kAmmonia] = fort::min(g.amount[kAmmonia], ACID);
    if (ACID > 0) test(NU);
  }
  int64 NGASES = 0;
  if (worstSeen && WORST < LNTOLERANCE)
    for (int64 k = 0; k < kSolutes; ++k)
      if (WORSTRATIO[k] < 0) FORMATION_GASES[NGASES++] = kSolute[k].gas;

  // Solids that decompose into gases, absent although the product of their
  // gases' pressures exceeds the decomposition constant.
  int64 NSOLIDS = 0;
  for (int64 k = 1; k <= REFERENCE2::nSolidToGasMax; ++k) {
    const int64 ISOLID = NSOLID_TO_GAS(1, 1, k);
    if (ISOLID == -99) break;
    const int64 IGAS1 = NSOLID_TO_GAS(2, 1, k), IGAS2 = NSOLID_TO_GAS(3, 1, k);
    if (IGAS1 == -99 || M(4, ISOLID) > 0 || OPTIONS_SPECIES(4, ISOLID) != 2) continue;
    if (!(GENERAL_ROUTINES::FRACTION_PRIMARY(5, IGAS1, M) >= kTraceShare)) continue;
    if (IGAS2 != -99 && !(GENERAL_ROUTINES::FRACTION_PRIMARY(5, IGAS2, M) >= kTraceShare)) continue;
    const int64 NU1 = NSOLID_TO_GAS(2, 2, k), NU2 = IGAS2 == -99 ? 0 : NSOLID_TO_GAS(3, 2, k);
    const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, ISOLID, NSOLID_TO_GAS(1, 2, k), IGAS1, NU1, IGAS2, NU2);
    real PRODUCT = fort::ipow(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, M, IGAS1), NU1);
    if (IGAS2 != -99) PRODUCT = PRODUCT * fort::ipow(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, M, IGAS2), NU2);
    if (K > 0 && PRODUCT > (1 + kTolerance) * K) FORMATION_SOLIDS[NSOLIDS++] = ISOLID;
  }

  if (NGASES > 0) ErrTraceGas = true;
  if (NSOLIDS > 0) ErrSat = true;
  if (!PRINT) return;
  const int64 u = UNITS::nUnit_Rs1;
  if (NGASES > 0) {
    fort::write(u,
                "(/,1X,' Warning: there is no liquid phase, but the gases listed',/,1X,"
                "' below lie above their pressures over a liquid that would',/,1X,"
                "' form from them at this humidity. This result is not an',/,1X,' equilibrium:')");
    write_names(u, 5, FORMATION_GASES.data(), NGASES);
  }
  if (NSOLIDS > 0) {
    fort::write(u,
                "(/,1X,' Warning: there is no liquid phase, and the product of the',/,1X,"
                "' partial pressures of the gases of each solid listed below',/,1X,"
                "' exceeds its equilibrium value: the solid would form. This',/,1X,"
                "' result is not an equilibrium:')");
    write_names(u, 4, FORMATION_SOLIDS.data(), NSOLIDS);
  }
}

// ====================================================================== liquids that solids feed

namespace {

// The trials of a solid that gives up NH3: formula units of NH3 per unit of
// the solid (from a dissolving salt with a little acid to all its ammonium).
constexpr real kAmmoniaGivenUp[] = {0.25Q, 0.5Q, 1.0Q, 2.0Q, 3.0Q};
// exp of at most this is taken of a rise of the NH3 pressure (any rise near
// it feeds a liquid of every share).
constexpr real kLargestLogRise = 200;

// The liquid that N formula units of a solid feed, each giving up K NH3 to a
// gas that held N0 of it (K 0: the solid dissolves), where forming one unit
// of the liquid changes the Gibbs energy by CHANGE (over RT) at the gas's
// first pressure: the change of the whole liquid (over RT), the NH3 given
// up raising the pressure, and so the change of the next unit, as it goes.
real fed_change(real N, real K, real N0, real CHANGE) {
  if (K == 0) return N * CHANGE;
  const real Y = N * K / N0;
  return N * CHANGE + N0 * ((1 + Y) * fort::log1p(Y) - Y);
}

// The formula units of a solid, each giving up K (> 0) NH3 to a gas that
// held N0 of it, whose NH3 raises the pressure until one more unit no longer
// lowers the energy (by exp(-CHANGE / K)); 0 where the first does not.
real units_until_no_gain(real K, real N0, real CHANGE) {
  if (!(CHANGE < 0)) return 0;
  return N0 * fort::expm1(fort::min(-CHANGE / K, kLargestLogRise)) / K;
}

// The formula units of a solid (AMOUNT present) that feed a liquid: all of
// it where it dissolves; where it gives up K NH3 each to a gas that held N0,
// those whose NH3 raises the pressure until one more unit no longer lowers
// the energy (by exp(-CHANGE / K)), or all of the solid where fewer. 0 where
// the first unit already does not lower it.
real fed_units(real AMOUNT, real K, real N0, real CHANGE) {
  if (!(CHANGE < 0)) return 0;
  if (K == 0) return AMOUNT;
  return fort::min(AMOUNT, units_until_no_gain(K, N0, CHANGE));
}

// ln(water activity) that the phases of a result without a liquid impose: the
// relative humidity, the water vapour, or ice. False when none does.
bool water_potential(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                     const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& M, real& LNH) {
  if (vapour_potential(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, M, LNH)) return true;
  if (M(4, 1) > 0) {
    LNH = (CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 4, 1) - CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 3, 1)) /
          (R * T);
    return true;
  }
  return false;
}

}  // namespace

namespace {

// G / RT of the ions of the trial liquids of one test, at its temperature:
// formed once an ion and test (the data of the species stay the same within
// a test, and each test starts afresh, forget_ion_references).
struct IonReferences {
  real T = 0;
  std::array<std::array<real, 61>, 2> G{};
  std::array<std::array<bool, 61>, 2> set{};
};
IonReferences ION_REFERENCES;

real ion_reference(real T, int64 t, int64 s) {
  IonReferences& r = ION_REFERENCES;
  if (r.T != T) r = IonReferences{T, {}, {}};
  if (!r.set[t - 1][s]) {
    r.G[t - 1][s] = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, t, s) / (R * T);
    r.set[t - 1][s] = true;
  }
  return r.G[t - 1][s];
}

}  // namespace

void forget_ion_references() { ION_REFERENCES = IonReferences{}; }

bool ions_in_liquid(const GasSide& g, real SHARE, real& GIONS, IonPotentials* MU, TrialWater WATER) {
  const real H = TRIALMOLES(kCation, kH) + TRIALMOLES(kAnion, kHSO4);
  const real S = TRIALMOLES(kAnion, kSO4) + TRIALMOLES(kAnion, kHSO4);
  TRIALMOLES(kAnion, kHSO4) = SHARE * fort::min(H, S);
  TRIALMOLES(kAnion, kSO4) = S - TRIALMOLES(kAnion, kHSO4);
  TRIALMOLES(kCation, kH) = H - TRIALMOLES(kAnion, kHSO4);
  // The sum of the ions present, in the order of every index: an absent ion
  // adds nothing (a sum from +0 is never -0).
  real IONS = 0;
  for (int64 s = 1; s <= 60; ++s) {
    if (TRIALMOLES(kCation, s) != 0) IONS = IONS + TRIALMOLES(kCation, s);
    if (TRIALMOLES(kAnion, s) != 0) IONS = IONS + TRIALMOLES(kAnion, s);
  }
  real FY = 0;
  switch (WATER) {
    case TrialWater::Known:
      if (!match_water(g, IONS, FY, false)) return false;
      break;
    case TrialWater::Searched:
      if (!search_water(g, IONS, FY, kTrialWaterMatched)) return false;
      break;
    case TrialWater::Held:
      ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(0, TRIALLIST, g.T, TRIALMOLES, IONS + TRIALMOLES(3, 1), TRIALCOEFFS, 2,
                                              1);
      break;
  }
  const real TOTAL = IONS + TRIALMOLES(3, 1);
  GIONS = 0;
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (TRIALMOLES(t, s) > 0) {
        const real mu = ion_reference(g.T, t, s) + fort::log(TRIALMOLES(t, s) / TOTAL * TRIALCOEFFS(t, s));
        GIONS = GIONS + TRIALMOLES(t, s) * mu;
        if (MU != nullptr) MU->MU[t][s] = mu;
      }
  return GIONS == GIONS;
}

real held_water_excess(const GasSide& g) {
  real TOTAL = TRIALMOLES(3, 1);
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (TRIALMOLES(t, s) != 0) TOTAL = TOTAL + TRIALMOLES(t, s);
  return fort::log(TRIALMOLES(3, 1) / TOTAL * TRIALCOEFFS(3, 1)) - g.LNH;
}

namespace {
fort::FArray<real, 2> FARMOLES("trial liquid on the far branch", 9, 60);
}  // namespace

bool on_far_branch(real T, const FRef<int64, 1>& ACTIVEREACTIONS) {
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 3; ++t) FARMOLES(t, s) = TRIALMOLES(t, s);
  // The trial liquids of a test lie close together: where one lay on the
  // far branch, the next is first tried at the two points of the line that
  // showed it, which settle it where they show the rise again.
  const FarBranchPoints& last = LAST_FAR_BRANCH;
  if (last.RISE > 0 && ERROR_ROUTINES::RISES_BETWEEN(T, FARMOLES, last.LOW, last.RISE)) return true;
  const ERROR_ROUTINES::RangeVerdict R = ERROR_ROUTINES::LIQUID_RANGE(T, ACTIVEREACTIONS, FARMOLES);
  if (R.farBranchMolality > 0) LAST_FAR_BRANCH = {R.farBranchMolality, R.riseMolality};
  return R.farBranchMolality > 0;
}

bool within_range(const GasSide& g) { return g.active == nullptr || !on_far_branch(g.T, *g.active); }

real largest_share(const real (&ION)[3][61], const FRef<real, 2>& M) {
  real SHARE = 0;
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s) {
      if (!(ION[t][s] > 0) || (t == kCation && s == kH) || REFERENCE2::IFLAG_PRIMARY_SPECIES_R(t, s) != 1) continue;
      const real TOTAL = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, s, M, "a");
      if (TOTAL > 0) SHARE = fort::max(SHARE, ION[t][s] / TOTAL);
    }
  return SHARE;
}

void record_fed(int64 N, const int64* TYPES, const int64* INDICES, const real* W, real K) {
  nFedSources = N;
  for (int64 k = 0; k < N; ++k) {
    FED_TYPES[k] = TYPES[k];
    FED_INDICES[k] = INDICES[k];
    FED_WEIGHTS[k] = W[k];
  }
  FED_AMMONIA = K;
  FED_LIQUID = TRIALMOLES;
  FedSibling = false;
}

namespace {

// False when the forming reaction of solid i holds a reactant other than
// water and ions that are variables.
bool solid_unit(int64 i, real T, real LW, const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& M,
                SolidUnit& u) {
  const int64 r = REFERENCE2::IFLAG_REACTIONS_R(4, i);
  const real NUP = static_cast<real>(NREACTION_R(5, 3, r));
  if (!(NUP > 0)) return false;
  real WATER = 0;
  for (int64 j = 1; j <= 4; ++j) {
    const int64 t = NREACTION_R(j, 1, r), s = NREACTION_R(j, 2, r);
    if (t == REFERENCE2::nUnused) continue;
    const real nu = static_cast<real>(NREACTION_R(j, 3, r)) / NUP;
    if (t == 3 && s == 1) {
      WATER = WATER + nu;
    } else if ((t == kCation || t == kAnion) && s <= 60 && OPTIONS_SPECIES(t, s) == 2 && nu > 0) {
      u.ION[t][s] = u.ION[t][s] + nu;
    } else {
      return false;
    }
  }
  u.REF = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 4, i) / (R * T) - WATER * LW;
  u.SHAREPERUNIT = largest_share(u.ION, M);
  u.WATER = WATER;
  return true;
}

// Whether the problem may form solid i: a variable whose reaction is active.
bool may_form(int64 i, const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS) {
  return OPTIONS_SPECIES(4, i) == 2 && reaction_active(ACTIVEREACTIONS, REFERENCE2::IFLAG_REACTIONS_R(4, i));
}

// Whether the ions of B are those of A times C (> 0): the same salt with
// other water.
bool same_ions(const SolidUnit& A, const SolidUnit& B, real& C) {
  C = 0;
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s) {
      if ((A.ION[t][s] > 0) != (B.ION[t][s] > 0)) return false;
      if (!(A.ION[t][s] > 0)) continue;
      if (C == 0) C = B.ION[t][s] / A.ION[t][s];
      if (fort::abs(B.ION[t][s] - C * A.ION[t][s]) > 1.0E-20Q * B.ION[t][s]) return false;
    }
  return C > 0;
}

// A solid of the result whose sibling lies lower: another solid of the same
// ions in the same ratio with other water (its hydrate, or its anhydrous
// form), which the problem may form. At the water activity that the result
// fixes, a unit of the solid that turns into 1/C units of its sibling takes
// up (or gives off) their difference of water at the water's potential, and
// changes the Gibbs energy by their difference of REF. Where that lies
// below LNTOLERANCE (over RT, per formula unit), the solid with the largest
// gain is recorded as fed into its sibling (no liquid; the water from WATER,
// the vapour or ice that fixes the activity, none where a fixed humidity
// does), for the start of the solver's last try: Kept where the solid holds
// the share of a primary that the result processing keeps, else Trace.
// None where no sibling lies lower; no liquid is involved, so no water is
// searched.
Feeding lower_sibling(real T, real LW, real LNTOLERANCE, const FRef<int64, 2>& OPTIONS_SPECIES,
                      const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& M, int64 WATERTYPE,
                      int64 WATERINDEX) {
  real BEST = LNTOLERANCE;
  int64 SOLID = 0, SIBLING = 0;
  real RATIO = 0, DWATER = 0, SHARE = 0;
  for (int64 i = 2; i <= SPECIES::nSolids; ++i) {
    if (!(M(4, i) > 0) || !reaction_active(ACTIVEREACTIONS, REFERENCE2::IFLAG_REACTIONS_R(4, i))) continue;
    SolidUnit u;
    if (!solid_unit(i, T, LW, OPTIONS_SPECIES, M, u)) continue;
    for (int64 j = 2; j <= SPECIES::nSolids; ++j) {
      if (j == i || !may_form(j, OPTIONS_SPECIES, ACTIVEREACTIONS)) continue;
      SolidUnit v;
      real C = 0;
      if (!solid_unit(j, T, LW, OPTIONS_SPECIES, M, v) || !same_ions(u, v, C)) continue;
      const real CHANGE = v.REF / C - u.REF;
      if (!(CHANGE < BEST)) continue;
      BEST = CHANGE;
      SOLID = i;
      SIBLING = j;
      RATIO = C;
      DWATER = v.WATER / C - u.WATER;
      SHARE = M(4, i) * u.SHAREPERUNIT;
    }
  }
  if (SOLID == 0) return Feeding::None;
  const int64 TYPES[3] = {4, 4, WATERTYPE}, INDICES[3] = {SOLID, SIBLING, WATERINDEX};
  const real W[3] = {1, -1 / RATIO, DWATER};
  TRIALMOLES.fill(0);
  record_fed(WATERTYPE != 0 && DWATER != 0 ? 3 : 2, TYPES, INDICES, W, 0);
  FedSibling = true;
  return SHARE >= kPresentShare ? Feeding::Kept : Feeding::Trace;
}

// The solids that the acid gases among the sources of MIXED form with the
// cations of its solids (NH4NO3 from HNO3 and the NH4+ of an ammonium salt,
// NH4Cl from HCl): solids without H+ or HSO4-, holding the anion of such a
// gas, whose every ion a solid or gas of MIXED feeds, which the problem may
// form and the result lacks. A liquid that a solid and an acid gas feed can
// lie lower only beside such a solid, which grows from it as the gas
// dissolves: each joins MIXED as a source that only grows.
void add_gas_formed_solids(real T, real LW, const FRef<int64, 2>& OPTIONS_SPECIES,
                           const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& M,
                           mixture_search::MixedSolids& mixed) {
  const int64 SOURCES = mixed.n;
  auto fed = [&](int64 t, int64 s, int64 from, int64 to) {
    for (int64 k = from; k < to; ++k)
      if (mixed.unit[k].ION[t][s] > 0) return true;
    return false;
  };
  for (int64 c = 2; c <= SPECIES::nSolids && mixed.n < kMostFedSources; ++c) {
    if (M(4, c) > 0 || !may_form(c, OPTIONS_SPECIES, ACTIVEREACTIONS)) continue;
    SolidUnit u;
    if (!solid_unit(c, T, LW, OPTIONS_SPECIES, M, u) || u.ION[kCation][kH] > 0 || u.ION[kAnion][kHSO4] > 0) continue;
    bool fromGas = false, everyIon = true;
    for (int64 t = kCation; t <= kAnion; ++t)
      for (int64 s = 1; s <= 60; ++s) {
        if (!(u.ION[t][s] > 0)) continue;
        if (t == kAnion && fed(t, s, mixed.nSolids, SOURCES)) fromGas = true;
        if (!fed(t, s, 0, SOURCES)) everyIon = false;
      }
    if (!fromGas || !everyIon) continue;
    mixed.type[mixed.n] = 4;
    mixed.index[mixed.n] = c;
    mixed.unit[mixed.n] = u;
    mixed.grows[mixed.n] = true;
    ++mixed.n;
  }
}

}  // namespace

Feeding SOLIDS_FEED_A_LIQUID(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                             const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES) {
  using CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION;
  using REFERENCE2::IFLAG_REACTIONS_R;
  const FRef<real, 2>& M = MOLES_SPECIES;
  nFedSources = 0;
  if (SUM_MOLES(M, "l") > 0 || SUM_MOLES(M, "o") > 0 || OPTIONS_SPECIES(3, 1) != 2) return Feeding::None;
  forget_ion_references();
  auto active = [&](int64 r) { return reaction_active(ACTIVEREACTIONS, r); };
  GasSide g;
  g.T = T;
  g.active = &ACTIVEREACTIONS;
  if (!water_potential(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, M, g.LNH)) return Feeding::None;
  const real RT = R * T;
  const real LW = GIBBS_ENERGY_FORMATION(T, 3, 1) / RT + g.LNH;  // the water's potential over RT
  // The NH3 that an ammonium solid may give up, and its potential in the gas.
  const bool AMMONIA = kGasNH3 <= SPECIES::nGases && M(5, kGasNH3) > 0 && active(IFLAG_REACTIONS_R(5, kGasNH3)) &&
                       OPTIONS_SPECIES(kCation, kH) == 2;
  const real NGASNH3 = AMMONIA ? M(5, kGasNH3) : real(0);
  const real MUNH3 = AMMONIA ? GIBBS_ENERGY_FORMATION(T, 5, kGasNH3) / RT +
                                   fort::log(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, M, kGasNH3))
                             : real(0);
  const bool HSO4 = OPTIONS_SPECIES(kAnion, kHSO4) == 2 && active(IFLAG_REACTIONS_R(kAnion, kHSO4));
  const real LNTOLERANCE = fort::log(1 - kTolerance);
  FedSibling = false;
  // A solid whose hydrate (or anhydrous form) lies lower settles nothing
  // that a liquid would: its own sibling is the start of the last try.
  {
    int64 WATERTYPE = 0, WATERINDEX = 0;
    real LNH = 0;
    if (OPTIONS_SPECIES(5, 1) != 1) {
      WATERTYPE = vapour_potential(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, M, LNH) ? 5 : 4;
      WATERINDEX = 1;
    }
    const Feeding sibling =
        lower_sibling(T, LW, LNTOLERANCE, OPTIONS_SPECIES, ACTIVEREACTIONS, M, WATERTYPE, WATERINDEX);
    if (sibling != Feeding::None) return sibling;
  }

  const KeptMixingFlags kept;
  Feeding verdict = Feeding::None;
  // One trial: the solid less K NH3 (K NH4+ become H+), the sulfate as SO4--,
  // half and nearly all the HSO4- that the H+ allows. The first trial that
  // feeds a liquid is the one the solver starts from; the trials go on
  // until one feeds a liquid that would be kept.
  auto feeds = [&](int64 i, const SolidUnit& u, real K) {
    const bool ACID = fort::min(u.ION[kCation][kH] + u.ION[kAnion][kHSO4] + K,
                                u.ION[kAnion][kSO4] + u.ION[kAnion][kHSO4]) > 0;
    for (const real SHARE : {0.0Q, 0.5Q, 0.98Q}) {
      if (SHARE > 0 && !(HSO4 && ACID)) break;
      TRIALMOLES.fill(0);
      for (int64 t = kCation; t <= kAnion; ++t)
        for (int64 s = 1; s <= 60; ++s) TRIALMOLES(t, s) = u.ION[t][s];
      TRIALMOLES(kCation, kNH4) = TRIALMOLES(kCation, kNH4) - K;
      TRIALMOLES(kCation, kH) = TRIALMOLES(kCation, kH) + K;
      real GIONS = 0;
      if (!ions_in_liquid(g, SHARE, GIONS)) continue;
      const real CHANGE = GIONS - (u.REF - K * MUNH3);
      // A liquid to look for: dissolving, one that lowers the energy beyond
      // the tolerance; giving up NH3, one that, as far as its NH3 raises the
      // gas's pressure, holds a tenth of the share that is kept, since the
      // trial compositions only approach the most favoured one.
      const bool look = K == 0 ? CHANGE < LNTOLERANCE
                               : units_until_no_gain(K, NGASNH3, CHANGE) * u.SHAREPERUNIT >= kLookedForShare;
      if (!look || !within_range(g)) continue;
      if (verdict == Feeding::None) {
        verdict = Feeding::Trace;
        const real ONE = 1;
        const int64 SOLID = 4;
        record_fed(1, &SOLID, &i, &ONE, K);
      }
      // A liquid that the result processing would keep, as large as the
      // solid feeds it, and whose energy lies lower by more than the
      // tolerance per formula unit.
      const real N = fed_units(M(4, i), K, NGASNH3, CHANGE);
      if (N * u.SHAREPERUNIT >= kPresentShare && fed_change(N, K, NGASNH3, CHANGE) < N * LNTOLERANCE) {
        verdict = Feeding::Kept;
        return true;
      }
    }
    return false;
  };
  // The solids that dissolve, for the liquids they feed together.
  mixture_search::MixedSolids mixed;
  bool tooMany = false;
  for (int64 i = 2; i <= SPECIES::nSolids; ++i) {
    if (!(M(4, i) > 0) || !active(IFLAG_REACTIONS_R(4, i))) continue;
    SolidUnit u;
    if (!solid_unit(i, T, LW, OPTIONS_SPECIES, M, u)) continue;
    if (mixed.n < kMostFedSolids) {
      mixed.type[mixed.n] = 4;
      mixed.index[mixed.n] = i;
      mixed.unit[mixed.n] = u;
      ++mixed.n;
    } else {
      tooMany = true;
    }
    if (feeds(i, u, 0)) return verdict;
    for (const real K : kAmmoniaGivenUp)
      if (AMMONIA && K <= u.ION[kCation][kNH4] && feeds(i, u, K)) return verdict;
  }
  if (mixed.n == 0 || tooMany) return verdict;
  mixed.nSolids = mixed.n;
  // The acid gases that a liquid of the solids may take up (as the gas
  // test of a result takes them: holding 1e-7 of their primary), with one
  // solid as with several: a salt beside HCl(g) can feed a liquid below its
  // own deliquescence, taking up the acid.
  for (int64 k = 0; k < kAmmonia; ++k) {
    const Solute& x = kSolute[k];
    if (x.gas > SPECIES::nGases || !(M(5, x.gas) > 0) || !active(IFLAG_REACTIONS_R(5, x.gas)) ||
        OPTIONS_SPECIES(x.t, x.s) != 2 || OPTIONS_SPECIES(kCation, kH) != 2 ||
        !(GENERAL_ROUTINES::FRACTION_PRIMARY(5, x.gas, M) >= kTraceShare))
      continue;
    SolidUnit u;
    u.ION[x.t][x.s] = 1;
    u.ION[kCation][kH] = static_cast<real>(x.h);
    u.REF = GIBBS_ENERGY_FORMATION(T, 5, x.gas) / RT + fort::log(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, M, x.gas));
    mixed.type[mixed.n] = 5;
    mixed.index[mixed.n] = x.gas;
    mixed.unit[mixed.n] = u;
    ++mixed.n;
  }
  if (mixed.n < 2) return verdict;
  if (mixed.n > mixed.nSolids) add_gas_formed_solids(T, LW, OPTIONS_SPECIES, ACTIVEREACTIONS, M, mixed);
  return mixture_search::fed_together(g, mixed, M, HSO4, LNTOLERANCE, verdict);
}

bool START_FROM_FED_LIQUID(const FRef<real, 2>& START) {
  if (nFedSources <= 0) return false;
  // Half of the liquid that its solids (and gases) feed, as far as the
  // first of them to run out allows; a solid of negative weight grows from
  // it.
  real N = fort::HUGE;
  for (int64 k = 0; k < nFedSources; ++k)
    if (FED_WEIGHTS[k] > 0) N = fort::min(N, START(FED_TYPES[k], FED_INDICES[k]) / FED_WEIGHTS[k]);
  N = N / 2;
  if (!(N > 0)) return false;
  for (int64 k = 0; k < nFedSources; ++k)
    START(FED_TYPES[k], FED_INDICES[k]) = START(FED_TYPES[k], FED_INDICES[k]) - N * FED_WEIGHTS[k];
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s) START(t, s) = START(t, s) + N * FED_LIQUID(t, s);
  START(3, 1) = START(3, 1) + N * FED_LIQUID(3, 1);
  START(5, kGasNH3) = START(5, kGasNH3) + N * FED_AMMONIA;
  return true;
}

}  // namespace TRIAL_LIQUIDS
