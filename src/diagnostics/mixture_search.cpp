#include "diagnostics/mixture_search.h"

#include "diagnostics/diagnostics_shared.h"
#include "platform/fformat.h"

namespace mixture_search {

using diagnostics_shared::kPresentShare;
using fort::FRef;
using TRIAL_LIQUIDS::Feeding;
using TRIAL_LIQUIDS::GasSide;
using TRIAL_LIQUIDS::IonPotentials;
using TRIAL_LIQUIDS::kMostFedSources;
using TRIAL_LIQUIDS::SolidUnit;
using TRIAL_LIQUIDS::TRIALMOLES;
using TRIAL_LIQUIDS::TrialWater;
using TRIAL_LIQUIDS::kAnion;
using TRIAL_LIQUIDS::kCation;
using TRIAL_LIQUIDS::kH;
using TRIAL_LIQUIDS::kHSO4;
using TRIAL_LIQUIDS::kSO4;

namespace {

// The trials of a mixture before it is left without a verdict.
constexpr int64 kMostMixtureTrials = 8;
// The largest |z| of a pair's search: beyond it the liquid is that of one
// end of its cone.
constexpr real kWidestPairRatio = 40;
// A step of a pair's search in z no larger than this reaches the liquid it
// has just tried: the derivative that steers it carries the error of the
// water matched (1e-9 in ln a), and the steps of a search that has found its
// root wander by some 1e-7 about it, each a trial liquid (and, where it lies
// lower, a walk of its dilution line) that tells nothing new.
constexpr real kSameLiquidStep = 1.0E-6Q;
// The speciation of a trial liquid's sulfate: settled where the derivative
// of its energy with the HSO4- formed lies within kSpeciated (an error that
// changes f by its square only), at the water matched for the share it
// reaches. Each round takes up to kStepsAtOneWater steps at the water of its
// start and matches the water again; a liquid so concentrated that its water
// moves the derivative by more than that (some 0.05 to 0.6 mol of water per
// mol of ions, in the cold) takes more than one round. After
// kMostSpeciationRounds the liquid stands as it is: above its own energy,
// which a verdict of a liquid lower may take, and steering the search as
// well as it can.
constexpr real kSpeciated = 1.0E-3Q;
constexpr int64 kStepsAtOneWater = 2, kMostSpeciationRounds = 4;
constexpr real kFirstShare = 0.9Q;
// The steps that settle a trial liquid's speciation and its water together
// (from the water matched at the share it starts from) before the rounds
// above take over, and the largest change of ln(water) in one of them: the
// water of one share lies within a few per cent of another's, and a step
// that far keeps to the branch of the water first matched.
constexpr int64 kMostJointSteps = 8;
constexpr real kLargestWaterStep = 0.25Q;

// The ions sum_k W[k] ION_k of the mixture W of the sources X, by type
// and index. The ions a source lacks add nothing (a sum that starts at +0
// is never -0, so adding +0 or -0 leaves it as it is).
void mixture_ions(const MixedSolids& x, const real* W, real (&ION)[3][61]) {
  for (auto& row : ION)
    for (real& v : row) v = 0;
  for (int64 k = 0; k < x.n; ++k)
    for (int64 t = kCation; t <= kAnion; ++t)
      for (int64 s = 1; s <= 60; ++s)
        if (x.unit[k].ION[t][s] != 0) ION[t][s] = ION[t][s] + W[k] * x.unit[k].ION[t][s];
}

// The moles of the ions of the trial liquid in TRIALMOLES, by type and
// index; an absent ion adds nothing (a sum from +0 is never -0).
real trial_ions() {
  real IONS = 0;
  for (int64 t = kCation; t <= kAnion; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (TRIALMOLES(t, s) != 0) IONS = IONS + TRIALMOLES(t, s);
  return IONS;
}

// The H+ and sulfate of the ions ION as totals: the HSO4- counted as H+
// and SO4--.
void hydrogen_sulfate_as_totals(real (&ION)[3][61]) {
  ION[kAnion][kSO4] = ION[kAnion][kSO4] + ION[kAnion][kHSO4];
  ION[kCation][kH] = ION[kCation][kH] + ION[kAnion][kHSO4];
  ION[kAnion][kHSO4] = 0;
}

// The trial liquid of the mixture W of the solids X, in TRIALMOLES: F =
// f(W) and G[k] = g_k(W). Where it holds H+ and sulfate and the problem
// HSO4-, the sulfate is shared between SO4-- and HSO4- at the liquid's own
// equilibrium (SHARE, of what the H+ allows, in and out: the search starts
// from it), else as SHARE says. The water searches start from the last root
// and are not kept for the problem (a mixture's composition comes once).
// False when no water matches.
// What a trial of a pair's search hands on to the next: the share of its
// sulfate's speciation, and the slopes of its water's excess and of the
// derivative in ln(water) and the share (Broyden's, where known) that the
// joint steps of its speciation ended with.
struct Speciation {
  real SHARE = 0;
  bool sloped = false;
  real J[2][2] = {};
};

bool mixture_trial(const GasSide& g, const MixedSolids& x, const real* W, bool SPECIATED, Speciation& SPEC, real& F,
                   real* G) {
  real& SHARE = SPEC.SHARE;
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
  // The liquid at the share Y = ln(s / (1 - s)), its water searched or
  // held at the last searched, and the derivative of its energy with the
  // HSO4- formed, 0 at its equilibrium.
  real WATER = 0;
  auto at = [&](real Y, TrialWater HOW, real& DERIV) {
    load();
    SHARE = 1 / (1 + fort::exp(-Y));
    if (HOW == TrialWater::Held) TRIALMOLES(3, 1) = WATER;
    if (!TRIAL_LIQUIDS::ions_in_liquid(g, SHARE, GIONS, &p, HOW)) return false;
    WATER = TRIALMOLES(3, 1);
    DERIV = p.MU[kAnion][kHSO4] - p.MU[kCation][kH] - p.MU[kAnion][kSO4];
    return DERIV == DERIV;
  };
  // From the water matched at the share Y, steps in ln(water) and Y
  // together, each one evaluation of the whole liquid, which gives both the
  // excess of its water activity and the derivative: Broyden's method from
  // the slopes of an ideal liquid (the ones below, ln x(water) rising by
  // HSO4- / n of all species in Y and the derivative by water / n in
  // ln(water)) but that of the water in ln(water), which the search of the
  // water gives. True where they reach a liquid whose water matches as a
  // search matches it and whose speciation is settled; otherwise the liquid
  // is left at the last point, Y with it.
  auto jointly = [&](real& Y, real& DERIV) {
    real FW = TRIAL_LIQUIDS::held_water_excess(g);
    real U = fort::log(WATER);
    const real IONS = trial_ions();
    const real TOTAL = WATER + IONS;
    const real HSO4 = TRIALMOLES(kAnion, kHSO4);
    real J[2][2] = {
        {TRIAL_LIQUIDS::LastWaterSlope > 0 ? -g.LNH * TRIAL_LIQUIDS::LastWaterSlope : IONS / TOTAL,
         (1 - SHARE) * HSO4 / TOTAL},
        {WATER / TOTAL,
         (1 - SHARE) * (1 + HSO4 / TRIALMOLES(kCation, kH) + HSO4 / TRIALMOLES(kAnion, kSO4))}};
    if (SPEC.sloped) {
      J[0][1] = SPEC.J[0][1];
      J[1][0] = SPEC.J[1][0];
      J[1][1] = SPEC.J[1][1];
    }
    for (int64 n = 0;; ++n) {
      if (fort::abs(FW) < TRIAL_LIQUIDS::kTrialWaterMatched && fort::abs(DERIV) <= kSpeciated) {
        SPEC.sloped = true;
        for (int64 i = 0; i < 2; ++i)
          for (int64 j = 0; j < 2; ++j) SPEC.J[i][j] = J[i][j];
        return true;
      }
      if (n == kMostJointSteps) return false;
      const real DET = J[0][0] * J[1][1] - J[0][1] * J[1][0];
      real DU = (J[0][1] * DERIV - J[1][1] * FW) / DET, DY = (J[1][0] * FW - J[0][0] * DERIV) / DET;
      const real SCALE = fort::min(fort::min(real(1), kLargestWaterStep / fort::abs(DU)), 4 / fort::abs(DY));
      if (!(SCALE > 0)) return false;
      DU = SCALE * DU;
      DY = SCALE * DY;
      WATER = fort::exp(U + DU);
      real DNEW = 0;
      if (!at(Y + DY, TrialWater::Held, DNEW)) return false;
      const real FNEW = TRIAL_LIQUIDS::held_water_excess(g);
      if (!(FNEW == FNEW)) return false;
      // Broyden's update: the Jacobian that takes the step to the change
      // it made, least changed.
      const real MISS0 = FNEW - FW - (J[0][0] * DU + J[0][1] * DY);
      const real MISS1 = DNEW - DERIV - (J[1][0] * DU + J[1][1] * DY);
      const real NORM = DU * DU + DY * DY;
      J[0][0] = J[0][0] + MISS0 * DU / NORM;
      J[0][1] = J[0][1] + MISS0 * DY / NORM;
      J[1][0] = J[1][0] + MISS1 * DU / NORM;
      J[1][1] = J[1][1] + MISS1 * DY / NORM;
      U = U + DU;
      Y = Y + DY;
      FW = FNEW;
      DERIV = DNEW;
    }
  };
  if (SPECIATED) {
    // The water matched at the share the trial starts from, then the water
    // and the share together (jointly). Where those steps fail, Newton steps
    // in Y with the slope of an ideal liquid (the derivative
    // runs as ln HSO4- less ln H+ and ln SO4--, whose slope in Y is
    // (1 - s) (1 + h / n(H+) + h / n(SO4--)) for h of HSO4-), or secant
    // steps where the last two points tell a slope, kept inside the bracket
    // once there is one (by regula falsi, else halving). The steps of a
    // round are taken at the water searched at its start (the derivative
    // changes little with it in all but the most concentrated liquids), and
    // the water is searched once more for the share they reach.
    real Y = fort::log(SHARE / (1 - SHARE)), DERIV = 0;
    if (!at(Y, TrialWater::Searched, DERIV)) return false;
    if (fort::abs(DERIV) > kSpeciated) {
      const real YSEARCHED = Y;
      if (jointly(Y, DERIV)) {
        // The next trial's water search starts from this water.
        TRIAL_LIQUIDS::LastWaterRoot = fort::log(WATER / trial_ions());
      } else {
        if (!(Y == Y)) Y = YSEARCHED;
        if (!at(Y, TrialWater::Searched, DERIV)) return false;
      }
    }
    for (int64 round = 1; round <= kMostSpeciationRounds && fort::abs(DERIV) > kSpeciated; ++round) {
      real YPREV = Y, DPREV = DERIV, YLO = 0, DLO = 0, YHI = 0, DHI = 0;
      bool lo = false, hi = false;
      for (int64 n = 1; n <= kStepsAtOneWater && fort::abs(DERIV) > kSpeciated; ++n) {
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
        if (!at(Y, TrialWater::Held, DERIV)) return false;
      }
      if (!at(Y, TrialWater::Searched, DERIV)) return false;
    }
  } else {
    load();
    if (!TRIAL_LIQUIDS::ions_in_liquid(g, SHARE, GIONS, &p, TrialWater::Searched)) return false;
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
// tolerance per formula unit dissolved (W and TRIALMOLES hold it), no line
// of liquids to search (a salt beside its hydrate, or a solid that only
// grows where nothing is left to grow it), or no liquid lower found (or no
// water matched).
enum class MixtureEnd { Lower, NoLine, Open };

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
// u R2 of the pair's cone, with the derivative f'(u) = sum_k dW_k/du g_k,
// which runs to minus infinity at u = 0 and plus infinity at u = 1 (an ion
// runs out at either end) and nearly linearly in z = ln(u / (1 - u)) near
// them. Its root is bracketed by steps in z (secant steps where two points
// lie on one side, at most four times the last) and then found by regula
// falsi with the Illinois halving. A liquid lower by more than the
// tolerance per formula unit dissolved ends the search, where it lies
// within the range of the model (TRIAL_LIQUIDS::within_range; one beyond
// it counts as no liquid, and the search goes on); otherwise the search
// ends only on the least liquid its steps reach (where the next step would
// try again the liquid just tried), or after its trials. No tangent of a
// trial ends it: f is not convex along every pair's line (in the cold, a
// tangent of NH4HSO4 beside NH4NO3, or beside letovicite, lies above
// liquids of the pair lower than the salts), so a tangent bounds nothing.
// W receives the weights of the last point, and `least` the least liquid
// per formula unit dissolved that the search saw, of those within the
// range. Where b only grows (a solid the result lacks), the segment ends
// where its weight is 0: u runs from 0 to UMAX.
MixtureEnd lowest_pair(const GasSide& g, const MixedSolids& x, int64 a, int64 b, bool SPECIATED, real LNTOL,
                       real* W, LeastPair* least = nullptr) {
  real R1[2] = {}, R2[2] = {};
  if (!pair_cone(x.unit[a], x.unit[b], R1, R2)) return MixtureEnd::NoLine;
  real UMAX = 1;
  if (x.grows[b]) {
    if (!(R1[1] < 0)) return MixtureEnd::NoLine;
    UMAX = R1[1] / (R1[1] - R2[1]);
  }
  const real DA = R2[0] - R1[0], DB = R2[1] - R1[1];
  // The last two points in z, and the ends of the bracket (f' < 0 at LO,
  // > 0 at HI): z and the derivative that regula falsi takes, halved by the
  // Illinois steps.
  struct End {
    bool seen = false;
    real Z = 0, D = 0;
  };
  End LO, HI;
  real Z = 0, ZPREV = 0, DPREV = 0;
  bool havePrev = false;
  const End* replaced = nullptr;  // the end the last point replaced, for the halving
  for (int64 k = 0; k < x.n; ++k) W[k] = 0;
  // Where the sulfate is speciated, the search of each trial starts from
  // the share of the last (most H+ as HSO4- in a liquid of both).
  Speciation SPEC;
  SPEC.SHARE = SPECIATED ? kFirstShare : real(0);
  for (int64 trial = 1;; ++trial) {
    const real U = UMAX / (1 + fort::exp(-Z));
    W[a] = (1 - U) * R1[0] + U * R2[0];
    W[b] = (1 - U) * R1[1] + U * R2[1];
    real F = 0;
    std::array<real, kMostFedSources> G{};
    if (!mixture_trial(g, x, W, SPECIATED, SPEC, F, G.data())) return MixtureEnd::Open;
    const real DISSOLVED = fort::max(W[a], real(0)) + fort::max(W[b], real(0));
    // Whether this liquid may count: asked once, and only of one that would
    // end the search or stand as the least liquid that a third source is
    // searched with.
    const bool lower = F < LNTOL * DISSOLVED;
    const bool leastSoFar = least != nullptr && DISSOLVED > 0 && (!least->seen || F / DISSOLVED < least->perUnit);
    const bool counts =
        !(lower || (leastSoFar && F / DISSOLVED < kNearestJointGain)) || TRIAL_LIQUIDS::within_range(g);
    if (leastSoFar && counts) *least = LeastPair{true, a, b, W[a] / DISSOLVED, W[b] / DISSOLVED, F / DISSOLVED};
    if (lower && counts) return MixtureEnd::Lower;
    const real D = DA * G[a] + DB * G[b];
    if (!(D == D) || fort::abs(D) >= fort::HUGE) return MixtureEnd::Open;
    End& end = D < 0 ? LO : HI;
    End& other = D < 0 ? HI : LO;
    if (other.seen && replaced == &end) other.D = other.D / 2;
    replaced = &end;
    end = End{true, Z, D};
    const bool bracketed = LO.seen && HI.seen;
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
    if (fort::abs(NEXT - Z) <= kSameLiquidStep) return MixtureEnd::Open;
    ZPREV = Z;
    DPREV = D;
    havePrev = true;
    Z = NEXT;
  }
}

}  // namespace

Feeding fed_together(const GasSide& g, const MixedSolids& mixed, const FRef<real, 2>& M, bool HSO4, real LNTOLERANCE,
                     Feeding verdict) {
  // The liquids of two solids together, the sulfate of a pair that holds
  // H+ and sulfate at its own speciation. Their water searches start from
  // the roots of the pairs' own trials, and the start of the problem's later
  // searches is put back, so that the tests after it search as they would
  // without them.
  const bool searched = TRIAL_LIQUIDS::WaterSearched;
  const real lastRoot = TRIAL_LIQUIDS::LastWaterRoot, lastSlope = TRIAL_LIQUIDS::LastWaterSlope;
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
    hydrogen_sulfate_as_totals(ION);
    // A liquid that a trace of an acid gas bounds below a tenth of the share
    // kept is none: no try can reach it, as none reaches the like liquid of a
    // solid giving up NH3.
    const real SHARE = N * TRIAL_LIQUIDS::largest_share(ION, M);
    const Feeding found = SHARE >= kPresentShare                       ? Feeding::Kept
                          : SHARE >= TRIAL_LIQUIDS::kLookedForShare ? Feeding::Trace
                                                                    : Feeding::None;
    if (found > verdict) {
      verdict = found;
      TRIAL_LIQUIDS::record_fed(mixed.n, mixed.type.data(), mixed.index.data(), W.data(), 0);
    }
  };
  LeastPair least;
  for (int64 a = 0; a < mixed.nSolids && verdict != Feeding::Kept; ++a)
    for (int64 b = a + 1; b < mixed.n && verdict != Feeding::Kept; ++b) {
      if (mixed.grows[b]) continue;
      const bool SPECIATED = speciated(mixed.unit[a], mixed.unit[b]);
      std::array<real, kMostFedSources> W{};
      // The least liquid of the pairs serves only the search with a third
      // source: with two, no trial is asked whether it may stand for it.
      if (lowest_pair(g, mixed, a, b, SPECIATED, LNTOLERANCE, W.data(), mixed.n >= 3 ? &least : nullptr) ==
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
    // The joint source: the ions of the least pair liquid, its H+ and
    // sulfate as totals, which the trial liquid shares between H+, SO4-- and
    // HSO4- at its own speciation. The cone of a pair may leave H+ or SO4--
    // alone below 0 where its total is not (NaHSO4 dissolving as Na2SO4
    // grows leaves less than no SO4--): held as totals, the ions of the
    // joint are those of the pair's weights, which the verdict and the
    // start of the fourth try take. The other ions lie within the cone, at
    // or above 0 but for rounding.
    SolidUnit& joint = two.unit[0];
    std::array<real, kMostFedSources> LEAST{};
    LEAST[least.a] = least.wa;
    LEAST[least.b] = least.wb;
    mixture_ions(mixed, LEAST.data(), joint.ION);
    hydrogen_sulfate_as_totals(joint.ION);
    for (auto& row : joint.ION)
      for (real& v : row) v = fort::max(v, real(0));
    joint.REF = least.wa * mixed.unit[least.a].REF + least.wb * mixed.unit[least.b].REF;
    for (int64 c = 0; c < mixed.n && verdict != Feeding::Kept; ++c) {
      if (c == least.a || c == least.b) continue;
      two.unit[1] = mixed.unit[c];
      two.grows[1] = mixed.grows[c];
      std::array<real, kMostFedSources> W2{}, W{};
      if (lowest_pair(g, two, 0, 1, speciated(joint, two.unit[1]), LNTOLERANCE, W2.data()) != MixtureEnd::Lower)
        continue;
      W[least.a] = W2[0] * least.wa;
      W[least.b] = W2[0] * least.wb;
      W[c] = W2[1];
      settle(W);
    }
  }
  TRIAL_LIQUIDS::WaterSearched = searched;
  TRIAL_LIQUIDS::LastWaterRoot = lastRoot;
  TRIAL_LIQUIDS::LastWaterSlope = lastSlope;
  return verdict;
}

}  // namespace mixture_search
