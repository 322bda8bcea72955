/*
 * Computes the activity coefficients of water and of chosen solutes in a water–organic mixture
 * from each solute's binary solution with water. ZSR_ACTIVITY_COEFFS sets the module up on its
 * first call. It then runs ZSRCALCFCONC, which searches for the water activity at which the ZSR
 * water amount from ZSRCALCFASOLV gives the water mole fraction passed in. ZSRCALCFASOLV solves
 * SINGLEFROMASOLV for each solute at that activity and keeps the binary solutions in XSOLUTEPURE
 * and FSOLUTEPURE for its coefficient step. Both searches share the bracket helper, and FSOLUTES
 * always ends holding the coefficients of the last activity evaluated.
 */
#include "solutes/zsr_routines.h"

#include <string_view>

#include "common/general_routines.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "solutes/model_files.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"
#include "solutes/zsr_related.h"

namespace ZSR_ROUTINES {

using namespace ZSR_RELATED;
using fort::FRef;

namespace {

// Every record read from zsr.par is padded with blanks to this length, so the four-character
// marker test never runs past the end of a short line.
constexpr std::size_t kLineLength = 500;
// Molar mass of water, kg/mol.
constexpr real kMw = 0.0180152Q;
// The one tolerance of the model: ten machine epsilons.
constexpr real kTol = 10 * 0x1p-112Q;

// Binary solutions of the solutes at the water activity of an evaluation.
fort::FArray<real, 1> XSOLUTEPURE{"XSOLUTEPURE", nZSRCompMax};
// Indexed by solute slot and filled by ZSRCALCFASOLV for every slot that is present or asked for.
// Its coefficient loop reads only slots asked for, and the filling always covers those.
fort::FArray<real, 1> FSOLUTEPURE{"FSOLUTEPURE", nZSRCompMax};

// Runs once, from ZSR_ACTIVITY_COEFFS. With console messages set, errors go to standard output,
// and neither the message file nor zsr.par is opened here. lFirstCall is cleared only at the end,
// and any failure before that stops the run.
void first_call() {
  if (lConsoleMessages) {
    nUnitErr = fort::units::kStdOut;
  } else {
    nUnitErr = nUnitErrFile;
    const int se = MODEL_FILES::OPENMESSAGEFILE(MODEL_FILES::kZsr, DirPrefix);
    if (se > 0) {
      // Without its message file the model can only tell standard output.
      fort::write(fort::units::kStdOut,
                  "(/,1X,'Error - failed to open file ',A,', IOStat = ',I3,'.',/,1X,"
                  "'Stop in routine ZSR_Activity_Coeffs.')",
                  MODEL_FILES::kMessageFiles[MODEL_FILES::kZsr].name, se);
      // The stop routine writes to nUnitErr, and the message file failed to open, so the unit is
      // pointed at standard output before the stop.
      nUnitErr = fort::units::kStdOut;
      WWWSTOPPROGRAM();
    }
    // The parameter file is looked for under DirPrefix, the same prefix the message file uses.
    const int sp = MODEL_FILES::OPENINPUTFILE(nUnitPar, DirPrefix + "zsr.par");
    if (sp > 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - failed to open file zsr.par, IOStat = ',I3,'.',/,1X,"
                  "'The ZSR model reads it from the folder in which the program runs:',/,1X,"
                  "'put the file there. Stop in routine ZSR_Activity_Coeffs.')",
                  sp);
      WWWSTOPPROGRAM();
    }
    // READACTPARFILE reads from nUnitPar, which must be open at this point. The unit is closed
    // only after the whole data block has been read.
    READACTPARFILE();
    fort::units::close(nUnitPar);
  }
  lFirstCall = false;
}

// The checks of the array arguments shared by the search and the mixture.
void check_slots(const FRef<real, 1>& M, const FRef<real, 1>& F, const FRef<int64, 1>& I, const char* routine) {
  if (M.extent(1) != F.extent(1) || M.extent(1) != I.extent(1)) {
    fort::write(nUnitErr,
                "(/,1X,'Error - array arguments (MolesSolutes, fSolutes, iSolutes)',/,1X,"
                "'to ZSRCalcfConc must be the same size. Stop in routine',/,1X,A,'.')",
                routine);
    WWWSTOPPROGRAM();
  }
  // The slot count is capped because XSOLUTEPURE and FSOLUTEPURE are indexed by slot up to
  // nZSRCompMax.
  if (M.extent(1) > nZSRCompMax) {
    fort::write(nUnitErr,
                "(/,1X,'Error - number of possible solutes on entry (',I2,') exceeds',/,1X,"
                "'the value of nZSRCompMax (',I2,'). Stop in routine',A,'.')",
                M.extent(1), nZSRCompMax, routine);
    WWWSTOPPROGRAM();
  }
}

// A usable coefficient: positive and finite (a NaN or an infinity comes from
// a ZSR amount of water or a solute molality that is not positive).
bool positive(real v) { return v > 0 && fort::isfinite(v); }

// A trial point of a search: the value tried, what it gave (an amount of
// water or a water activity), the solute coefficient it gave, its residual.
struct Trial {
  real x = 0, y = 0, f = 0, F = 0;
};

// The bracketing of both searches: the bounds start a fifteenth of the way
// from the estimate e towards lo and hi and move outward by fifteenths (at
// J = 15 they reach the limits) until a bound meets |F| <= fTol (returns 1 or
// 2) or the residuals of the two differ in sign (returns 0). eval(t) fills
// y, f and F of t.x. Without a bracket at J = 16 it returns -1, the last
// bounds in t1 and t2: t1 at lo when every residual was positive.
template <class Eval>
int bracket(real e, real lo, real hi, real fTol, Trial& t1, Trial& t2, Eval eval) {
  t1.x = e + (lo - e) / 15;
  eval(t1);
  t2.x = e + (hi - e) / 15;
  eval(t2);
  // J counts the fifteenths already reached. The first pair sits at J = 1, so the moves start at
  // 2/15, and the last move, at J = 15, lands exactly on lo or hi.
  for (int64 J = 2;; ++J) {
    if (fort::abs(t1.F) <= fTol) return 1;
    if (fort::abs(t2.F) <= fTol) return 2;
    if (t1.F * t2.F < 0) return 0;
    if (J == 16) return -1;
    const real r = static_cast<real>(J) / 15;
    // A positive residual at the lower point moves the lower end outward and keeps the old lower
    // point as the new upper one, so the pair always spans two neighbouring trial points. With e =
    // 0.5, lo = 0, hi = 1: t1 = 0.4667 and t2 = 0.5333. If t1.F > 0, then at J = 2 t2 becomes
    // 0.4667 and t1 becomes 0.4333.
    if (t1.F > 0) {
      t2 = t1;
      t1.x = e * (1 - r) + r * lo;
      eval(t1);
    } else {
      t1 = t2;
      t2.x = e * (1 - r) + r * hi;
      eval(t2);
    }
  }
}

}  // namespace

int64 NUMSUBSTRINGS(std::string& LINEIN) { return GENERAL_ROUTINES::NUMSUBSTRINGS(LINEIN); }

// Every error path of this file writes its message first and then calls this routine, which ends
// the run with status 1.
void WWWSTOPPROGRAM() {
  MODEL_FILES::TELLMESSAGEFILE(MODEL_FILES::kZsr, nUnitErr, DirPrefix);
  if (lWebStop) MODEL_FILES::WRITEWEBCLOSINGBLOCK(nUnitErr, false);
  fort::stop_run(1);
}

// Runs the search at the model's fixed tolerance kTol. Everything after it only checks the results
// and, on failure, lists them before a stop.
void ZSR_ACTIVITY_COEFFS(real T, real NSOLVENT, const FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                         const FRef<real, 1>& FSOLUTES, const FRef<int64, 1>& ISOLUTES) {
  if (lFirstCall) first_call();
  real RESIDUAL = 0;
  ZSRCALCFCONC(T, NSOLVENT, MOLESSOLUTES, FSOLVENT, FSOLUTES, RESIDUAL, kTol, ISOLUTES);
  // Only the water and the solutes asked for (ISOLUTES(k) = 1) are checked. A NaN fails positive,
  // because every comparison with it is false.
  bool bad = !positive(FSOLVENT);
  for (int64 k = 1; k <= ISOLUTES.extent(1); ++k)
    if (ISOLUTES(k) == 1 && !positive(FSOLUTES(k))) bad = true;
  if (!bad) return;
  // For the listing, x is the water mole fraction of the amounts passed in and x * FSOLVENT is its
  // activity. Each solute's mole fraction uses the same total, S + NSOLVENT.
  real S = 0;
  for (int64 k = 1; k <= MOLESSOLUTES.extent(1); ++k) S += MOLESSOLUTES(k);
  const real x = NSOLVENT / (S + NSOLVENT);
  fort::write(nUnitErr,
              "(/,1X,'Error - the solvent activity coefficient and/or one or more',/,1X,"
              "'solute activity coefficients is less than or equal to zero.',/,1X,"
              "'The solvent mole fraction is ',F7.5,', its activity is ',F7.5,'.',/,1X,"
              "'Solute properties are listed below:',/,/,1X,'iSolute    xSolute         fSolute')",
              x, x * FSOLVENT);
  for (int64 k = 1; k <= ISOLUTES.extent(1); ++k)
    if (ISOLUTES(k) == 1)
      fort::write(nUnitErr, "(1X,3X,I2,6X,E11.4,5X,E11.4)", k, MOLESSOLUTES(k) / (S + NSOLVENT), FSOLUTES(k));
  fort::write(nUnitErr, "(/,1X,'Stop in routine ZSR_Activity_Coeffs.')");
  WWWSTOPPROGRAM();
}

// Finds the water activity a at which y/(y + S) equals NSOLVENT/(NSOLVENT + S), where y is the ZSR
// water amount at a. It returns the coefficients at that a, with FSOLVENT being a divided by that
// ZSR water mole fraction.
void ZSRCALCFCONC(real T, real NSOLVENT, const FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                  const FRef<real, 1>& FSOLUTES, real& RESIDUAL, real TOL, const FRef<int64, 1>& ISOLUTES) {
  check_slots(MOLESSOLUTES, FSOLUTES, ISOLUTES, "ZSRCalcfConc");
  if (!(NSOLVENT > 0)) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the number of moles of solvent (',E11.4,') is less',/,1X,"
                "'than or equal to zero. A ZSR calculation cannot be carried',/,1X,"
                "'out. Stop in routine ZSRCalcfConc.')",
                NSOLVENT);
    WWWSTOPPROGRAM();
  }
  const int64 n = MOLESSOLUTES.extent(1);
  real S = 0;
  for (int64 k = 1; k <= n; ++k) S += MOLESSOLUTES(k);
  // ZSRCALCFASOLV stops the run on a zero solute total, so this case must return before any
  // evaluation.
  if (S == 0) {
    FSOLVENT = 1;
    for (int64 k = 1; k <= n; ++k)
      if (ISOLUTES(k) == 1) FSOLUTES(k) = 1;
    RESIDUAL = 0;
    return;
  }
  // Target water mole fraction: for example, 3 mol of water with 1 mol of solutes gives XIN =
  // 0.75.
  const real XIN = NSOLVENT / (NSOLVENT + S);
  real lastA = -1;
  // Each call writes FSOLUTES through ZSRCALCFASOLV, so FSOLUTES always holds the coefficients of
  // lastA, the activity evaluated most recently.
  const auto eval = [&](real a, real& y) {
    ZSRCALCFASOLV(T, MOLESSOLUTES, a, y, FSOLUTES, TOL, ISOLUTES);
    lastA = a;
    return y / (y + S) - XIN;
  };
  const auto finish = [&](real a, real y, real F) {
    // The coefficients are those of an evaluation at the result itself.
    if (a != lastA) eval(a, y);
    // With the numbers above, a = 0.7 and y = 3 give FSOLVENT = 0.7 * 4 / 3 = 0.9333. Here y is
    // the ZSR water amount, so in the dry case below it is not NSOLVENT.
    FSOLVENT = a * (y + S) / y;
    RESIDUAL = fort::abs(F);
  };
  // ZSRCALCFASOLV stops the run on activities of 0, or of 1 and above, so the search is kept
  // strictly inside (0, 1).
  const real AMIN = 0 + TOL / 1e6Q, AMAX = 1 - TOL;
  Trial t1, t2;
  // The search starts from XIN, the activity an ideal mixture would have, and accepts a residual
  // within XIN * TOL.
  const int found = bracket(XIN, AMIN, AMAX, XIN * TOL, t1, t2, [&](Trial& t) { t.F = eval(t.x, t.y); });
  if (found < 0) {
    // Pair terms that add water keep some in the mixture as its water
    // activity goes to 0, so a phase with less water than that (one the
    // optimiser passes through on its way to the solution) has no water
    // activity that meets the relation. Such a phase is drier than the
    // driest the relation describes: its coefficients are held at their
    // values at the lowest water activity, so that the water's activity
    // falls with its mole fraction and goes on below that lowest one.
    if (t1.x == AMIN && t1.y > 0 && t1.F > 0) return finish(t1.x, t1.y, t1.F);
    fort::write(nUnitErr,
                "(/,1X,'Error - bracketting failed for moles of solvent = ',E12.5,'.',/,1X,"
                "'aW1 = ',E12.5,', moles solvent1 = ',E12.5,', aW2 = ',E12.5,/,1X,"
                "'moles solvent2 = ',E12.5,'. Stop in routine ZSRCalcfConc.')",
                NSOLVENT, t1.x, t1.y, t2.x, t2.y);
    WWWSTOPPROGRAM();
  }
  if (found == 1) return finish(t1.x, t1.y, t1.F);
  if (found == 2) return finish(t2.x, t2.y, t2.F);
  // The two ends are put in order, with XL below XR, so DX is positive and XM lies between them.
  const real b1 = t1.x, b2 = t2.x, y1 = t1.y, y2 = t2.y, F1 = t1.F, F2 = t2.F;
  real XL = b1, FL = F1, YL = y1, XR = b2, FR = F2, YR = y2;
  if (!(b1 < b2)) XL = b2, FL = F2, YL = y2, XR = b1, FR = F1, YR = y1;
  real XM = 0, FM = 0, YM = 0;
  for (int64 J = 1; J <= 250; ++J) {
    const real DX = 0.5Q * (XR - XL);
    XM = XL + DX;
    FM = eval(XM, YM);
    // The search has converged once the half-width falls below TOL times the midpoint |XR + XL| /
    // 2. Of the two ends and the midpoint, the one with the smallest |F| is returned; on ties the
    // left end wins, then the right.
    if (fort::abs(DX) < fort::abs(XR + XL) * TOL / 2) {
      if (fort::abs(FL) <= fort::abs(FM) && fort::abs(FL) <= fort::abs(FR)) return finish(XL, YL, FL);
      if (fort::abs(FR) <= fort::abs(FM) && fort::abs(FR) <= fort::abs(FL)) return finish(XR, YR, FR);
      return finish(XM, YM, FM);
    }
    // The root stays between the two points whose residuals differ in sign. FL is never 0 here:
    // bracket returned 0, so both ends start outside its tolerance, and FL is replaced only by
    // residuals of its own sign.
    if (FL * FM < 0) {
      XR = XM, FR = FM, YR = YM;
    } else if (FL * FM > 0) {
      XL = XM, FL = FM, YL = YM;
    } else if (fort::abs(FM) <= XIN * TOL) {
      return finish(XM, YM, FM);
    }
  }
  fort::write(nUnitErr,
              "(/,1X,'Error - the maximum number of iterations (',I3,') have been',/,1X,"
              "'exceeded. xl = ',E12.5,' xr = ',E12.5,' xm = ',E12.5,',',/,1X,"
              "'fl = ',E12.5,' fr = ',E12.5,' fm = ',E12.5,'.',/,1X,"
              "'Stop in routine ZSRCalcfConc.')",
              int64{250}, XL, XR, XM, FL, FR, FM);
  WWWSTOPPROGRAM();
}

// NW is the ZSR sum, over the solutes, of the water each one holds in its binary solution at AW,
// plus the pair terms. The solute coefficients are then built from the binary coefficients and the
// pair constants at AW.
void ZSRCALCFASOLV(real T, const FRef<real, 1>& MOLESSOLUTES, real AW, real& NW, const FRef<real, 1>& FSOLUTES,
                   real TOL, const FRef<int64, 1>& ISOLUTES) {
  check_slots(MOLESSOLUTES, FSOLUTES, ISOLUTES, "ZSRCalcfaSolv");
  const int64 n = MOLESSOLUTES.extent(1);
  real N = 0;
  for (int64 k = 1; k <= n; ++k) N += MOLESSOLUTES(k);
  if (!(N > 0)) {
    fort::write(nUnitErr,
                "(/,1X,'Error - total moles of all ',I2,' solutes is less than of',/,1X,"
                "'equal to zero. Stop in routine ZSRCalcfaSolv.')",
                n);
    WWWSTOPPROGRAM();
  }
  if (AW >= 1) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the input solvent activity (',E13.6,') cannot be',/,1X,"
                "'greater than or equal to 1.0. Stop in routine ZSRCalcfaSolv.')",
                AW);
    WWWSTOPPROGRAM();
  }
  if (AW <= 0) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the input solvent activity (',E13.6,') cannot be',/,1X,"
                "'less than or equal to zero. Stop in routine ZSRCalcfaSolv.')",
                AW);
    WWWSTOPPROGRAM();
  }
  NW = 0;
  for (int64 k = 1; k <= n; ++k)
    if (ISOLUTES(k) == 1) FSOLUTES(k) = 1;
  real SUMM = 0;
  for (int64 k = 1; k <= n; ++k) {
    if (!(MOLESSOLUTES(k) > 0 || ISOLUTES(k) == 1)) continue;
    const real z = MOLESSOLUTES(k) / N;
    real residual = 0;
    // Solves the binary solution of slot k over the whole mole-fraction range from 0 to 1; its
    // residual is not used. A value x = 0.2 gives (1 - x)/x = 4 mol of water per mole of solute,
    // which is weighted here by the slot's share z of all solutes.
    SINGLEFROMASOLV(T, 0, 1, XSOLUTEPURE(k), AW, FSOLUTEPURE(k), residual, TOL, k);
    SUMM = SUMM + z * (1 - XSOLUTEPURE(k)) / XSOLUTEPURE(k);
  }
  real WATERMIXTURETERM = 0;
  // Each unordered pair of present solutes counts once (i < j), and N * XI * XJ equals ni * nj /
  // N.
  for (int64 i = 1; i <= n - 1; ++i)
    for (int64 j = i + 1; j <= n; ++j) {
      const real ni = MOLESSOLUTES(i), nj = MOLESSOLUTES(j);
      if (!(ni > 0 && nj > 0)) continue;
      // YIJ is j's share of the pair and serves as the weight of A1.
      const real XI = ni / N, XJ = nj / N, YIJ = nj / (ni + nj);
      WATERMIXTURETERM =
          WATERMIXTURETERM + N * XI * XJ * (A0CONST(i, j) + YIJ * A1CONST(i, j) + BCONST(i, j) * AW);
    }
  NW = N * SUMM + WATERMIXTURETERM;
  real nu = 0;
  // VSOLUTES weights each solute's amount, and MSTAR is that weighted amount per kilogram of ZSR
  // water.
  for (int64 k = 1; k <= n; ++k) nu += SINGLESOLUTE_RELATED::VSOLUTES(k) * MOLESSOLUTES(k);
  const real MSTAR = nu / NW / kMw;
  // This is the mole fraction of water when the water is the ZSR amount NW; it is used at the end
  // to change scale.
  const real XSOLVENT = NW / (NW + N);
  for (int64 i = 1; i <= n; ++i) {
    if (ISOLUTES(i) != 1) continue;
    const real ni = MOLESSOLUTES(i);
    const real XISOLUTE = ni / N;
    real ACONST_IC = 0, BCONST_IC = 0;
    // Adds the pair terms of i with each other present solute j, each weighted by ZJ, j's share of
    // the solutes other than i. When i is the only solute present, no j passes the test, so N - ni
    // = 0 is never divided by.
    for (int64 j = 1; j <= n; ++j) {
      const real nj = MOLESSOLUTES(j);
      if (j == i || !(nj > 0)) continue;
      const real ZJ = nj / (N - ni), YIJ = nj / (ni + nj), YJI = 1 - YIJ;
      const real DUM = A1CONST(i, j) * YIJ * (1 - YJI / (1 - XISOLUTE));
      ACONST_IC = ACONST_IC + ZJ * (A0CONST(i, j) + DUM);
      BCONST_IC = BCONST_IC + ZJ * BCONST(i, j);
    }
    real ACONST_CC = 0, BCONST_CC = 0;
    // Adds the pairs that do not involve i, weighted by the same shares of the solutes other than
    // i.
    for (int64 k = 1; k <= n - 1; ++k)
      for (int64 l = k + 1; l <= n; ++l) {
        const real nk = MOLESSOLUTES(k), nl = MOLESSOLUTES(l);
        if (k == i || l == i || !(nk > 0 && nl > 0)) continue;
        const real ZI = nk / (N - ni), ZL = nl / (N - ni), YKL = nl / (nk + nl);
        ACONST_CC = ACONST_CC + ZI * ZL * (A0CONST(k, l) + YKL * A1CONST(k, l));
        BCONST_CC = BCONST_CC + BCONST(k, l) * ZI * ZL;
      }
    // The binary solution's molality-scale coefficient f°(1 - x°) times its
    // molality x° / (1 - x°) / Mw, taken as the one product f° x° / Mw: it
    // stays finite for a binary solution that is all solute (x° = 1, the
    // lowest water activities), where each factor alone is 0 or infinite.
    const real GAMMAMSOLUTEPURE = FSOLUTEPURE(i) * XSOLUTEPURE(i) / kMw;
    const real XS = ni / N;
    const real nui = SINGLESOLUTE_RELATED::VSOLUTES(i);
    // With no other solute present, all the pair sums are 0 and this reduces to ln(nui *
    // GAMMAMSOLUTEPURE / MSTAR).
    const real LNGAMMA = fort::log(nui * GAMMAMSOLUTEPURE) - fort::log(MSTAR) -
                         (1 / nui) * (1 - XS) * (1 - XS) *
                             ((ACONST_IC - ACONST_CC) * fort::log(AW) - (BCONST_IC - BCONST_CC) * (1 - AW));
    // Dividing by the ZSR water mole fraction puts the value on the mole-fraction scale, since a
    // molality m gives m * Mw = x / x_w.
    FSOLUTES(i) = fort::exp(LNGAMMA) / XSOLVENT;
  }
}

// Finds the solute mole fraction whose single-solute water activity equals AW. It brackets first,
// then takes Ridders' steps on the residual AW minus the model's activity.
void SINGLEFROMASOLV(real T, real XLO, real XHI, real& XSOL, real AW, real& FSOL, real& RESIDUAL, real TOL,
                     int64 ISOL) {
  const auto eval = [&](real x, real& aw, real& f) {
    SINGLESOLUTE_ROUTINES::SINGLEFROMCONC(T, x, aw, f, ISOL);
    return AW - aw;
  };
  Trial t1, t2;
  // The residual tolerance is AW * TOL, relative to the activity sought. With XLO = 0 and XHI = 1,
  // as ZSRCALCFASOLV passes them, the starting estimate is AW itself.
  const int found = bracket(XLO + AW * (XHI - XLO), XLO, XHI, AW * TOL, t1, t2,
                            [&](Trial& t) { t.F = eval(t.x, t.y, t.f); });
  if (found < 0) {
    fort::write(nUnitErr,
                "(/,1X,'Error - bracketting failed for solvent activity = ',E15.8,'.',/,1X,"
                "'xSolute1 = ',E12.5,', aSolvent1 = ',E12.5,', xSolute2 = ',E12.5,/,1X,"
                "'aSolvent2 = ',E12.5,'. Stop in routine SingleFromaSolv.')",
                AW, t1.x, t1.y, t2.x, t2.y);
    WWWSTOPPROGRAM();
  }
  if (found != 0) {
    const Trial& t = found == 1 ? t1 : t2;
    XSOL = t.x, FSOL = t.f, RESIDUAL = fort::abs(t.F);
    return;
  }
  const real b1 = t1.x, b2 = t2.x, F1 = t1.F, F2 = t2.F;
  // ZRIDDR starts far from any mole fraction, so the step-size test cannot end the first
  // iteration.
  real XL = b1, XH = b2, FLOW = F1, FHIGH = F2, ZRIDDR = 1e20Q, XM = 0, FMID = 0;
  real aw = 0;
  // Picks whichever of XL, XM and XH has the smallest |residual|, taking the first in that order
  // on ties. It then evaluates that point once more, so FSOL belongs to XSOL and not to the last
  // point tried.
  const auto final_choice = [&] {
    const real X[3] = {XL, XM, XH};
    const real F[3] = {fort::abs(FLOW), fort::abs(FMID), fort::abs(FHIGH)};
    real best = FLT128_MAX;
    int pos = 0;
    for (int k = 0; k < 3; ++k)
      if (F[k] < best) best = F[k], pos = k;
    XSOL = X[pos];
    RESIDUAL = F[pos];
    real a2 = 0;
    eval(XSOL, a2, FSOL);
  };
  for (int64 J = 1; J <= 200; ++J) {
    XM = (XL + XH) / 2;
    FMID = eval(XM, aw, FSOL);
    // The radicand is at least FMID squared, so S is 0 only when both of its terms are 0.
    const real S = fort::sqrt(FMID * FMID - FLOW * FHIGH);
    if (S == 0) return final_choice();
    const real sigma = (FLOW - FHIGH < 0) ? real(-1) : real(1);
    // Ridders' step moves XM by (XM - XL) * FMID / S, in the direction given by the sign of FLOW -
    // FHIGH.
    const real XNEW = XM + (XM - XL) * (sigma * FMID / S);
    // Ends when a step moves the new point by TOL or less in absolute terms, not relative to x.
    if (fort::abs(XNEW - ZRIDDR) <= TOL) return final_choice();
    ZRIDDR = XNEW;
    const real FNEW = eval(ZRIDDR, aw, FSOL);
    // The point is accepted when |FNEW| is within TOL of the mean of AW and the new activity. FSOL
    // already holds the coefficient of ZRIDDR from the evaluation just made.
    if (fort::abs(FNEW) <= fort::abs(AW + aw) * TOL / 2) {
      XSOL = ZRIDDR, RESIDUAL = fort::abs(FNEW);
      return;
    }
    // fort::sign(a, b) is |a| with the sign of b, so each test asks whether FNEW's sign differs
    // from that residual's sign. The pair XM and ZRIDDR is tried first; otherwise the old end
    // whose residual has the opposite sign is kept.
    if (fort::sign(FMID, FNEW) != FMID) {
      XL = XM, FLOW = FMID, XH = ZRIDDR, FHIGH = FNEW;
    } else if (fort::sign(FLOW, FNEW) != FLOW) {
      XH = ZRIDDR, FHIGH = FNEW;
    } else if (fort::sign(FHIGH, FNEW) != FHIGH) {
      XL = ZRIDDR, FLOW = FNEW;
    } else {
      fort::write(nUnitErr,
                  "(/,1X,'Error - we should not reach this point. Stop in routine',/,1X,'SingleFromaSolv.')");
      WWWSTOPPROGRAM();
    }
    // The search also ends once the bracket's width is within TOL of its midpoint.
    if (fort::abs(XH - XL) <= fort::abs(XH + XL) * TOL / 2) return final_choice();
  }
  fort::write(nUnitErr,
              "(/,1X,'Error - the maximum number of iterations (',I3,') have been',/,1X,"
              "'exceeded. xh = ',E12.5,' xl = ',E12.5,' xm = ',E12.5,',',/,1X,"
              "'fLow = ',E12.5,' fHigh = ',E12.5,' fMid = ',E12.5,'.',/,1X,"
              "'Stop in routine SingleFromaSolv.')",
              int64{200}, XH, XL, XM, FLOW, FHIGH, FMID);
  WWWSTOPPROGRAM();
}

// zsr.par holds free text up to a line starting with ####, then one line per solute pair until the
// next #### line. Each pair line has two slot numbers and one to three constants. Each line sets
// both orders of its pair, and a later line for the same pair, in either order, replaces it.
void READACTPARFILE() {
  std::string STRING;
  const auto read_line = [&] {
    const int st = fort::units::read_record(nUnitPar, STRING);
    // Shorter records are padded with blanks and longer ones are cut to kLineLength; fort::trim
    // removes the padding again in the messages.
    STRING.resize(kLineLength, ' ');
    return st;
  };
  for (;;) {
    if (read_line() != 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - read failure or end-of-file while looking for the',/,1X,"
                  "'#### string at the beginning of a line that marks the start',/,1X,"
                  "'of the data. The content of the string is given on the next',/,1X,"
                  "'line. Stop in routine ReadActParFile in module ZSR_routines.',/,1X,A)",
                  fort::trim(STRING));
      WWWSTOPPROGRAM();
    }
    if (STRING.compare(0, 4, "####") == 0) break;
  }
  for (;;) {
    const int st = read_line();
    if (st != 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - read failure or end-of-file while attempting to read',/,1X,"
                  "'a character string that should either contain data or the ',/,1X,"
                  "'end-of-data marker (IOSTAT = ',I3,'). The string is listed',/,1X,"
                  "'below. Stop in routine ReadActParFile in module ZSR_routines.',/,1X,A)",
                  st, fort::trim(STRING));
      WWWSTOPPROGRAM();
    }
    if (STRING.compare(0, 4, "####") == 0) return;
    // Blank lines between the markers are skipped before the items are counted.
    if (STRING.find_first_not_of(' ') == std::string::npos) continue;
    const int64 NVALUES = NUMSUBSTRINGS(STRING);
    if (NVALUES < 3 || NVALUES > 5) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - this data string for mixture parameters apparently',/,1X,"
                  "'contains ',I3,' numbers where three to five are expected.',/,1X,"
                  "'The string is given below. Stop in routine ReadActParFile in',/,1X,"
                  "'in module ZSR_routines.',/,1X,A)",
                  NVALUES, fort::trim(STRING));
      WWWSTOPPROGRAM();
    }
    int64 IDUM[2] = {0, 0};
    // Constants that a line omits stay 0. A line of three numbers sets only A0 and leaves A1 and B
    // zero.
    real DUM[3] = {0, 0, 0};
    int rst = 0;
    std::size_t pos = 0;
    // The first two items are read as integers (the slot numbers) and the rest as reals. Reading
    // stops at the first item that fails.
    for (int64 k = 0; k < NVALUES && rst == 0; ++k) {
      const std::string_view item = SINGLESOLUTE_ROUTINES::NEXTITEM(STRING, pos);
      rst = k < 2 ? SINGLESOLUTE_ROUTINES::READITEM(item, IDUM[k]) : SINGLESOLUTE_ROUTINES::READITEM(item, DUM[k - 2]);
    }
    if (rst != 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - read failure while attempting to read two solute',/,1X,"
                  "'numbers and one to three parameter values from the data',/,1X,"
                  "'string, which is listed below. Stop in routine',/,1X,"
                  "'ReadActParFile in module ZSR_routines.',/,1X,A)",
                  fort::trim(STRING));
      WWWSTOPPROGRAM();
    }
    const int64 ISOL1 = IDUM[0], ISOL2 = IDUM[1];
    if (ISOL1 < 1 || ISOL1 > nZSRCompMax || ISOL2 < 1 || ISOL2 > nZSRCompMax) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - one of the solute numbers (',I3,', or ',I3,')',/,1X,"
                  "'entered in the current data string is outside the allowed',/,1X,"
                  "'limits for this system which is 1 to ',I3,'. The input data',/,1X,"
                  "'string is listed below. Stop in routine ReadActParFile in',/,1X,"
                  "'module ZSR_routines.',/,1X,A)",
                  ISOL1, ISOL2, nZSRCompMax, fort::trim(STRING));
      WWWSTOPPROGRAM();
    }
    // The reversed entries make A0 + Y * A1 give the same value in either order. Since Y_ji = 1 -
    // Y_ij, A0(j,i) + Y_ji * A1(j,i) = (A0 + A1) - (1 - Y_ij) * A1 = A0 + Y_ij * A1. B is
    // symmetric.
    A0CONST(ISOL1, ISOL2) = DUM[0];
    A0CONST(ISOL2, ISOL1) = DUM[0] + DUM[1];
    A1CONST(ISOL1, ISOL2) = DUM[1];
    A1CONST(ISOL2, ISOL1) = -DUM[1];
    BCONST(ISOL1, ISOL2) = DUM[2];
    BCONST(ISOL2, ISOL1) = DUM[2];
  }
}

}  // namespace ZSR_ROUTINES
