/*
 * Computes the solvent-water and organic-solute activity coefficients of one liquid phase by
 * grouping the solutes by the model assigned to them for that phase and calling, per group, the
 * single-solute, ZSR or UNIFAC routine held in SoluteModels. Run-wide compound data goes into the
 * models once (first_call, guarded by lFirstCall), and the per-phase equations and parameters only
 * when IPHASE differs from iPhaseLast. Because the models keep this state, a call for another
 * phase rewrites it before any evaluation. The groups share the file-scope lists, so they are
 * evaluated one after another. A call with no solute present and no reference-state adjustment
 * goes to infinite_dilution instead of the group loop.
 */
#include "activity/otheractcoeff_routines.h"

#include <string>

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "solutes/singlesolute_related.h"
#include "solutes/unifac_related.h"
#include "solutes/zsr_related.h"
#include "thermo/reference3.h"

namespace OTHERACTCOEFF_ROUTINES {

namespace {

// The program's capacities: organic compounds, and equation parameters per
// compound and phase. The models must hold at least as many.
constexpr int64 kCompounds = 20;
constexpr int64 kParameters = 10;
// first_call and phase_data write nSol solutes and kParameters parameters into the models' arrays,
// so the build fails if those arrays are smaller.
static_assert(SINGLESOLUTE_RELATED::nSingleParasMax >= kParameters);
static_assert(SINGLESOLUTE_RELATED::nSingleCompMax >= kCompounds);
static_assert(ZSR_RELATED::nZSRCompMax >= kCompounds);

// Work lists handed to the UNIFAC model, which does not read them.
fort::FixedArray<int64, 1, 10> IWORK("IWORK");
fort::FixedArray<real, 1, 10> RWORK("RWORK");

// The lists of one model group.
fort::FixedArray<real, 1, kCompounds> MOLESSOLUTES_LOCAL("MOLESSOLUTES_LOCAL");
fort::FixedArray<real, 1, kCompounds> FSOLUTES_LOCAL("FSOLUTES_LOCAL");
fort::FixedArray<int64, 1, kCompounds> ISOLUTES_LOCAL("ISOLUTES_LOCAL");

// A solute counts as UNIFAC when its equation is 4 in either phase, so its membership does not
// change with the phase. The count comes from the first call's MOLESSOLUTES.
void first_call(int64 nSol) {
  SINGLESOLUTE_RELATED::nSingleComp = nSol;
  for (int64 i = 1; i <= nSol; ++i) {
    SINGLESOLUTE_RELATED::VSOLUTES(i) = static_cast<real>(REFERENCE3::VSOLUTES_R(i));
    UNIFAC_RELATED::LUNIFACSOLUTES(i) = REFERENCE3::IACTEQNS_R(i, 1) == 4 || REFERENCE3::IACTEQNS_R(i, 2) == 4;
  }
  lFirstCall = false;
}

// Overwrites the single-solute model's equation number and parameters for every solute with those
// of phase IPHASE.
void phase_data(int64 nSol, int64 IPHASE) {
  for (int64 i = 1; i <= nSol; ++i) {
    SINGLESOLUTE_RELATED::IACTEQNS(i) = REFERENCE3::IACTEQNS_R(i, IPHASE);
    for (int64 k = 1; k <= kParameters; ++k)
      SINGLESOLUTE_RELATED::ACTEQNPARAS(k, i) = REFERENCE3::ACTEQNPARAS_R(k, i, IPHASE);
  }
}

// The infinite-dilution coefficient of every wanted solute by its own
// equation; each UNIFAC evaluation asks for the one solute it treats.
void infinite_dilution(real T, real MOLESSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                       const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES, int64 IPHASE) {
  const int64 nSol = MOLESSOLUTES.extent(1);
  bool CALCDONE = false;
  int64 ISOLUTECALC = 0;
  // Reuses the group list ISOLUTES_LOCAL as a one-solute request mask.
  const fort::FRef<int64, 1> only(ISOLUTES_LOCAL.data(), "ISOLUTES_LOCAL", nSol);
  for (int64 i = 1; i <= nSol; ++i) {
    if (ISOLUTES(i) != 1) continue;
    ISOLUTECALC = i;
    const int64 e = SINGLESOLUTE_RELATED::IACTEQNS(i);
    if (e == 1) {
      FSOLUTES(i) = 1;
      CALCDONE = true;
    } else if (e == 2 || e == 3) {
      real AW = 0, FSOL = 0;
      // Equations 2 and 3 are evaluated at solute mole fraction 0. Only FSOL is kept; the returned
      // water activity is discarded.
      SoluteModels.single(T, 0, AW, FSOL, i);
      FSOLUTES(i) = FSOL;
      CALCDONE = true;
    } else if (e == 4) {
      // Clearing the mask and flagging only i asks UNIFAC for that one solute.
      only.fill(0);
      only(i) = 1;
      SoluteModels.unifac(T, MOLESSOLVENT, MOLESSOLUTES, FSOLVENT, FSOLUTES, only, IWORK, RWORK);
      CALCDONE = true;
    }
  }
  if (CALCDONE || ISOLUTECALC == 0) return;  // wanting no solute leaves the 1s
  // Reached only when some solute was wanted and none had an equation from 1 to 4. The message
  // names the last wanted solute.
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - a calculation of infinite dilution activity',/,1X,"
              "'coefficients has been requested for solute number ',I2,',',/,1X,"
              "'but it has not been carried out. The activity coefficient',/,1X,"
              "'equation reference number for this solute and iPhase ',I1,/,1X,"
              "'is: ',I2,'. Stop in routine Other_Activity_Coeffs.')",
              ISOLUTECALC, IPHASE, SINGLESOLUTE_RELATED::IACTEQNS(ISOLUTECALC));
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// num / den, or 1 when den is not positive (a phase without water).
real ratio(real num, real den) { return den > 0 ? num / den : real(1); }

}  // namespace

void OTHER_ACTIVITY_COEFFS(real T, real MOLESSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                           const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES, int64 IPHASE,
                           bool ADJUSTREFSTATE) {
  const int64 nSol = MOLESSOLUTES.extent(1);
  const real nSolvent = MOLESSOLVENT;
  if (lFirstCall) first_call(nSol);
  if (IPHASE != iPhaseLast) phase_data(nSol, IPHASE);
  iPhaseLast = IPHASE;
  SINGLESOLUTE_RELATED::lInfDilRef = ADJUSTREFSTATE;
  UNIFAC_RELATED::lInfDilRefUnifac = ADJUSTREFSTATE;

  real SUMALL = 0;
  for (int64 i = 1; i <= nSol; ++i) SUMALL += MOLESSOLUTES(i);
  const bool water = nSolvent > 0;
  real ASOLVENT = 1;
  const real XSOLVENTALL = nSolvent / (nSolvent + SUMALL);
  FSOLVENT = 1;
  FSOLUTES.fill(1);
  // With the pure-solute reference and every amount 0, the request is for infinite-dilution values
  // by each solute's own equation rather than by the group models.
  if (!ADJUSTREFSTATE && SUMALL == 0) {
    infinite_dilution(T, MOLESSOLVENT, MOLESSOLUTES, FSOLVENT, FSOLUTES, ISOLUTES, IPHASE);
    return;
  }

  const fort::FRef<real, 1> mLocal(MOLESSOLUTES_LOCAL.data(), "MOLESSOLUTES_LOCAL", nSol);
  const fort::FRef<real, 1> fLocal(FSOLUTES_LOCAL.data(), "FSOLUTES_LOCAL", nSol);
  const fort::FRef<int64, 1> iLocal(ISOLUTES_LOCAL.data(), "ISOLUTES_LOCAL", nSol);
  bool LMODELFOUND = false;
  for (int64 iMod = 1; iMod <= 4; ++iMod) {
    bool any = false;
    real GROUPSUM = 0;
    for (int64 i = 1; i <= nSol; ++i) {
      // Solutes outside this group get amount 0 and are not requested, so each model sees only
      // water and its own group.
      const bool in = REFERENCE3::IMODELS_R(i, IPHASE) == iMod;
      any = any || in;
      mLocal(i) = in ? MOLESSOLUTES(i) : real(0);
      iLocal(i) = in ? ISOLUTES(i) : 0;
      fLocal(i) = 1;
      GROUPSUM += mLocal(i);
    }
    if (!any) continue;
    LMODELFOUND = true;
    // Water mole fraction on the basis of water and this group. For example, 8 mol water and a
    // group holding 2 of 4 mol solutes gives 0.8, against XSOLVENTALL = 8/12.
    const real XSOLVENT = nSolvent / (nSolvent + GROUPSUM);
    real FSOLVENT_LOCAL = 1;
    if (iMod == 1) {
      // Each solute alone with all the water; the water activities multiply.
      real ASOLVENTSINGLE = 1;
      for (int64 i = 1; i <= nSol; ++i) {
        real AW = 1, FSOL = 1;
        if (mLocal(i) > 0) {
          // Mole fraction of solute i alone with all the water.
          const real XSOL = mLocal(i) / (nSolvent + mLocal(i));
          SoluteModels.single(T, XSOL, AW, FSOL, i);
          ASOLVENTSINGLE = ASOLVENTSINGLE * AW;
          // Keeps the activity while moving from the pair basis to the group basis. With 8 mol
          // water, 1 mol of i and a group of 2, the factor is 10/9.
          if (iLocal(i) == 1) fLocal(i) = FSOL * ratio(nSolvent + GROUPSUM, nSolvent + mLocal(i));
        } else if (iLocal(i) == 1) {
          // Wanted but absent: its value at infinite dilution.
          SoluteModels.single(T, 0, AW, FSOL, i);
          fLocal(i) = FSOL * ratio(nSolvent + GROUPSUM, nSolvent);
        }
      }
      // Water's group coefficient is the product of the pair water activities divided by its group
      // mole fraction.
      FSOLVENT_LOCAL = water ? ASOLVENTSINGLE / XSOLVENT : real(1);
    } else if (iMod == 2) {
      SoluteModels.zsr(T, nSolvent, mLocal, FSOLVENT_LOCAL, fLocal, iLocal);
    } else if (iMod == 3) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - there is no activity coefficient routine to call',/,1X,"
                  "'for iMod = ',I2,'. Stop in routine Other_Activity_Coefficients.')",
                  iMod);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    } else {
      SoluteModels.unifac(T, nSolvent, mLocal, FSOLVENT_LOCAL, fLocal, iLocal, IWORK, RWORK);
    }
    for (int64 i = 1; i <= nSol; ++i) {
      if (REFERENCE3::IMODELS_R(i, IPHASE) != iMod || ISOLUTES(i) != 1) continue;
      // Keeps each solute's activity on the basis of all solutes. The factor XSOLVENT/XSOLVENTALL
      // equals (nSolvent+SUMALL)/(nSolvent+GROUPSUM): 0.8/0.667 = 12/10 = 1.2 in the example
      // above. Without water the amount form is used directly.
      FSOLUTES(i) = water ? fLocal(i) * XSOLVENT / XSOLVENTALL
                          : fLocal(i) * ratio(nSolvent + SUMALL, nSolvent + GROUPSUM);
    }
    // XSOLVENT*FSOLVENT_LOCAL is this group's water activity; the groups' activities multiply.
    ASOLVENT = ASOLVENT * XSOLVENT * FSOLVENT_LOCAL;
  }
  if (!LMODELFOUND) {
    const std::string models = fort::format("(20(1X,I2))", fort::seq(REFERENCE3::IMODELS_R.ptr(1, IPHASE), nSol));
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - none of the possible models were found in the input',/,1X,"
                "'list. Stop in routine Other_ActivityCoeffs. The list of',/,1X,"
                "'models in iModels_R(:nSol,iPhase) is:',A,'.')",
                models);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Divides the combined water activity by water's mole fraction among all species.
  FSOLVENT = water ? ASOLVENT / XSOLVENTALL : real(1);

  // The negated comparisons also flag NaN.
  bool bad = !(FSOLVENT > 0);
  for (int64 i = 1; i <= nSol; ++i) bad = bad || (ISOLUTES(i) == 1 && !(FSOLUTES(i) > 0));
  if (!bad) return;
  const int64 u = UNITS::nUnit_Err;
  const real total = SUMALL + nSolvent;
  // The solvent mole fraction reported with the error, and its activity x*FSOLVENT.
  const real x = nSolvent / total;
  fort::write(u,
              "(/,1X,'Error - the solvent activity coefficient and/or one or more',/,1X,"
              "'solute activity coefficients is less than or equal to zero.',/,1X,"
              "'The solvent mole fraction is ',F7.5,', its activity is ',F7.5,'.',/,1X,"
              "'Solute properties are listed below:',/,/,1X,'iSolute    xSolute         fSolute')",
              x, x * FSOLVENT);
  for (int64 i = 1; i <= nSol; ++i)
    if (ISOLUTES(i) == 1) fort::write(u, "(3X,I2,6X,E11.4,5X,E11.4)", i, MOLESSOLUTES(i) / total, FSOLUTES(i));
  fort::write(u, "(/,1X,'Stop in routine Other_Activity_Coeffs.')");
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// The next call copies the run-wide and phase data into the models again.
void reset_state() {
  lFirstCall = true;
  iPhaseLast = -99;
}

}  // namespace OTHERACTCOEFF_ROUTINES
