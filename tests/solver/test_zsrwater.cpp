// The ZSR mixture check after a solve, and the water-content objective.
#include <gtest/gtest.h>

#include <vector>

#include "common/capture.h"
#include "common/units.h"
#include "platform/funits.h"
#include "solver_test_support.h"
#include "thermo/reference3.h"
#include "thermo/species.h"

namespace {

struct Amount {
  int64 t, s;
  real n;
};

class ZsrWater : public solver_test::SolverTest {
 protected:
  // Fills a zeroed 3x60 amount array with only the listed species, runs the ZSR check at 298.15 K
  // and returns its mixture flag; it also expects the check not to mark a relative humidity as
  // calculated.
  bool mixture(const std::vector<Amount>& amounts) {
    fort::FArray<real, 2> aq("MOLES_SPECIES(1:3, 1:60)", 3, 60);
    // t and s index the amount array as row and species, and n is the moles put there; species not
    // listed stay at zero.
    for (const Amount& a : amounts) aq(a.t, a.s) = a.n;
    ZSRWATER_ROUTINES::CALCZSRWATER(298.15Q, aq);
    EXPECT_FALSE(ZSRWATER_ROUTINES::ZsrRHCalculated);
    return ZSRWATER_ROUTINES::ZsrMixture;
  }
};

TEST_F(ZsrWater, AMixtureIsMoreThanOneComponentBesideACountingOrganic) {
  SPECIES::nNeutrals = 5;  // three organic compounds, aqueous neutrals 3 to 5
  struct Case {
    const char* what;
    std::vector<Amount> amounts;
    std::array<int64, 3> models;
    bool mixture;
  };
  const Case cases[] = {
      {"no water", {{3, 3, 1}, {1, 2, 1}}, {4, 4, 4}, false},
      {"an organic of exactly 1e-4 of the water does not count", {{3, 1, 1}, {3, 3, 1.0e-4Q}, {1, 2, 1}}, {4, 4, 4},
       false},
      {"one organic with H+ and OH- only", {{3, 1, 1}, {3, 3, 0.1Q}, {1, 1, 1}, {2, 6, 1}}, {4, 4, 4}, false},
      {"ions without a counting organic", {{3, 1, 1}, {1, 2, 1}, {2, 3, 1}}, {1, 1, 1}, false},
      {"ions and one organic", {{3, 1, 1}, {3, 3, 0.1Q}, {1, 2, 1}, {2, 3, 1}}, {4, 4, 4}, true},
      {"two UNIFAC organics", {{3, 1, 1}, {3, 3, 0.1Q}, {3, 4, 0.1Q}}, {4, 4, 1}, false},
      {"a single-component and a UNIFAC organic", {{3, 1, 1}, {3, 3, 0.1Q}, {3, 4, 0.1Q}}, {1, 4, 4}, true},
      {"two single-component organics", {{3, 1, 1}, {3, 3, 0.1Q}, {3, 5, 0.1Q}}, {1, 4, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Element k-1 of models goes to organic compound k, which is aqueous neutral k+2. So in "two
    // single-component organics", species 3 and 5 get 1 and 1, while species 4 gets 4 but holds no
    // amount.
    for (int64 k = 1; k <= 3; ++k) REFERENCE3::IMODELS_R(k, 1) = c.models[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(mixture(c.amounts), c.mixture);
  }
  // Without organic compounds in the run nothing counts.
  SPECIES::nNeutrals = 2;
  // With nNeutrals at 2, species 3 lies past the neutrals, so no organic counts, as in "ions
  // without a counting organic".
  EXPECT_FALSE(mixture({{3, 1, 1}, {3, 3, 0.1Q}, {1, 2, 1}}));
}

TEST_F(ZsrWater, TheWaterFileGetsItsHeaderOnceARun) {
  solver_test::WaterFile rs5;
  // Two runs with different water amounts, yet the file must hold the header lines only once.
  mixture({{3, 1, 1}});
  mixture({{3, 1, 2}});
  EXPECT_EQ(rs5.lines(), solver_test::kWaterFileHeader);
}

TEST_F(ZsrWater, TheObjectiveComparesTheWaterActivitiesOfTheBinarySolutions) {
  // Variable 1 the ions (1 mol NH4NO3), variable 2 the organic compound 1.
  ZSRWATER_ROUTINES::IVARIONS = 1;
  ZSRWATER_ROUTINES::VARIABLEINDICATORORG(1) = 2;
  ZSRWATER_ROUTINES::SCALEFACTOR(1) = 2;
  ZSRWATER_ROUTINES::SCALEFACTOR(2) = 1;
  // Amounts sit in blocks of 60 per row (offsets 0, 60, 120). The call writes its water activities
  // back into USER[182] and USER[183].
  std::vector<real> USER(200, 0);
  USER[1] = 1;         // NH4+
  USER[60 + 2] = 1;    // NO3-
  USER[120 + 2] = 3;   // the organic compound
  USER[180] = 298.15Q;
  USER[181] = 1;
  int64 IUSER[1] = {0};
  const real X[2] = {20, 7};  // 10 mol and 7 mol of water
  real f = 0, g[2] = {0, 0};
  int64 mode = 2;
  // Scale factor 2 turns X[0]=20 into 10 mol of water beside 2 mol of ions, giving 10/12. X[1]=7
  // beside 3 mol of organic gives 7/10. The objective is the squared difference of their logs.
  ZSRWATER_ROUTINES::OBJFUNZSR(mode, 2, X, f, g, 0, IUSER, USER.data());
  // Ideal activities: aw = water / (water + solutes).
  const real aw1 = 10 / 12.0Q, aw2 = 7 / 10.0Q;
  EXPECT_EQ(mode, 2);
  EXPECT_LE(fort::abs(USER[182] - aw1), 1.0e-33Q);
  EXPECT_LE(fort::abs(USER[183] - aw2), 1.0e-33Q);
  const real d = fort::log(aw1) - fort::log(aw2);
  EXPECT_LE(fort::abs(f - d * d), 1.0e-32Q);

  // After 4N calls a water activity outside (0, 1), here 0 (no water), asks
  // the optimiser to stop.
  IUSER[0] = 8;
  mode = 0;
  const real dry[2] = {20, 0};
  ZSRWATER_ROUTINES::OBJFUNZSR(mode, 2, dry, f, g, 0, IUSER, USER.data());
  EXPECT_EQ(IUSER[0], 9);
  // Stopping shows as mode -10, with f and both gradient entries set to -99.
  EXPECT_EQ(mode, -10);
  EXPECT_EQ(f, -99);
  EXPECT_EQ(g[0], -99);
  EXPECT_EQ(g[1], -99);
}

}  // namespace
