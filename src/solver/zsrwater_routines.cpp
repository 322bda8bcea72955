/*
 * Decides after each solve whether the aqueous result is a ZSR mixture, and provides the objective
 * and empty constraint callbacks of the water-content problem. CALCZSRWATER reads only the passed
 * amounts and the REFERENCE3 model numbers. OBJFUNZSR works from amounts it copies out of USER on
 * its first call, and from IVARIONS, VARIABLEINDICATORORG and SCALEFACTOR, which must be filled
 * before it runs. reset_state zeroes every flag, counter and table.
 */
#include "solver/zsrwater_routines.h"

#include <algorithm>
#include <vector>

#include "solver/objfun.h"
#include "common/modesofuse.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "thermo/reference3.h"
#include "thermo/species.h"

namespace ZSRWATER_ROUTINES {

fort::FArray<int64, 1> VARIABLEINDICATORORG("VARIABLEINDICATORORG", 22);
fort::FArray<real, 1> SCALEFACTOR("SCALEFACTOR", 22);

namespace {

int64 nCalls = 0;  // calls of CALCZSRWATER in the run

// Kept by the objective from its first call.
fort::FArray<real, 2> KEPTMOLES("MOLES_SPECIES (water-content problem)", 3, 60);
real KEPTT = 0;
int64 KEPTNORGANICS = 0;

}  // namespace

void CALCZSRWATER(real /*T*/, const fort::FRef<real, 2>& MOLES) {
  ++nCalls;
  if (MODESOFUSE::ModeIsFile && nCalls == 1)
    fort::write(UNITS::nUnit_Rs5, "(1X,'iProblem iFail  nObjfun    Objfunc         aWCalc')");
  ZsrMixture = false;
  ZsrRHCalculated = false;

  const int64 NORGANICS = SPECIES::nNeutrals - 2;
  // With no water there is nothing to scale the threshold by, and with at most two neutrals there
  // is no organic compound, so both flags stay false.
  if (MOLES(3, 1) == 0 || NORGANICS <= 0) return;
  const real SCALEFACTORAMOUNT = 1 / MOLES(3, 1);
  // The counting threshold is 1e-4 of the water amount: 55.5 mol of water gives 0.00555 mol.
  const real MINUNSCALEDAMOUNT = 1.0E-4Q / SCALEFACTORAMOUNT;

  int64 nCounting = 0, NDUM = 0, MINDUM = 0, MAXDUM = 0;
  for (int64 s = 3; s <= SPECIES::nNeutrals; ++s) {
    // Because the comparison is negated, an amount that fails it for any reason, NaN included, is
    // skipped.
    if (!(MOLES(3, s) > MINUNSCALEDAMOUNT)) continue;
    const int64 model = REFERENCE3::IMODELS_R(s - 2, 1);
    if (nCounting == 0) MINDUM = MAXDUM = model;
    ++nCounting;
    if (model == 1) ++NDUM;
    MINDUM = std::min(MINDUM, model);
    MAXDUM = std::max(MAXDUM, model);
  }
  if (nCounting == 0) return;

  real DUMSUM = 0;
  // Anions 1 to 5 and cations 2 and 3 are summed; H+ and OH- are not counted in the inorganic
  // component.
  for (int64 a = 1; a <= 5; ++a) DUMSUM = DUMSUM + MOLES(2, a);
  DUMSUM = DUMSUM + MOLES(1, 2) + MOLES(1, 3);
  // Any one of these gives more than one component: ions above the threshold beside a counting
  // organic, two model-1 compounds, or compounds of two models.
  if (DUMSUM > MINUNSCALEDAMOUNT || NDUM >= 2 || MINDUM != MAXDUM) ZsrMixture = true;
}

void OBJFUNZSR(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRAD, int64 /*NSTATE*/, int64* IUSER,
               real* USER) {
  // IUSER(1) must be 0 before the first call, or the amounts are never copied.
  ++IUSER[0];
  if (IUSER[0] == 1) {
    for (int64 i = 1; i <= 60; ++i) {
      KEPTMOLES(1, i) = USER[i - 1];
      KEPTMOLES(2, i) = USER[60 + i - 1];
      KEPTMOLES(3, i) = USER[120 + i - 1];
    }
    KEPTT = USER[180];
    KEPTNORGANICS = static_cast<int64>(fort::anint(USER[181]));
  }
  std::vector<real> AWCALC(static_cast<std::size_t>(std::max<int64>(N, 0)), real(0));
  if (MODE == 0 || MODE == 2) {
    fort::FArray<real, 2> LOCAL("MOLES_SPECIES_LOCAL", 3, 60);
    fort::FArray<real, 2> COEFFS("ACTCOEFFS_SPECIES", 3, 60);
    fort::FArray<int64, 2> LIST("LIST_VARIABLES (water-content problem)", 3, fort::Dim(0, 60));
    for (int64 k = 1; k <= N; ++k) {
      // Cleared for each variable, so each binary solution holds only its own solutes plus water.
      LOCAL.fill(0);
      if (k == IVARIONS) {
        for (int64 i = 1; i <= 60; ++i) {
          LOCAL(1, i) = KEPTMOLES(1, i);
          LOCAL(2, i) = KEPTMOLES(2, i);
        }
        LOCAL(3, 2) = KEPTMOLES(3, 2);
      } else {
        // Limiting c to 20 keeps c + 2 within neutral 22.
        for (int64 c = 1; c <= std::min<int64>(KEPTNORGANICS, 20); ++c)
          if (VARIABLEINDICATORORG(c) == k) LOCAL(3, c + 2) = KEPTMOLES(3, c + 2);
      }
      LOCAL(3, 1) = X[k - 1] / SCALEFACTOR(std::clamp<int64>(k, 1, 22));
      real SUMMOLES = 0;
      for (const real m : LOCAL) SUMMOLES = SUMMOLES + m;
      OBJFUN::ActivityCoeffs(3, LIST, KEPTT, LOCAL, SUMMOLES, COEFFS, 0, 1);
      // Water activity is water's activity coefficient times its mole fraction in this binary
      // solution.
      AWCALC[static_cast<std::size_t>(k - 1)] = COEFFS(3, 1) * LOCAL(3, 1) / SUMMOLES;
    }
    for (int64 k = 1; k <= N; ++k) USER[182 + k - 1] = AWCALC[static_cast<std::size_t>(k - 1)];
    real sum = 0;
    // With N = 1 the loop is empty and OBJF is 0; each term is zero only when that aw equals
    // aw(1).
    for (int64 k = 2; k <= N; ++k) {
      const real d = fort::log(AWCALC[0]) - fort::log(AWCALC[static_cast<std::size_t>(k - 1)]);
      sum = sum + d * d;
    }
    OBJF = sum;
  }
  // The first 4N calls are never rejected, whatever their aw.
  if (IUSER[0] > 4 * N && (MODE == 0 || MODE == 2)) {
    bool outside = false;
    for (const real aw : AWCALC) outside = outside || aw >= 1 || aw <= 0;
    if (outside) {
      MODE = -10;
      for (int64 k = 0; k < N; ++k) OBJGRAD[k] = -99;
      OBJF = -99;
    }
  }
}

void CONFUNZSR(int64& /*MODE*/, int64 /*NCNLN*/, int64 /*N*/, int64 /*LDCJ*/, const int64* /*NEEDC*/,
               const real* /*X*/, real* /*C*/, real* /*CJAC*/, int64 /*NSTATE*/, int64* /*IUSER*/, real* /*USER*/) {}

void reset_state() {
  nCalls = 0;
  ZsrMixture = false;
  ZsrRHCalculated = false;
  IVARIONS = 0;
  VARIABLEINDICATORORG.fill(0);
  SCALEFACTOR.fill(0);
  KEPTMOLES.fill(0);
  KEPTT = 0;
  KEPTNORGANICS = 0;
}

}  // namespace ZSRWATER_ROUTINES
