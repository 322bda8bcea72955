/*
 * Chooses the precision values handed to the optimiser and the lower bound of each of the nine
 * species types. BASICZUL decides whether the problem is basic inorganic, which selects the
 * tighter set in OPTTOLERANCEPRECISION. CALCLOWBOUNDS takes the feasibility tolerance of that set
 * as eps and scales the ion bounds with the ratios from CALCIONFRACTIONS. Each call rewrites
 * LOWBOUNDSLOCAL before copying out.
 */
#include "setup/optandproblem_routines.h"

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "thermo/charges.h"

namespace OPTANDPROBLEM_ROUTINES {

// Indexed by species type, 1 to 9.
fort::FArray<real, 1> LOWBOUNDSLOCAL("LOWBOUNDSLOCAL", 9);

void reset_state() { LOWBOUNDSLOCAL.fill(0); }

bool BASICZUL(const fort::FRef<int64, 2>& LIST_VARIABLES) {
  // Highest base inorganic index of the aqueous cations, anions and neutrals;
  // higher indices are the user's organic species.
  constexpr int64 kBaseMax[3] = {3, 6, 2};
  for (int64 t = 1; t <= 3; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (LIST_VARIABLES(t, s) > kBaseMax[t - 1]) return false;
  // Row 0 holds the count of variables of each type.
  return LIST_VARIABLES(6, 0) == 0 && LIST_VARIABLES(7, 0) == 0 && LIST_VARIABLES(8, 0) == 0;
}

void OPTTOLERANCEPRECISION(const fort::FRef<int64, 2>& LIST_VARIABLES, real* TOL_FEAS, real* FUNC_PRECISION,
                           real* OPTIMALITY_TOL, int64 precisionSwitch, std::string_view platform) {
  struct Set {
    real feas, func, opt;
  };
  static constexpr Set kTightBasic{1e-32Q, 1e-31Q, 1e-30Q};
  static constexpr Set kTight{1e-28Q, 1e-27Q, 1e-26Q};
  static constexpr Set kCoarseBasic{1e-15Q, 1e-14Q, 1e-13Q};
  static constexpr Set kCoarse{1e-13Q, 1e-12Q, 1e-11Q};
  const bool basic = BASICZUL(LIST_VARIABLES);
  Set v = basic ? kTightBasic : kTight;
  // Switch 1 takes precedence over the platform; the factor of 1000 applies only with switch 0,
  // turning 1e-28 into 1e-25.
  if (precisionSwitch == 1) {
    v = basic ? kCoarseBasic : kCoarse;
  } else if (fort::feq(platform, CoarsePlatformId)) {
    v = {v.feas * 1000, v.func * 1000, v.opt * 1000};
  }
  if (TOL_FEAS) *TOL_FEAS = v.feas;
  if (FUNC_PRECISION) *FUNC_PRECISION = v.func;
  if (OPTIMALITY_TOL) *OPTIMALITY_TOL = v.opt;
}

namespace {

// Factors that make the cation and the anion variables of a liquid phase
// ("aq" or "li") carry the same charge at their lower bounds.
void CALCIONFRACTIONS(const fort::FRef<int64, 2>& LIST_VARIABLES, real& CATFRAC, real& ANFRAC,
                      std::string_view PHASE) {
  // Any phase other than "aq" is taken as the second liquid phase.
  const int64 cation = (PHASE == "aq") ? 1 : 6;
  const int64 anion = cation + 1;
  real SUM_CATION = 0;
  for (int64 i = 1; i <= LIST_VARIABLES(cation, 0); ++i) SUM_CATION += CHARGES::CATCHRG(LIST_VARIABLES(cation, i));
  real SUM_ANION = 0;
  for (int64 i = 1; i <= LIST_VARIABLES(anion, 0); ++i) SUM_ANION += CHARGES::ANCHRG(LIST_VARIABLES(anion, i));
  if (SUM_CATION == 0 || SUM_ANION == 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - this routine should only be called if ions in the',/,1X,'specified phase (\"',A,"
                "'\") are variables. (Sum_Cation = ',E11.4,',',/,1X,' and Sum_Anion = ',E11.4,'.) Stop in routine ',"
                "/,1X,'CalcIonFractions.')",
                PHASE, SUM_CATION, SUM_ANION);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Each cation bound times CATFRAC carries charge m in total, as do the anions: sums of 3 and 2
  // give CATFRAC 1 and ANFRAC 1.5.
  const real m = SUM_CATION > SUM_ANION ? SUM_CATION : SUM_ANION;
  CATFRAC = m / SUM_CATION;
  ANFRAC = m / SUM_ANION;
}

}  // namespace

void CALCLOWBOUNDS(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 1>* LOWBOUNDS, real* LowBound,
                   const int64* iType) {
  real eps = 0;
  // Only the feasibility tolerance of the build's settings is used.
  OPTTOLERANCEPRECISION(LIST_VARIABLES, &eps);

  // Ions of each liquid phase: cation type first, "aq" then "li".
  struct IonPhase {
    int64 cation;
    const char* phase;
  };
  for (const IonPhase p : {IonPhase{1, "aq"}, IonPhase{6, "li"}}) {
    real CATFRAC = 0;
    real ANFRAC = 0;
    // A phase without ion variables keeps both factors at 0, so its ion bounds are 0.
    if (LIST_VARIABLES(p.cation, 0) > 0 || LIST_VARIABLES(p.cation + 1, 0) > 0)
      CALCIONFRACTIONS(LIST_VARIABLES, CATFRAC, ANFRAC, p.phase);
    LOWBOUNDSLOCAL(p.cation) = (CATFRAC * 5) * eps;
    LOWBOUNDSLOCAL(p.cation + 1) = (ANFRAC * 5) * eps;
  }
  LOWBOUNDSLOCAL(3) = LIST_VARIABLES(3, 0) > 0 ? 5 * eps : 0;
  LOWBOUNDSLOCAL(8) = LIST_VARIABLES(8, 0) > 0 ? 5 * eps : 0;
  LOWBOUNDSLOCAL(4) = 0;
  LOWBOUNDSLOCAL(5) = 2 * eps;
  LOWBOUNDSLOCAL(9) = 2 * eps;

  if (LOWBOUNDS)
    for (int64 t = 1; t <= 9; ++t) (*LOWBOUNDS)(t) = LOWBOUNDSLOCAL(t);
  if (LowBound && iType) {
    *LowBound = LOWBOUNDSLOCAL(*iType);
  } else if (LowBound || iType) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - both or neither of arguments LowBound (',L1,') and',/,1X,'iType (',L1,"
                "') should be present. Stop in routine',/,1X,'CalcLowBounds.')",
                LowBound != nullptr, iType != nullptr);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

}  // namespace OPTANDPROBLEM_ROUTINES
