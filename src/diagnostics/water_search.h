// The water search of a trial liquid: the water, in Y = ln(water / ions), at
// which the water activity of a liquid of given ions is the one imposed
// (exp(LNH)). The trial liquids (trial_liquids.cpp) search through the
// activity model; the steps are kept apart from it here, on any excess
// function, so that they can be driven by a function of a test's own.
//
// The excess is a callable EXCESS(Y, NCALLS) returning ln(water activity) -
// LNH at Y (NaN where the evaluation fails), NCALLS 1 for the first
// evaluation of a search and 2 for the later ones (the activity model sets
// its flags on the first). Each evaluation leaves its liquid in the caller's
// working store: a search ends on an evaluation of the root it returns.
#pragma once

#include <cstddef>

#include "platform/real.h"

namespace water_search {

// The limits of the search in ln(water / ions), and its first step away
// from the last root.
inline constexpr real kDriestWater = -6, kWettestWater = 12, kFirstStep = 0.0625Q;
// Where the first search looks, from the wettest water down, for the first
// water whose activity lies below the one imposed.
inline constexpr real kScan[] = {12, 6, 3, 1.5Q, 0.75Q, 0, -1.5Q, -3, -6};
// The excess at which the search stops, and the width of a bracket of
// ln(water / ions) narrow enough to stop it too.
inline constexpr real kExcessMatched = 1.0E-12Q, kNarrowest = 1.0E-12Q;
// How far beyond the water that the osmotic coefficient of the last root
// predicts the first step of a search reaches.
inline constexpr real kStepBeyond = 1.25Q;
// How near its root a search must start (in ln(-ln a) from the activity
// imposed) for the slope of the last root to aim its steps: the liquids of
// one search after another that differ little in their water differ little
// in their slope, and the water between such a start and its root is too
// little to hold a root of the far branch as well. Farther off, the steps
// take the slope of the osmotic coefficient alone.
inline constexpr real kNearStart = 0.05Q;
// The steps aimed at the root from near it before the steps of a start
// farther off are taken instead.
inline constexpr int64 kMostAimedSteps = 4;
// The steps out from the last root before the whole range is searched from
// the top: a search from a root nearby brackets its own within three or
// four; steps that keep shrinking without meeting a change of sign only
// creep towards a limit.
inline constexpr int64 kMostStepsOut = 24;

// The water activity imposed, exp(LNH). Where the excess of ln(water
// activity) is F and both activities lie below 1 (osmotic), the osmotic
// excess ln(-LNH) - ln(-ln a), of the sign of F. It runs as Y, ln(water /
// ions), less the log of an osmotic coefficient (ln a = -phi exp(-Y)), so
// nearly linearly where the coefficient changes little. ln(-LNH) is formed
// once, with the activity imposed: the same to the last bit as forming it
// for each excess.
class Imposed {
 public:
  explicit Imposed(real LNH) : LNH_(LNH), LOG_(LNH < 0 ? fort::log(-LNH) : real(0)) {}
  bool osmotic(real F) const { return LNH_ < 0 && F + LNH_ < 0; }
  real osmotic_excess(real F) const { return LOG_ - fort::log(-(F + LNH_)); }

 private:
  real LNH_, LOG_;
};

// Brent's method on the bracket A < B (FA < 0 < FB) of ln(water / ions):
// inverse quadratic and secant steps where they fall well inside the
// bracket, halving where they do not. Where the water activity lies below 1
// at both ends, the steps are taken in ln(-ln a) rather than in the excess
// itself: that runs as -Y plus the log of an osmotic coefficient, which
// changes slowly, so the steps are close to exact from the start; a point
// inside the bracket whose activity is 1 or more (a liquid whose water
// activity rises again as it loses water) has no ln(-ln a), and from there
// the steps are taken in the excess. Y and FY receive the last water
// evaluated, which is the root found (to an excess below MATCHED, or a
// bracket of width kNarrowest). False on a failed evaluation.
template <class Excess>
bool root_in_bracket(Excess&& EXCESS, const Imposed& LNH, real A, real FA, real B, real FB, real& Y, real& FY,
                     real MATCHED = kExcessMatched) {
  // The function whose root is sought, of the same sign as the excess.
  bool OSMOTIC = LNH.osmotic(FA) && LNH.osmotic(FB);
  auto H = [&](real F) { return OSMOTIC ? LNH.osmotic_excess(F) : F; };
  // B the best point, C the other end of the bracket, A the point before B;
  // EA, EB, EC their excesses, for the change to steps in the excess.
  real HA = H(FA), HB = H(FB);
  real EA = FA, EB = FB;
  real C = A, HC = HA, EC = EA, D = B - A, E = D;
  Y = B;
  FY = FB;
  bool lastIsB = false;
  for (int64 k = 1; k <= 200; ++k) {
    if ((HB > 0) == (HC > 0)) {
      C = A;
      HC = HA;
      EC = EA;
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
      EA = EB;
      EB = EC;
      EC = EA;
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
    EA = EB;
    B = fort::abs(D) > TOL ? B + D : B + fort::sign(TOL, XM);
    Y = B;
    FY = EXCESS(B, 2);
    if (!(FY == FY)) return false;
    lastIsB = true;
    if (fort::abs(FY) < MATCHED) return true;
    if (OSMOTIC && !LNH.osmotic(FY)) {
      OSMOTIC = false;
      HA = EA;
      HC = EC;
    }
    HB = H(FY);
    EB = FY;
    if (!(HB == HB)) return false;
  }
  if (lastIsB) return true;
  // The bracket has closed on a point evaluated before the last: evaluated
  // again, so that the working store holds it.
  Y = B;
  FY = EXCESS(B, 2);
  return FY == FY;
}
template <class Excess>
bool root_in_bracket(Excess&& EXCESS, real LNH, real A, real FA, real B, real FB, real& Y, real& FY,
                     real MATCHED = kExcessMatched) {
  return root_in_bracket(EXCESS, Imposed(LNH), A, FA, B, FB, Y, FY, MATCHED);
}

// The first step of a search from the last root, where the excess is F:
// a little beyond the water at which a liquid of the same osmotic
// coefficient would match (ln a = -phi exp(-Y) puts that root at
// Y - osmotic_excess(F)), so that it brackets the root where the
// coefficient changes little; kFirstStep where that water cannot be told.
inline real first_step(real F, const Imposed& LNH) {
  if (!LNH.osmotic(F)) return kFirstStep;
  const real STEP = kStepBeyond * fort::abs(LNH.osmotic_excess(F));
  return STEP > kNarrowest && STEP < kWettestWater - kDriestWater ? STEP : kFirstStep;
}

// The next step of a search from the last root whose step from Y0 (excess
// F0) to Y1 (F1) met no change of sign: a little beyond the root of the
// secant through the two in ln(-ln a), where it lies ahead, and four times
// the step STEP otherwise.
inline real next_step(real Y0, real F0, real Y1, real F1, const Imposed& LNH, real STEP) {
  if (LNH.osmotic(F0) && LNH.osmotic(F1)) {
    const real H0 = LNH.osmotic_excess(F0), H1 = LNH.osmotic_excess(F1);
    const real AHEAD = H1 * (Y1 - Y0) / (H0 - H1);
    if ((Y1 - Y0) * AHEAD > 0 && fort::abs(AHEAD) > kNarrowest)
      return fort::min(kStepBeyond * fort::abs(AHEAD), 4 * STEP);
  }
  return 4 * STEP;
}

// Down the waters POINTS, those above LOW, the first whose excess is
// negative and the point above it (the wettest water when it is the first):
// the bracket of the root of most water that the points show. False when no
// point shows one (or an evaluation fails). NCALLS of the first evaluation.
template <class Excess, std::size_t N>
bool bracket_down(Excess&& EXCESS, const real (&POINTS)[N], real LOW, int64 NCALLS, real& A, real& FA, real& B,
                  real& FB) {
  bool above = false;
  for (const real Y : POINTS) {
    if (!(Y > LOW)) return false;
    const real F = EXCESS(Y, above ? 2 : NCALLS);
    if (!(F == F)) return false;
    if (F < 0) {
      A = Y;
      FA = F;
      if (!above) {
        B = kWettestWater;
        FB = EXCESS(B, 2);
      }
      return FB > 0;
    }
    B = Y;
    FB = F;
    above = true;
  }
  return false;
}

// How steps aimed at a root from near it end: on the root, on a bracket of
// it, or on neither (the steps of a start farther off are to be taken).
enum class Aimed { Root, Bracket, Neither };

// From Y0 (excess F0) near its root, where the slope of ln(-LNH) - ln(-ln a)
// in Y at the last root was SLOPE: a step to the root that slope predicts,
// then secant steps through the last two waters, while each at least halves
// the distance left in ln(-ln a) and none changes the sign of the excess.
// The root where an excess falls below MATCHED (Y, FY), or the bracket A <
// B (FA < 0 < FB) where a step changes its sign. Neither where the start is
// not near its root, the slope is not known, a step gains too little or
// leaves the range, kMostAimedSteps are taken, or an evaluation fails.
template <class Excess>
Aimed aim(Excess&& EXCESS, const Imposed& LNH, real Y0, real F0, real SLOPE, real MATCHED, real& Y, real& FY,
          real& A, real& FA, real& B, real& FB) {
  if (!(SLOPE > 0) || !LNH.osmotic(F0)) return Aimed::Neither;
  real H0 = LNH.osmotic_excess(F0);
  if (!(fort::abs(H0) <= kNearStart)) return Aimed::Neither;
  real Y1 = Y0 - H0 / SLOPE;
  for (int64 n = 1; n <= kMostAimedSteps; ++n) {
    if (!(Y1 > kDriestWater && Y1 < kWettestWater)) return Aimed::Neither;
    const real F1 = EXCESS(Y1, 2);
    if (!(F1 == F1)) return Aimed::Neither;
    if (fort::abs(F1) < MATCHED) {
      Y = Y1;
      FY = F1;
      return Aimed::Root;
    }
    if ((F1 > 0) != (F0 > 0)) {
      A = F1 < 0 ? Y1 : Y0;
      FA = F1 < 0 ? F1 : F0;
      B = F1 < 0 ? Y0 : Y1;
      FB = F1 < 0 ? F0 : F1;
      return Aimed::Bracket;
    }
    if (!LNH.osmotic(F1)) return Aimed::Neither;
    const real H1 = LNH.osmotic_excess(F1);
    if (!(fort::abs(H1) <= fort::abs(H0) / 2)) return Aimed::Neither;
    const real NEXT = Y1 - H1 * (Y1 - Y0) / (H1 - H0);
    Y0 = Y1;
    F0 = F1;
    H0 = H1;
    Y1 = NEXT;
  }
  return Aimed::Neither;
}

// Out from the root Y0 of an earlier search, where the excess is F0, towards
// the side where the excess changes sign: first to a little beyond the water
// that the osmotic coefficient there predicts, then beyond the root of the
// secant through the last two waters (or four times further), until the
// excess changes sign (the bracket A < B, FA < 0 < FB). False where a limit
// of the range, or kMostStepsOut steps, come first, or an evaluation fails.
template <class Excess>
bool step_out(Excess&& EXCESS, const Imposed& LNH, real Y0, real F0, real& A, real& FA, real& B, real& FB) {
  const bool up = !(F0 > 0);
  real Y = Y0, F = F0;
  real step = first_step(F0, LNH);
  for (int64 n = 1; n <= kMostStepsOut && F == F; ++n) {
    const real NEXT = up ? fort::min(Y + step, kWettestWater) : fort::max(Y - step, kDriestWater);
    const real FNEXT = EXCESS(NEXT, 2);
    if (up ? FNEXT > 0 : FNEXT < 0) {
      A = up ? Y : NEXT;
      FA = up ? F : FNEXT;
      B = up ? NEXT : Y;
      FB = up ? FNEXT : F;
      return true;
    }
    if (NEXT == (up ? kWettestWater : kDriestWater)) break;
    step = next_step(Y, F, NEXT, FNEXT, LNH, step);
    Y = NEXT;
    F = FNEXT;
  }
  return false;
}

// The water at which the excess is 0, on the branch that a dilute solution
// follows as it loses water, between kDriestWater and kWettestWater: Y, with
// the excess left there FY. Without an earlier root (warm false) the search
// brackets the root of most water, from the wettest water down (in Model IV
// the water activity of an NH4Cl liquid falls, as it loses water, to its
// least value near 25 mol/kg and rises again beyond: the whole range can
// hold two roots, and its ends no change of sign); from an earlier root
// FROM it steps out (step_out), and brackets from the top where the steps
// end without a change of sign; the root to an excess below MATCHED. False
// when no water matches.
//
// A start within MATCHED of its root is that root, and one near it steps
// to it as aim finds it. SLOPE, where given, holds the slope of ln(-LNH) -
// ln(-ln a) in Y at the last root (0 where not known), and receives the
// slope at the root found, from its last two evaluations (0 where they do
// not tell it).
template <class Excess>
bool search(Excess&& EXCESS, real lnh, bool warm, real FROM, real& Y, real& FY, real MATCHED = kExcessMatched,
            real* SLOPE = nullptr) {
  const Imposed LNH(lnh);
  // The last two waters evaluated, for the slope at the root.
  real YS[2] = {}, FS[2] = {};
  auto excess = [&](real X, int64 NCALLS) {
    YS[0] = YS[1];
    FS[0] = FS[1];
    YS[1] = X;
    FS[1] = EXCESS(X, NCALLS);
    return FS[1];
  };
  auto found = [&] {
    if (SLOPE == nullptr) return true;
    *SLOPE = 0;
    if (YS[0] != YS[1] && LNH.osmotic(FS[0]) && LNH.osmotic(FS[1])) {
      const real S = (LNH.osmotic_excess(FS[1]) - LNH.osmotic_excess(FS[0])) / (YS[1] - YS[0]);
      if (S > 0) *SLOPE = S;
    }
    return true;
  };
  real A = 0, B = 0, FA = 0, FB = 0;
  bool bracketed = false;
  if (warm) {
    const real F0 = excess(FROM, 1);
    if (fort::abs(F0) < MATCHED) {
      Y = FROM;
      FY = F0;
      return true;
    }
    const Aimed aimed = aim(excess, LNH, FROM, F0, SLOPE != nullptr ? *SLOPE : real(0), MATCHED, Y, FY, A, FA, B, FB);
    if (aimed == Aimed::Root) return found();
    bracketed = aimed == Aimed::Bracket || step_out(excess, LNH, FROM, F0, A, FA, B, FB);
  }
  if (!bracketed && !bracket_down(excess, kScan, kDriestWater - 1, warm ? 2 : 1, A, FA, B, FB)) return false;
  return FA < 0 && FB > 0 && root_in_bracket(excess, LNH, A, FA, B, FB, Y, FY, MATCHED) && found();
}

}  // namespace water_search
