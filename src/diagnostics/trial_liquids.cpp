#include "diagnostics/trial_liquids.h"

#include <algorithm>

#include "activity/actcoeffcalcs_routines.h"
#include "common/general_routines.h"
#include "input/general_routines_primary.h"
#include "thermo/general_routines_species.h"
#include "common/units.h"
#include "diagnostics/diagnostics_shared.h"
#include "diagnostics/error_routines.h"
#include "diagnostics/water_search.h"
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
}

void new_problem() {
  WaterSearched = false;
  LastWaterRoot = 0;
  nKnownWaters = 0;
  nextKnownWater = 0;
  nFedSources = 0;
  FED_TYPES.fill(0);
  FED_INDICES.fill(0);
  FED_WEIGHTS.fill(0);
  FED_AMMONIA = 0;
  FED_LIQUID.fill(0);
}

// ====================================================================== phases that would form

namespace {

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
};

// A liquid that would form out of the gas, as one phase of the activity entry.
fort::FArray<int64, 2> TRIALLIST("trial liquid list", 3, fort::Dim(0, 60));
fort::FArray<real, 2> TRIALMOLES("trial liquid amounts", 3, 60);
fort::FArray<real, 2> TRIALCOEFFS("trial liquid coefficients", 3, 60);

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

// ln(water activity) of the trial liquid less LNH, with exp(Y) mol of water
// per mol of ions.
real water_excess(const GasSide& g, real IONS, real Y, int64 NCALLS) {
  TRIALMOLES(3, 1) = IONS * fort::exp(Y);
  const real TOTAL = IONS + TRIALMOLES(3, 1);
  ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(0, TRIALLIST, g.T, TRIALMOLES, TOTAL, TRIALCOEFFS, NCALLS, 1);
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
// as the search would.
bool match_water(const GasSide& g, real IONS, real& FY) {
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
    return true;
  }
  key.matched = search_water(g, IONS, FY, water_search::kExcessMatched);
  if (!keyed) return key.matched;
  if (key.matched) {
    key.Y = LastWaterRoot;
    key.FY = FY;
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
// from the last root (LastWaterRoot). FY receives the remaining excess of
// ln(water activity), below MATCHED. False when no water matches. The ions
// set the unsymmetrical-mixing flags of the activity model on the first
// call; the solver's flags are put back by the caller.
bool search_water(const GasSide& g, real IONS, real& FY, real MATCHED) {
  auto excess = [&](real Y, int64 NCALLS) { return water_excess(g, IONS, Y, NCALLS); };
  real Y = 0;
  if (!water_search::search(excess, g.LNH, WaterSearched, LastWaterRoot, Y, FY, MATCHED)) return false;
  WaterSearched = true;
  LastWaterRoot = Y;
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
  if (worstSeen && WORST < fort::log(1 - kTolerance))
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
// The share of a primary that a liquid fed by NH3 given up must reach for
// the solver to look for it: a tenth of the share that is kept.
constexpr real kLookedForShare = 1.0E-6Q;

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

// The potentials over RT of the ions of a trial liquid (mu / RT = G / RT +
// ln(x gamma)), by type and index; those of ions absent are not set.
struct IonPotentials {
  real MU[3][61] = {};
};

// The excess of ln(water activity) to which the water of a trial liquid
// that is not kept for the problem is matched: its energy moves by the
// water times that, far below the tolerance, and the last steps of the
// search are saved.
constexpr real kTrialWaterMatched = 1.0E-9Q;

// The Gibbs energy over RT of the ions of TRIALMOLES (rows 1 and 2) in a
// liquid with the water at the activity g imposes, the sulfate shared
// between SO4-- and HSO4- as SHARE of what the H+ allows, and, given MU,
// their potentials. The water search is kept for the problem (match_water)
// where REMEMBERED, else matched to kTrialWaterMatched. False when no water
// matches.
bool ions_in_liquid(const GasSide& g, real SHARE, real& GIONS, IonPotentials* MU = nullptr, bool REMEMBERED = true) {
  const real H = TRIALMOLES(kCation, kH) + TRIALMOLES(kAnion, kHSO4);
  const real S = TRIALMOLES(kAnion, kSO4) + TRIALMOLES(kAnion, kHSO4);
  TRIALMOLES(kAnion, kHSO4) = SHARE * fort::min(H, S);
  TRIALMOLES(kAnion, kSO4) = S - TRIALMOLES(kAnion, kHSO4);
  TRIALMOLES(kCation, kH) = H - TRIALMOLES(kAnion, kHSO4);
  real IONS = 0;
  for (int64 s = 1; s <= 60; ++s) IONS = IONS + TRIALMOLES(kCation, s) + TRIALMOLES(kAnion, s);
  real FY = 0;
  if (!(REMEMBERED ? match_water(g, IONS, FY) : search_water(g, IONS, FY, kTrialWaterMatched))) return false;
  const real TOTAL = IONS + TRIALMOLES(3, 1);
  const real RT = R * g.T;
  GIONS = 0;
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (TRIALMOLES(t, s) > 0) {
        const real mu = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(g.T, t, s) / RT +
                        fort::log(TRIALMOLES(t, s) / TOTAL * TRIALCOEFFS(t, s));
        GIONS = GIONS + TRIALMOLES(t, s) * mu;
        if (MU != nullptr) MU->MU[t][s] = mu;
      }
  return GIONS == GIONS;
}

// Whether the trial liquid that TRIALMOLES holds, at its matched water, lies
// on the far branch of the model (ERROR_ROUTINES::LIQUID_RANGE): past the
// lowest water activity of its dilution line, outside the model's range,
// where the water search can only match the water at a humidity below that
// lowest activity. Such a liquid is no state that the solver keeps, and backs
// neither a verdict nor a try. One supersaturated with a salt still does: the
// salt would grow from it, lowering the energy further.
fort::FArray<real, 2> FARMOLES("trial liquid on the far branch", 9, 60);
bool on_far_branch(real T, const FRef<int64, 1>& ACTIVEREACTIONS) {
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 3; ++t) FARMOLES(t, s) = TRIALMOLES(t, s);
  return ERROR_ROUTINES::LIQUID_RANGE(T, ACTIVEREACTIONS, FARMOLES).farBranchMolality > 0;
}

// One solid of a result: its ions and water per formula unit (from its
// forming reaction), its potential over RT less that of its water, and the
// largest share of a primary total (H+ apart) that one unit holds.
struct SolidUnit {
  real ION[3][61] = {};
  real REF = 0, SHAREPERUNIT = 0;
};

// The largest share of a primary total of the result M (H+ apart) that the
// ions ION hold.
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
  return true;
}

// ---------------------------------------------------------------- liquids that solids feed together
// A liquid saturated with two solids at once (the mutual deliquescence of a
// mixed particle) lies below the deliquescence of either alone: the
// trials of one solid at a time never see it. For weights w (formula units
// of each solid, or mol of a gas, that go into the liquid; negative for one
// that grows from it) the trial liquid of the ions sum_k w_k ION_k, with its
// water at the activity imposed, changes the Gibbs energy by
//   f(w) = G_ions(w) - sum_k w_k REF_k   (over RT),
// which, at a fixed water activity, is homogeneous of degree 1 in w (the
// liquid scales with its ions) and, for a stable liquid, convex. Its
// derivative g_k = df/dw_k is ln of the saturation ratio of solid k in the
// liquid (its ions' potentials less its own; the water drops out, being at
// the activity imposed). Along a line of weights f is convex, so the
// tangents at two points on either side of its least value bound it from
// below: where they meet above 0, no liquid of that line lowers the energy.

// What feeds a liquid together: the solids that dissolve whole into a
// trial liquid (at most kMostFedSolids; a result holds few solids, the
// phase rule bounds them), then the acid gases that dissolve into it as H+
// and their anion. Each as the species (type 4 or 5, index) and its ions
// and potential per unit (for a gas, G / RT + ln p).
struct MixedSolids {
  int64 n = 0, nSolids = 0;
  std::array<int64, kMostFedSources> type{}, index{};
  std::array<SolidUnit, kMostFedSources> unit{};
};

// The trials of a mixture before it is left without a verdict.
constexpr int64 kMostMixtureTrials = 8;
// The largest |z| of a pair's search: beyond it the liquid is that of one
// end of its cone.
constexpr real kWidestPairRatio = 40;
// The speciation of a trial liquid's sulfate: settled where the derivative
// of its energy with the HSO4- formed lies within kSpeciated (an error that
// changes f by its square only), or after kMostSpeciationSteps steps.
constexpr real kSpeciated = 1.0E-3Q;
constexpr int64 kMostSpeciationSteps = 2;
constexpr real kFirstShare = 0.9Q;

// The ions sum_k W[k] ION_k of the mixture W of the sources X, by type
// and index.
void mixture_ions(const MixedSolids& x, const real* W, real (&ION)[3][61]) {
  for (auto& row : ION)
    for (real& v : row) v = 0;
  for (int64 k = 0; k < x.n; ++k)
    for (int64 t = kCation; t <= kAnion; ++t)
      for (int64 s = 1; s <= 60; ++s) ION[t][s] = ION[t][s] + W[k] * x.unit[k].ION[t][s];
}

// The trial liquid of the mixture W of the solids X, in TRIALMOLES: F =
// f(W) and G[k] = g_k(W). Where it holds H+ and sulfate and the problem
// HSO4-, the sulfate is shared between SO4-- and HSO4- at the liquid's own
// equilibrium (SHARE, of what the H+ allows, in and out: the search starts
// from it), else as SHARE says. The water searches start from the last root
// and are not kept for the problem (a mixture's composition comes once).
// False when no water matches.
bool mixture_trial(const GasSide& g, const MixedSolids& x, const real* W, bool SPECIATED, real& SHARE, real& F,
                   real* G) {
  real BASE[3][61];
  mixture_ions(x, W, BASE);
  real REF = 0;
  for (int64 k = 0; k < x.n; ++k) REF = REF + W[k] * x.unit[k].REF;
  // TRIALMOLES holding the ions of the mixture, no water yet.
  auto load = [&] {
    TRIALMOLES.fill(0);
    for (int64 t = kCation; t <= kAnion; ++t)
      for (int64 s = 1; s <= 60; ++s) TRIALMOLES(t, s) = BASE[t][s];
  };
  IonPotentials p;
  real GIONS = 0;
  // The liquid at the share Y = ln(s / (1 - s)), and the derivative of its
  // energy with the HSO4- formed, 0 at its equilibrium.
  auto at = [&](real Y, real& DERIV) {
    load();
    SHARE = 1 / (1 + fort::exp(-Y));
    if (!ions_in_liquid(g, SHARE, GIONS, &p, false)) return false;
    DERIV = p.MU[kAnion][kHSO4] - p.MU[kCation][kH] - p.MU[kAnion][kSO4];
    return DERIV == DERIV;
  };
  if (SPECIATED) {
    // Newton steps in Y with the slope of an ideal liquid (the derivative
    // runs as ln HSO4- less ln H+ and ln SO4--, whose slope in Y is
    // (1 - s) (1 + h / n(H+) + h / n(SO4--)) for h of HSO4-), or secant
    // steps where the last two points tell a slope, kept inside the bracket
    // once there is one (by regula falsi, else halving).
    real Y = fort::log(SHARE / (1 - SHARE)), DERIV = 0;
    if (!at(Y, DERIV)) return false;
    real YPREV = Y, DPREV = DERIV, YLO = 0, DLO = 0, YHI = 0, DHI = 0;
    bool lo = false, hi = false;
    for (int64 n = 1; n <= kMostSpeciationSteps && fort::abs(DERIV) > kSpeciated; ++n) {
      if (DERIV < 0) {
        YLO = Y;
        DLO = DERIV;
        lo = true;
      } else {
        YHI = Y;
        DHI = DERIV;
        hi = true;
      }
      const real HSO4 = TRIALMOLES(kAnion, kHSO4);
      const real IDEAL = (1 - SHARE) * (1 + HSO4 / TRIALMOLES(kCation, kH) + HSO4 / TRIALMOLES(kAnion, kSO4));
      real NEXT = Y - DERIV / IDEAL;
      if (n > 1 && (DERIV - DPREV) * (Y - YPREV) > 0) NEXT = Y - DERIV * (Y - YPREV) / (DERIV - DPREV);
      NEXT = fort::max(fort::min(NEXT, Y + 4), Y - 4);
      if (lo && hi && !(NEXT > YLO && NEXT < YHI)) NEXT = YLO - DLO * (YHI - YLO) / (DHI - DLO);
      if (lo && hi && !(NEXT > YLO && NEXT < YHI)) NEXT = (YLO + YHI) / 2;
      YPREV = Y;
      DPREV = DERIV;
      Y = NEXT;
      if (!at(Y, DERIV)) return false;
    }
  } else {
    load();
    if (!ions_in_liquid(g, SHARE, GIONS, &p, false)) return false;
  }
  F = GIONS - REF;
  // The potentials of the liquid's H+ and sulfate totals, as the share
  // splits them: a unit more of H+ (or of sulfate) moves the species by the
  // share of it that goes to HSO4- (at the equilibrium of the speciation,
  // those of H+ and SO4--).
  const real HSO4 = TRIALMOLES(kAnion, kHSO4);
  const real H = TRIALMOLES(kCation, kH) + HSO4, S = TRIALMOLES(kAnion, kSO4) + HSO4;
  const real MUH = p.MU[kCation][kH], MUSO4 = p.MU[kAnion][kSO4], MUHSO4 = p.MU[kAnion][kHSO4];
  real MUHTOTAL = MUH, MUSTOTAL = MUSO4;
  if (HSO4 > 0 && H <= S) {
    MUHTOTAL = SHARE * MUHSO4 + (1 - SHARE) * MUH - SHARE * MUSO4;
  } else if (HSO4 > 0) {
    MUSTOTAL = SHARE * MUHSO4 - SHARE * MUH + (1 - SHARE) * MUSO4;
  }
  for (int64 k = 0; k < x.n; ++k) {
    const SolidUnit& u = x.unit[k];
    const real NH = u.ION[kCation][kH] + u.ION[kAnion][kHSO4], NS = u.ION[kAnion][kSO4] + u.ION[kAnion][kHSO4];
    bool absent = (NH > 0 && !(TRIALMOLES(kCation, kH) > 0)) || (NS > 0 && !(TRIALMOLES(kAnion, kSO4) > 0));
    real SUM = NH * MUHTOTAL + NS * MUSTOTAL;
    for (int64 t = kCation; t <= kAnion; ++t)
      for (int64 s = 1; s <= 60; ++s) {
        if (!(u.ION[t][s] > 0) || (t == kCation && s == kH) || (t == kAnion && (s == kHSO4 || s == kSO4))) continue;
        if (!(TRIALMOLES(t, s) > 0)) absent = true;
        SUM = SUM + u.ION[t][s] * p.MU[t][s];
      }
    G[k] = absent ? -fort::HUGE : SUM - u.REF;
  }
  return F == F;
}

// How the search of a pair ended: a trial liquid lower by more than the
// tolerance per formula unit dissolved (W and TRIALMOLES hold it), a proof
// that no liquid of the pair lowers the energy at all, or neither within the
// trials allowed (or with no water matched).
enum class MixtureEnd { Lower, NoneLower, Open };

// The liquids that two solids a and b feed together: the ions of wa units
// of a and wb of b, with either weight negative where the liquid stays
// possible (every ion amount, and the H+ and sulfate totals, at least 0): a
// solid may grow from the liquid as the other dissolves (letovicite
// dissolving beside (NH4)2SO4 leaves a liquid more acidic than itself, and
// (NH4)2SO4 grows). These weights form a cone between two rays, R1 (with
// wa > 0, wb <= 0) and R2 (wa <= 0, wb > 0), each scaled to a mole of ions;
// false where the two solids feed the same ions in the same ratio (a salt
// and its hydrate), which no liquid tells apart.
bool pair_cone(const SolidUnit& a, const SolidUnit& b, real (&R1)[2], real (&R2)[2]) {
  // -min(q / p) over the ions of a, and -min(p / q) over those of b: how
  // far a weight may go below 0 before an ion of the other runs out.
  real BMIN = 0, AMIN = 0;
  bool firstA = true, firstB = true;
  real IONSA = 0, IONSB = 0;
  auto ion = [&](real p, real q) {
    IONSA = IONSA + p;
    IONSB = IONSB + q;
    if (p > 0 && (firstA || -q / p > AMIN)) {
      AMIN = -q / p;
      firstA = false;
    }
    if (q > 0 && (firstB || -p / q > BMIN)) {
      BMIN = -p / q;
      firstB = false;
    }
  };
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (!(t == kCation && s == kH) && !(t == kAnion && (s == kHSO4 || s == kSO4)) &&
          (a.ION[t][s] > 0 || b.ION[t][s] > 0))
        ion(a.ION[t][s], b.ION[t][s]);
  const real HA = a.ION[kCation][kH] + a.ION[kAnion][kHSO4], HB = b.ION[kCation][kH] + b.ION[kAnion][kHSO4];
  const real SA = a.ION[kAnion][kSO4] + a.ION[kAnion][kHSO4], SB = b.ION[kAnion][kSO4] + b.ION[kAnion][kHSO4];
  if (HA > 0 || HB > 0) ion(HA, HB);
  if (SA > 0 || SB > 0) ion(SA, SB);
  if (!(AMIN * BMIN < 1)) return false;
  R1[0] = 1;
  R1[1] = BMIN;
  R2[0] = AMIN;
  R2[1] = 1;
  auto to_a_mole = [&](real(&R)[2]) {
    const real N = R[0] * IONSA + R[1] * IONSB;
    R[0] = R[0] / N;
    R[1] = R[1] / N;
  };
  to_a_mole(R1);
  to_a_mole(R2);
  return true;
}

// The least liquid that the searches of pairs saw, per formula unit
// dissolved: the pair (a, b) and its weights per unit dissolved.
struct LeastPair {
  bool seen = false;
  int64 a = 0, b = 0;
  real wa = 0, wb = 0, perUnit = 0;
};

// How near lowering the energy (over RT, per formula unit dissolved) the
// least liquid of the pairs must come for a third source to be tried with
// it: twenty times the tolerance. Across the humidities where three salts
// meet, each liquid that a third source brought below the tolerance came
// from a pair liquid within 0.007 of it; far from them, as in every random
// problem measured (0.3 and above), the third source never helps, and each
// of its searches costs a few trial liquids.
constexpr real kNearestJointGain = 0.1Q;

// The lowest liquid of the pair (a, b) of the sources X (the sulfate at its
// own speciation where SPECIATED): along the segment W(u) = (1 - u) R1 +
// u R2 of the pair's cone, on which f is convex, with the derivative f'(u)
// = sum_k dW_k/du g_k, which runs to minus infinity at u = 0 and plus
// infinity at u = 1 (an ion runs out at either end) and nearly linearly in
// z = ln(u / (1 - u)) near them. Its root is bracketed by steps in z
// (secant steps where two points lie on one side, at most four times the
// last) and then found by regula falsi with the Illinois halving. Each
// point's tangent bounds f from below over the whole segment, and once
// bracketed so do the tangents at the two ends of the bracket where they
// meet: a bound of 0 or above shows that no liquid of the pair lowers the
// energy (far below the mutual deliquescence the first point shows it). A
// liquid lower by more than the tolerance per formula unit dissolved ends
// the search too. W receives the weights of the last point, and `least` the
// least liquid per formula unit dissolved that the search saw.
MixtureEnd lowest_pair(const GasSide& g, const MixedSolids& x, int64 a, int64 b, bool SPECIATED, real LNTOL,
                       real* W, LeastPair* least = nullptr) {
  real R1[2] = {}, R2[2] = {};
  if (!pair_cone(x.unit[a], x.unit[b], R1, R2)) return MixtureEnd::NoneLower;
  const real DA = R2[0] - R1[0], DB = R2[1] - R1[1];
  // The last two points in z, and the ends of the bracket (f' < 0 at LO,
  // > 0 at HI): u, z, f, the tangent's slope f' and the derivative that
  // regula falsi takes, halved by the Illinois steps.
  struct End {
    bool seen = false;
    real U = 0, Z = 0, F = 0, SLOPE = 0, D = 0;
  };
  End LO, HI;
  real Z = 0, ZPREV = 0, DPREV = 0;
  bool havePrev = false;
  const End* replaced = nullptr;  // the end the last point replaced, for the halving
  for (int64 k = 0; k < x.n; ++k) W[k] = 0;
  // Where the sulfate is speciated, the search of each trial starts from
  // the share of the last (most H+ as HSO4- in a liquid of both).
  real SHARE = SPECIATED ? kFirstShare : real(0);
  for (int64 trial = 1;; ++trial) {
    const real U = 1 / (1 + fort::exp(-Z));
    W[a] = (1 - U) * R1[0] + U * R2[0];
    W[b] = (1 - U) * R1[1] + U * R2[1];
    real F = 0;
    std::array<real, kMostFedSources> G{};
    if (!mixture_trial(g, x, W, SPECIATED, SHARE, F, G.data())) return MixtureEnd::Open;
    const real DISSOLVED = fort::max(W[a], real(0)) + fort::max(W[b], real(0));
    if (least != nullptr && DISSOLVED > 0 && (!least->seen || F / DISSOLVED < least->perUnit))
      *least = LeastPair{true, a, b, W[a] / DISSOLVED, W[b] / DISSOLVED, F / DISSOLVED};
    if (F < LNTOL * DISSOLVED) return MixtureEnd::Lower;
    // f(W(u)) >= (1 - u) g.R1 + u g.R2 for every u (its tangent plane at
    // this point, f being convex and homogeneous): where that is 0 or above
    // at both ends, no liquid of the pair lowers the energy.
    if (R1[0] * G[a] + R1[1] * G[b] >= 0 && R2[0] * G[a] + R2[1] * G[b] >= 0) return MixtureEnd::NoneLower;
    const real D = DA * G[a] + DB * G[b];
    if (!(D == D) || fort::abs(D) >= fort::HUGE) return MixtureEnd::Open;
    End& end = D < 0 ? LO : HI;
    End& other = D < 0 ? HI : LO;
    if (other.seen && replaced == &end) other.D = other.D / 2;
    replaced = &end;
    end = End{true, U, Z, F, D, D};
    const bool bracketed = LO.seen && HI.seen;
    if (bracketed) {
      // The lowest f can reach between the two: where their tangents meet.
      const real UMEET = (HI.F - LO.F + LO.SLOPE * LO.U - HI.SLOPE * HI.U) / (LO.SLOPE - HI.SLOPE);
      if (LO.F + LO.SLOPE * (UMEET - LO.U) >= 0) return MixtureEnd::NoneLower;
    }
    if (trial == kMostMixtureTrials) return MixtureEnd::Open;
    real NEXT = 0;
    if (bracketed) {
      NEXT = LO.Z - LO.D * (HI.Z - LO.Z) / (HI.D - LO.D);
      if (!(NEXT > LO.Z && NEXT < HI.Z)) NEXT = (LO.Z + HI.Z) / 2;
    } else {
      real STEP = 2;
      if (havePrev && (D - DPREV) * (Z - ZPREV) > 0) STEP = fort::abs(D * (Z - ZPREV) / (D - DPREV));
      if (havePrev) STEP = fort::min(fort::max(STEP, fort::abs(Z - ZPREV)), 4 * fort::abs(Z - ZPREV));
      NEXT = Z + fort::sign(STEP, -D);
    }
    NEXT = fort::max(fort::min(NEXT, kWidestPairRatio), -kWidestPairRatio);
    if (NEXT == Z) return MixtureEnd::Open;
    ZPREV = Z;
    DPREV = D;
    havePrev = true;
    Z = NEXT;
  }
}

// The liquid that the solver's last try starts from (the first found, or
// one that a stronger verdict found): a formula unit of the liquid that
// TRIALMOLES holds, fed by W[k] units of each of the N species (TYPES[k],
// INDICES[k]), which give up K NH3 to the gas.
void record_fed(int64 N, const int64* TYPES, const int64* INDICES, const real* W, real K) {
  nFedSources = N;
  for (int64 k = 0; k < N; ++k) {
    FED_TYPES[k] = TYPES[k];
    FED_INDICES[k] = INDICES[k];
    FED_WEIGHTS[k] = W[k];
  }
  FED_AMMONIA = K;
  FED_LIQUID = TRIALMOLES;
}

}  // namespace

Feeding SOLIDS_FEED_A_LIQUID(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                             const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES) {
  using CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION;
  using REFERENCE2::IFLAG_REACTIONS_R;
  const FRef<real, 2>& M = MOLES_SPECIES;
  nFedSources = 0;
  if (SUM_MOLES(M, "l") > 0 || SUM_MOLES(M, "o") > 0 || OPTIONS_SPECIES(3, 1) != 2) return Feeding::None;
  auto active = [&](int64 r) { return reaction_active(ACTIVEREACTIONS, r); };
  GasSide g;
  g.T = T;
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
      if (!look || on_far_branch(T, ACTIVEREACTIONS)) continue;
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
  MixedSolids mixed;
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
  if (mixed.n < 2 || tooMany) return verdict;
  mixed.nSolids = mixed.n;
  // The acid gases that a liquid of the solids may take up (as the gas
  // test of a result takes them: holding 1e-7 of their primary).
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

  // The liquids of two solids together, the sulfate of a pair that holds
  // H+ and sulfate at its own speciation. Their water searches start from
  // the roots of the pairs' own trials, and the start of the problem's later
  // searches is put back, so that the tests after it search as they would
  // without them.
  const bool searched = WaterSearched;
  const real lastRoot = LastWaterRoot;
  // Whether a mixture of H+ and sulfate is speciated.
  auto speciated = [&](const SolidUnit& ua, const SolidUnit& ub) {
    const real H = ua.ION[kCation][kH] + ua.ION[kAnion][kHSO4] + ub.ION[kCation][kH] + ub.ION[kAnion][kHSO4];
    const real S = ua.ION[kAnion][kSO4] + ua.ION[kAnion][kHSO4] + ub.ION[kAnion][kSO4] + ub.ION[kAnion][kHSO4];
    return HSO4 && H > 0 && S > 0;
  };
  // A liquid of the sources that lowers the energy by more than the
  // tolerance per formula unit dissolved, with the weights W of the sources
  // (TRIALMOLES holds it): per formula unit dissolved, Kept where the
  // liquid, as large as the first source to run out allows, holds the share
  // of a primary that the result processing keeps (its H+ and sulfate
  // counted as totals).
  auto settle = [&](std::array<real, kMostFedSources>& W) {
    if (on_far_branch(T, ACTIVEREACTIONS)) return;
    real DISSOLVED = 0;
    for (int64 k = 0; k < mixed.n; ++k) DISSOLVED = DISSOLVED + fort::max(W[k], real(0));
    real N = fort::HUGE;
    for (int64 k = 0; k < mixed.n; ++k) {
      W[k] = W[k] / DISSOLVED;
      if (W[k] > 0) N = fort::min(N, M(mixed.type[k], mixed.index[k]) / W[k]);
    }
    real ION[3][61];
    mixture_ions(mixed, W.data(), ION);
    for (int64 t = kCation; t <= 3; ++t)
      for (int64 s = 1; s <= 60; ++s) TRIALMOLES(t, s) = TRIALMOLES(t, s) / DISSOLVED;
    ION[kAnion][kSO4] = ION[kAnion][kSO4] + ION[kAnion][kHSO4];
    ION[kCation][kH] = ION[kCation][kH] + ION[kAnion][kHSO4];
    ION[kAnion][kHSO4] = 0;
    const Feeding found = N * largest_share(ION, M) >= kPresentShare ? Feeding::Kept : Feeding::Trace;
    if (found > verdict) {
      verdict = found;
      record_fed(mixed.n, mixed.type.data(), mixed.index.data(), W.data(), 0);
    }
  };
  LeastPair least;
  for (int64 a = 0; a < mixed.nSolids && verdict != Feeding::Kept; ++a)
    for (int64 b = a + 1; b < mixed.n && verdict != Feeding::Kept; ++b) {
      std::array<real, kMostFedSources> W{};
      if (lowest_pair(g, mixed, a, b, speciated(mixed.unit[a], mixed.unit[b]), LNTOLERANCE, W.data(), &least) ==
          MixtureEnd::Lower)
        settle(W);
    }
  // Three sources or more: a liquid saturated with three solids at once (or
  // with two and taking up an acid gas) lies in no pair's cone. The least
  // liquid that the pairs reached, taken as one source, is searched as a
  // pair with each other source, where that liquid comes near lowering the
  // energy.
  if (verdict != Feeding::Kept && least.seen && least.perUnit < kNearestJointGain && mixed.n >= 3) {
    MixedSolids two;
    two.n = two.nSolids = 2;
    SolidUnit& joint = two.unit[0];
    const SolidUnit &ua = mixed.unit[least.a], &ub = mixed.unit[least.b];
    for (int64 t = kCation; t <= kAnion; ++t)
      for (int64 s = 1; s <= 60; ++s)
        joint.ION[t][s] = fort::max(least.wa * ua.ION[t][s] + least.wb * ub.ION[t][s], real(0));
    joint.REF = least.wa * ua.REF + least.wb * ub.REF;
    for (int64 c = 0; c < mixed.n && verdict != Feeding::Kept; ++c) {
      if (c == least.a || c == least.b) continue;
      two.unit[1] = mixed.unit[c];
      std::array<real, kMostFedSources> W2{}, W{};
      if (lowest_pair(g, two, 0, 1, speciated(joint, two.unit[1]), LNTOLERANCE, W2.data()) != MixtureEnd::Lower)
        continue;
      W[least.a] = W2[0] * least.wa;
      W[least.b] = W2[0] * least.wb;
      W[c] = W2[1];
      settle(W);
    }
  }
  WaterSearched = searched;
  LastWaterRoot = lastRoot;
  return verdict;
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
