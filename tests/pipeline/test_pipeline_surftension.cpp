// The surface tensions that the per-problem pipeline computes for the liquid
// phases of a solved problem.
#include <gtest/gtest.h>

#include "density/surftension_related.h"
#include "density/surftension_routines.h"
#include "pipeline/readcalcprint_routines.h"
#include "thermo/charges.h"

namespace {

using namespace READCALCPRINT_ROUTINES;

// The surface tension of each liquid phase is that of its fully dissociated
// composition: HSO4- counted as H+ and SO4--. The amounts come back as they were.
TEST(CalcVolAndSurfTens, SurfaceTensionsAreOfTheDissociatedPhase) {
  SURFTENSION_RELATED::reset_state();
  SURFTENSION_ROUTINES::reset_state();
  struct Phase {
    const char* name;
    int64 tc, ta, tn;
    PhaseSurfTension PhaseSurfTensionsRecord::*block;
  };
  for (const Phase& p : {Phase{"aq", 1, 2, 3, &PhaseSurfTensionsRecord::Aq},
                         Phase{"li", 6, 7, 8, &PhaseSurfTensionsRecord::Li}}) {
    SCOPED_TRACE(p.name);
    fort::FArray<real, 2> moles("MOLES_SPECIES", 9, 60);
    PhaseDensitiesRecord dens;
    PhaseSurfTensionsRecord surf;
    (surf.*p.block).iUser(1) = 2;
    (surf.*p.block).strUser = "from an earlier problem";
    // H+ 0.2, NH4+ 0.9; HSO4- 0.3, SO4-- 0.4; water 50.
    moles(p.tc, 1) = 0.2Q, moles(p.tc, 2) = 0.9Q;
    moles(p.ta, 1) = 0.3Q, moles(p.ta, 2) = 0.4Q;
    moles(p.tn, 1) = 50;
    const fort::FArray<real, 2> before = moles;
    CALCVOLANDSURFTENS(298.15Q, moles, dens, surf, false, true);
    for (int64 k = 0; k < moles.size(); ++k) EXPECT_TRUE(moles.data()[k] == before.data()[k]) << k;

    fort::FArray<real, 2> folded = before;
    folded(p.tc, 1) = 0.5Q, folded(p.ta, 2) = 0.7Q, folded(p.ta, 1) = 0;
    real expected = 0;
    const bool aq = p.tc == 1;
    SURFTENSION_ROUTINES::CALCSURFTENSION(298.15Q, folded, CHARGES::CATCHRG, CHARGES::ANCHRG,
                                          aq ? &expected : nullptr, aq ? nullptr : &expected, 3, 6, 2);
    const PhaseSurfTension& s = surf.*p.block;
    EXPECT_EQ(s.iUser(1), 0);
    EXPECT_EQ(s.iUser(2), 0);
    EXPECT_TRUE(s.SurfTension == expected);
    EXPECT_GT(static_cast<double>(s.SurfTension), 72);  // the salts raise it above water's 71.98
    EXPECT_EQ(fort::trim(s.strUser), "");
  }
}

}  // namespace
