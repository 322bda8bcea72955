// The tangent planes by which the test of a dry result rules trial liquids
// out before their water search: the energy of the ions of a trial liquid at
// the water activity imposed lies at or above the plane of any liquid
// already searched that holds every one of its ions, and on it for the same
// liquid at another size.
#include <initializer_list>
#include <string>
#include <utility>

#include "diagnostics/trial_liquids_internal.h"
#include "diagnostics_support.h"

namespace {

using namespace diag_test;
using namespace TRIAL_LIQUIDS;

// Amounts of NH4+, H+, SO4-- (with the HSO4- that the share makes of it) and
// NO3- of a trial liquid.
struct Ions {
  real NH4, H, SO4, NO3;
};

class TangentPlanesTest : public DiagnosticsTest {
 public:
  GasSide g;
  void SetUp() override {
    DiagnosticsTest::SetUp();
    T = 283.15Q;
    g.T = T;
    g.LNH = fort::log(0.45Q);
  }
  static void load(const Ions& c) {
    TRIALMOLES.fill(0);
    TRIALMOLES(kCation, kNH4) = c.NH4;
    TRIALMOLES(kCation, kH) = c.H;
    TRIALMOLES(kAnion, kSO4) = c.SO4;
    TRIALMOLES(kAnion, kNO3) = c.NO3;
  }
  // The energy of the ions of C (over RT) with the sulfate shared by SHARE,
  // and, given PLANES, its bound by them before the search.
  real energy(const Ions& c, real SHARE, const TangentPlanes* planes = nullptr, real* BOUND = nullptr,
              bool* bounded = nullptr) {
    load(c);
    if (planes != nullptr) *bounded = planes->lower_bound_of_trial(SHARE, *BOUND);
    real G = 0;
    IonPotentials p;
    EXPECT_TRUE(ions_in_liquid(g, SHARE, G, &p));
    return G;
  }
  // The planes of the liquids of C at each share.
  TangentPlanes planes_of(const Ions& c, std::initializer_list<real> shares) {
    TangentPlanes planes;
    for (const real SHARE : shares) {
      load(c);
      real G = 0;
      IonPotentials p;
      EXPECT_TRUE(ions_in_liquid(g, SHARE, G, &p));
      planes.add(p);
    }
    return planes;
  }
};

// A plane from an acidic ammonium sulfate and nitrate liquid (all five ions
// present) against liquids of those ions in other proportions: NH3 given up,
// the neutral salts, sulfuric acid alone, nitrate added. Each lies at or
// above the bound; the same liquid twice as large lies on it.
TEST_F(TangentPlanesTest, ATrialLiquidLiesOnOrAboveThePlaneOfEveryLiquidThatHoldsItsIons) {
  const Ions point{1.5Q, 0.5Q, 1, 0.2Q};
  const TangentPlanes planes = planes_of(point, {0.5Q});
  struct Case {
    const char* what;
    Ions c;
    real share;
  };
  const Case cases[] = {
      {"a quarter of the NH4+ given up as NH3", {1.25Q, 0.75Q, 1, 0.2Q}, 0.5Q},
      {"the same, nearly all the H+ as HSO4-", {1.25Q, 0.75Q, 1, 0.2Q}, 0.98Q},
      {"ammonium sulfate with nitrate", {2.2Q, 0, 1, 0.2Q}, 0},
      {"sulfuric acid", {0, 2, 1, 0}, 0.5Q},
      {"ammonium nitrate with a little acid", {1, 0.05Q, 0, 1.05Q}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    real BOUND = 0;
    bool bounded = false;
    const real G = energy(k.c, k.share, &planes, &BOUND, &bounded);
    ASSERT_TRUE(bounded);
    EXPECT_LE(BOUND, G) << fort::to_string(BOUND) << " " << fort::to_string(G);
  }
  // Twice the liquid of the plane: the energy is homogeneous of degree 1,
  // and the plane meets it there but for the margin.
  real BOUND = 0;
  bool bounded = false;
  const real G = energy({3, 1, 2, 0.4Q}, 0.5Q, &planes, &BOUND, &bounded);
  ASSERT_TRUE(bounded);
  EXPECT_LE(fort::abs(BOUND + TangentPlanes::kMargin - G), 1.0E-9Q * fort::abs(G))
      << fort::to_string(BOUND) << " " << fort::to_string(G);
}

// A plane bounds only liquids whose every ion its own liquid holds: that of
// a liquid without HSO4- (sulfate as SO4-- alone) bounds no liquid with it,
// and that of a liquid without NO3- none with nitrate; a plane that does
// hold them all is taken wherever one is at hand.
TEST_F(TangentPlanesTest, APlaneBoundsNoLiquidWithAnIonItsLiquidLacks) {
  const TangentPlanes noHSO4 = planes_of({1.5Q, 0.5Q, 1, 0.2Q}, {0});
  const TangentPlanes noNitrate = planes_of({1.5Q, 0.5Q, 1, 0}, {0.5Q});
  real BOUND = 0;
  load({1.25Q, 0.75Q, 1, 0.2Q});
  EXPECT_FALSE(noHSO4.lower_bound_of_trial(0.5Q, BOUND));
  EXPECT_TRUE(noHSO4.lower_bound_of_trial(0, BOUND));
  EXPECT_FALSE(noNitrate.lower_bound_of_trial(0.5Q, BOUND));
  load({1.25Q, 0.75Q, 1, 0});
  EXPECT_TRUE(noNitrate.lower_bound_of_trial(0.5Q, BOUND));
  EXPECT_FALSE(TangentPlanes().lower_bound_of_trial(0, BOUND));
}

// With the H+ and sulfate as totals (the liquid of a pair whose sulfate the
// search speciates), the bound holds whatever part of them is HSO4-, taken
// up to the total H+ or up to the total sulfate.
TEST_F(TangentPlanesTest, TheBoundOfTotalsHoldsAtEveryShareOfHydrogenSulfate) {
  using Share = TangentPlanes::Share;
  const TangentPlanes planes = planes_of({1.5Q, 0.5Q, 1, 0.2Q}, {0.5Q});
  for (const Ions& c : {Ions{1.0Q, 1.0Q, 1, 0.2Q}, Ions{0.5Q, 2.5Q, 1, 0.5Q}}) {
    real ION[3][61] = {};
    ION[kCation][kNH4] = c.NH4;
    ION[kCation][kH] = c.H;
    ION[kAnion][kSO4] = c.SO4;
    ION[kAnion][kNO3] = c.NO3;
    real UPTOH = 0, UPTOS = 0;
    ASSERT_TRUE(planes.plane_bound(0, ION, Share::UpToH, UPTOH));
    ASSERT_TRUE(planes.plane_bound(0, ION, Share::UpToS, UPTOS));
    for (const real SHARE : {0.0Q, 0.3Q, 0.7Q, 0.98Q}) {
      SCOPED_TRACE(std::to_string(static_cast<double>(c.H)) + " H+, share " + std::to_string(static_cast<double>(SHARE)));
      const real G = energy(c, SHARE);
      EXPECT_LE(UPTOH, G);
      EXPECT_LE(UPTOS, G);
    }
  }
}

}  // namespace
