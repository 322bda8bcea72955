#include "diagnostics/trial_liquids.h"

#include <algorithm>

#include "activity/actcoeffcalcs_routines.h"
#include "common/general_routines.h"
#include "input/general_routines_primary.h"
#include "thermo/general_routines_species.h"
#include "common/units.h"
#include "diagnostics/diagnostics_shared.h"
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
  FED_SOLID = 0;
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

// The limits of the water search in ln(water / ions), and its first step
// away from the last root.
constexpr real kDriestWater = -6, kWettestWater = 12, kFirstStep = 0.0625Q;
// Where the first search looks, from the wettest water down, for the first
// water whose activity lies below the one imposed.
constexpr real kScan[] = {12, 6, 3, 1.5Q, 0.75Q, 0, -1.5Q, -3, -6};
// The excess at which the water search stops, and the width of a bracket
// of ln(water / ions) narrow enough to stop it too.
constexpr real kExcessMatched = 1.0E-12Q, kNarrowest = 1.0E-12Q;
// How far beyond the water that the osmotic coefficient of the last root
// predicts the first step of a search reaches.
constexpr real kStepBeyond = 1.25Q;
// Where the excess of ln(water activity) is F and the activity imposed is
// exp(LNH), both activities below 1: ln(-LNH) - ln(-ln a), of the sign of F.
// It runs as Y, ln(water / ions), less the log of an osmotic coefficient
// (ln a = -phi exp(-Y)), so nearly linearly where the coefficient changes
// little.
bool osmotic(real F, real LNH) { return LNH < 0 && F + LNH < 0; }
real osmotic_excess(real F, real LNH) { return fort::log(-LNH) - fort::log(-(F + LNH)); }

// Brent's method on the bracket A < B (FA < 0 < FB) of ln(water / ions):
// inverse quadratic and secant steps where they fall well inside the
// bracket, halving where they do not. Where the water activity lies below 1
// at both ends, the steps are taken in ln(-ln a) rather than in the excess
// itself: that runs as -Y plus the log of an osmotic coefficient, which
// changes slowly, so the steps are close to exact from the start. Y, FY and
// TRIALMOLES receive the last water evaluated, which is the root found.
// False on a failed evaluation.
bool root_in_bracket(const GasSide& g, real IONS, real A, real FA, real B, real FB, real& Y, real& FY) {
  // The function whose root is sought, of the same sign as the excess.
  const bool OSMOTIC = osmotic(FA, g.LNH) && osmotic(FB, g.LNH);
  auto H = [&](real F) { return OSMOTIC ? osmotic_excess(F, g.LNH) : F; };
  // B the best point, C the other end of the bracket, A the point before B.
  real HA = H(FA), HB = H(FB);
  real C = A, HC = HA, D = B - A, E = D;
  Y = B;
  FY = FB;
  bool lastIsB = false;
  for (int64 k = 1; k <= 200; ++k) {
    if ((HB > 0) == (HC > 0)) {
      C = A;
      HC = HA;
      D = B - A;
      E = D;
    }
    if (fort::abs(HC) < fort::abs(HB)) {
      A = B;
      B = C;
      C = A;
      HA = HB;
      HB = HC;
      HC = HA;
      lastIsB = false;
    }
    const real TOL = kNarrowest / 2;
    const real XM = (C - B) / 2;
    if (fort::abs(XM) <= TOL) break;
    if (fort::abs(E) >= TOL && fort::abs(HA) > fort::abs(HB)) {
      const real S = HB / HA;
      real P = 0, Q = 0;
      if (A == C) {
        P = 2 * XM * S;
        Q = 1 - S;
      } else {
        const real QA = HA / HC, R = HB / HC;
        P = S * (2 * XM * QA * (QA - R) - (B - A) * (R - 1));
        Q = (QA - 1) * (R - 1) * (S - 1);
      }
      if (P > 0) Q = -Q;
      P = fort::abs(P);
      if (2 * P < fort::min(3 * XM * Q - fort::abs(TOL * Q), fort::abs(E * Q))) {
        E = D;
        D = P / Q;
      } else {
        D = XM;
        E = D;
      }
    } else {
      D = XM;
      E = D;
    }
    A = B;
    HA = HB;
    B = fort::abs(D) > TOL ? B + D : B + fort::sign(TOL, XM);
    Y = B;
    FY = water_excess(g, IONS, B, 2);
    if (!(FY == FY)) return false;
    lastIsB = true;
    if (fort::abs(FY) < kExcessMatched) return true;
    HB = H(FY);
    if (!(HB == HB)) return false;
  }
  if (lastIsB) return true;
  // The bracket has closed on a point evaluated before the last: evaluated
  // again, so that TRIALMOLES holds it.
  Y = B;
  FY = water_excess(g, IONS, B, 2);
  return FY == FY;
}

// The first step of a search from the last root, where the excess is F:
// a little beyond the water at which a liquid of the same osmotic
// coefficient would match (ln a = -phi exp(-Y) puts that root at
// Y - osmotic_excess(F, LNH)), so that it brackets the root where the
// coefficient changes little; kFirstStep where that water cannot be told.
real first_step(real F, real LNH) {
  if (!osmotic(F, LNH)) return kFirstStep;
  const real STEP = kStepBeyond * fort::abs(osmotic_excess(F, LNH));
  return STEP > kNarrowest && STEP < kWettestWater - kDriestWater ? STEP : kFirstStep;
}

// The next step of a search from the last root whose step from Y0 (excess
// F0) to Y1 (F1) met no change of sign: a little beyond the root of the
// secant through the two in ln(-ln a), where it lies ahead, and four times
// the step STEP otherwise.
real next_step(real Y0, real F0, real Y1, real F1, real LNH, real STEP) {
  if (osmotic(F0, LNH) && osmotic(F1, LNH)) {
    const real H0 = osmotic_excess(F0, LNH), H1 = osmotic_excess(F1, LNH);
    const real AHEAD = H1 * (Y1 - Y0) / (H0 - H1);
    if ((Y1 - Y0) * AHEAD > 0 && fort::abs(AHEAD) > kNarrowest)
      return fort::min(kStepBeyond * fort::abs(AHEAD), 4 * STEP);
  }
  return 4 * STEP;
}

// Down the waters POINTS, those above LOW, the first whose excess is
// negative and the point above it (the wettest water when it is the first):
// the bracket of the root of most water that the points show. False when no
// point shows one (or an evaluation fails). NCALLS of the first evaluation as
// water_excess.
template <std::size_t N>
bool bracket_down(const GasSide& g, real IONS, const real (&POINTS)[N], real LOW, int64 NCALLS, real& A, real& FA,
                  real& B, real& FB) {
  bool above = false;
  for (const real Y : POINTS) {
    if (!(Y > LOW)) return false;
    const real F = water_excess(g, IONS, Y, above ? 2 : NCALLS);
    if (!(F == F)) return false;
    if (F < 0) {
      A = Y;
      FA = F;
      if (!above) {
        B = kWettestWater;
        FB = water_excess(g, IONS, B, 2);
      }
      return FB > 0;
    }
    B = Y;
    FB = F;
    above = true;
  }
  return false;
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

bool search_water(const GasSide& g, real IONS, real& FY);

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
  key.matched = search_water(g, IONS, FY);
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
// water, found by Brent's method in ln(water / ions) between kDriestWater
// and kWettestWater; FY receives the remaining excess of ln(water activity).
// False when no water matches. The first search of a problem brackets the
// root of most water, from the wettest water down (in Model IV the water
// activity of an NH4Cl liquid falls, as it loses water, to its least value
// near 25 mol/kg and rises again beyond: the whole range can hold two roots,
// and its ends no change of sign); a later one starts from the last root
// (LastWaterRoot) and steps away from it, first to a little beyond the
// water that the osmotic coefficient there predicts, then beyond the root of
// the secant through its last two waters (or four times further), until the
// excess changes sign, and brackets from the top where it meets a limit
// first. The ions set the unsymmetrical-mixing flags of the activity model
// on the first call; the solver's flags are put back by the caller.
bool search_water(const GasSide& g, real IONS, real& FY) {
  real A = 0, B = 0, FA = 0, FB = 0, Y = 0;
  // Out from the last root, towards the side where the excess changes sign.
  auto step_out = [&]() {
    const real Y0 = LastWaterRoot;
    const real F0 = water_excess(g, IONS, Y0, 1);
    const bool up = !(F0 > 0);
    Y = Y0;
    real F = F0;
    for (real step = first_step(F0, g.LNH); F == F;) {
      const real NEXT = up ? fort::min(Y + step, kWettestWater) : fort::max(Y - step, kDriestWater);
      const real FNEXT = water_excess(g, IONS, NEXT, 2);
      if (up ? FNEXT > 0 : FNEXT < 0) {
        A = up ? Y : NEXT;
        FA = up ? F : FNEXT;
        B = up ? NEXT : Y;
        FB = up ? FNEXT : F;
        return true;
      }
      if (NEXT == (up ? kWettestWater : kDriestWater)) break;
      step = next_step(Y, F, NEXT, FNEXT, g.LNH, step);
      Y = NEXT;
      F = FNEXT;
    }
    return false;
  };
  // Where the steps meet no change of sign before a limit, the whole range
  // is searched from the top.
  const bool warm = WaterSearched && step_out();
  if (!warm && !bracket_down(g, IONS, kScan, kDriestWater - 1, WaterSearched ? 2 : 1, A, FA, B, FB)) return false;
  if (!(FA < 0 && FB > 0) || !root_in_bracket(g, IONS, A, FA, B, FB, Y, FY)) return false;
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

// The Gibbs energy over RT of the ions of TRIALMOLES (rows 1 and 2) in a
// liquid with the water at the activity g imposes, the sulfate shared
// between SO4-- and HSO4- as SHARE of what the H+ allows. False when no
// water matches.
bool ions_in_liquid(const GasSide& g, real SHARE, real& GIONS) {
  const real H = TRIALMOLES(kCation, kH) + TRIALMOLES(kAnion, kHSO4);
  const real S = TRIALMOLES(kAnion, kSO4) + TRIALMOLES(kAnion, kHSO4);
  TRIALMOLES(kAnion, kHSO4) = SHARE * fort::min(H, S);
  TRIALMOLES(kAnion, kSO4) = S - TRIALMOLES(kAnion, kHSO4);
  TRIALMOLES(kCation, kH) = H - TRIALMOLES(kAnion, kHSO4);
  real IONS = 0;
  for (int64 s = 1; s <= 60; ++s) IONS = IONS + TRIALMOLES(kCation, s) + TRIALMOLES(kAnion, s);
  real FY = 0;
  if (!match_water(g, IONS, FY)) return false;
  const real TOTAL = IONS + TRIALMOLES(3, 1);
  const real RT = R * g.T;
  GIONS = 0;
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (TRIALMOLES(t, s) > 0)
        GIONS = GIONS + TRIALMOLES(t, s) * (CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(g.T, t, s) / RT +
                                            fort::log(TRIALMOLES(t, s) / TOTAL * TRIALCOEFFS(t, s)));
  return GIONS == GIONS;
}

// One solid of a result: its ions and water per formula unit (from its
// forming reaction), its potential over RT less that of its water, and the
// largest share of a primary total (H+ apart) that one unit holds.
struct SolidUnit {
  real ION[3][61] = {};
  real REF = 0, SHAREPERUNIT = 0;
};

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
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s) {
      if (!(u.ION[t][s] > 0) || (t == kCation && s == kH) || REFERENCE2::IFLAG_PRIMARY_SPECIES_R(t, s) != 1) continue;
      const real TOTAL = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, s, M, "a");
      if (TOTAL > 0) u.SHAREPERUNIT = fort::max(u.SHAREPERUNIT, u.ION[t][s] / TOTAL);
    }
  return true;
}

}  // namespace

Feeding SOLIDS_FEED_A_LIQUID(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                             const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES) {
  using CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION;
  using REFERENCE2::IFLAG_REACTIONS_R;
  const FRef<real, 2>& M = MOLES_SPECIES;
  FED_SOLID = 0;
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
      if (!look) continue;
      if (verdict == Feeding::None) {
        verdict = Feeding::Trace;
        FED_SOLID = i;
        FED_AMMONIA = K;
        FED_LIQUID = TRIALMOLES;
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
  for (int64 i = 2; i <= SPECIES::nSolids; ++i) {
    if (!(M(4, i) > 0) || !active(IFLAG_REACTIONS_R(4, i))) continue;
    SolidUnit u;
    if (!solid_unit(i, T, LW, OPTIONS_SPECIES, M, u)) continue;
    if (feeds(i, u, 0)) break;
    bool kept = false;
    for (const real K : kAmmoniaGivenUp)
      if (AMMONIA && K <= u.ION[kCation][kNH4] && feeds(i, u, K)) {
        kept = true;
        break;
      }
    if (kept) break;
  }
  return verdict;
}

bool START_FROM_FED_LIQUID(const FRef<real, 2>& START) {
  if (FED_SOLID <= 0) return false;
  const real N = START(4, FED_SOLID) / 2;
  if (!(N > 0)) return false;
  START(4, FED_SOLID) = START(4, FED_SOLID) - N;
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s) START(t, s) = START(t, s) + N * FED_LIQUID(t, s);
  START(3, 1) = START(3, 1) + N * FED_LIQUID(3, 1);
  START(5, kGasNH3) = START(5, kGasNH3) + N * FED_AMMONIA;
  return true;
}

}  // namespace TRIAL_LIQUIDS
